// The Day Hours rules without a window: the twelve ordered checks a shown day
// must pass, and the record a day's figures are stored as.
#include "CrewGroups.h"
#include "DataFolderFixture.h"
#include "DateSerial.h"
#include "DayHoursRecord.h"
#include "DayValidation.h"
#include "PilotConfig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const double kMar12 = Serial(2024, 3, 12);

// A day that passes every check: one duty, flight, night and instrument time, an approach.
DayHoursFigures GoodDay() {
    DayHoursFigures figures;
    // Duty times are whole numbers in hhmm form, so 800 is 0800. The second period stays as
    // constructed, which lets a case fill it alone.
    figures.Duties[0] = {800, 1600};
    // The flight time also carries the rest of the day: the night hours must not exceed it, and
    // the night counts and the approach need some flight or instrument time beside them.
    figures.FlightHours = 3.5;
    figures.NightFlightHours = 1.0;
    figures.InstrumentFlightHours = 1.2;
    // Counted together with the 1.2 instrument flight hours, giving 1.7, well inside the 24-hour
    // limit of check 5.
    figures.InstrumentGroundHours = 0.5;
    figures.NightTakeOffs = 1;
    figures.NightLandings = 1;
    figures.Sectors = 2;
    figures.Approaches[static_cast<size_t>(ApproachTick::ILS)] = true;
    return figures;
}

}  // namespace

// Each case spoils a good day in one respect and expects the whole refusal: text, title, page to
// show and control to focus. The order matters as much as the checks, so the first two cases plant
// a second, later fault that must stay unreported.
TEST(DayValidationRules, TheFirstFailingCheckInOrderGivesItsRefusal) {
    const QString invalid = QStringLiteral("Invalid Entry");
    struct Case {
        const char* what;
        // The change gets the logbook totals as well as the figures, because the first check looks
        // at the logbook's hours for the day and not at what the page shows.
        std::function<void(DayHoursFigures&, LogbookDayTenths&)> change;
        int32_t crewGroup;
        QString text;  // empty: accepted
        QString title;
        RefusalPage page;
        RefusalFocus focus;
    };
    const Case cases[] = {
        {"a good day",
         [](DayHoursFigures&, LogbookDayTenths&) {},
         dbCrewGroupPilots,
         {},
         {},
         RefusalPage::None,
         RefusalFocus::None},
        {"1. a logbook day over 24 hours",
         [](DayHoursFigures& f, LogbookDayTenths& l) {
             // The logbook counts in tenths of an hour: 241 is the 24.1 hours quoted in the text,
             // one tenth over the limit.
             l.Day = 241;
             f.Duties[1] = {1300, 0};  // also a duty fault: the logbook comes first
         },
         dbCrewGroupPilots, QStringLiteral("The DAY hours total of 24.1 hours for 12-Mar-24 exceeds 24 hours"),
         QStringLiteral("Logbook"), RefusalPage::None, RefusalFocus::None},
        {"2. duty times out of order",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // An empty first period with a filled second one breaks the rule that periods are
             // filled in order; the message names the period that is missing, # 1.
             f.Duties[0] = {0, 0};
             f.Duties[1] = {1300, 1400};
             f.FlightHours = 30;  // also an hours fault: the duty comes first
         },
         dbCrewGroupPilots, QStringLiteral("A Duty time here must have an entry in the previous ie # 1"),
         QStringLiteral("Duty Times"), RefusalPage::None, RefusalFocus::DutyBox},
        {"3. flight over 24 hours", [](DayHoursFigures& f, LogbookDayTenths&) { f.FlightHours = 24.1; },
         dbCrewGroupPilots, QStringLiteral("The Flight Time can not be less than 0 or exceed 24 hours."), invalid,
         RefusalPage::Logbook, RefusalFocus::None},
        {"4. night below 0", [](DayHoursFigures& f, LogbookDayTenths&) { f.NightFlightHours = -0.1; },
         dbCrewGroupPilots, QStringLiteral("The Night Flight Time can not be less than 0 or exceed 24 hours."), invalid,
         RefusalPage::Logbook, RefusalFocus::None},
        {"5. instrument with ground over 24 hours",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // Neither figure is over the limit alone, but 20 + 4.5 = 24.5 is. The refusal
             // therefore speaks of the instrument flight time and leads to the logbook.
             f.InstrumentFlightHours = 20;
             f.InstrumentGroundHours = 4.5;
         },
         dbCrewGroupPilots, QStringLiteral("The Instrument Flight Time can not be less than 0 or exceed 24 hours."),
         invalid, RefusalPage::Logbook, RefusalFocus::None},
        {"6. ground below 0",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // The sum, 2 - 1 = 1, is within range and passes check 5, so only the check of the
             // ground time by itself can catch the negative value.
             f.InstrumentFlightHours = 2;
             f.InstrumentGroundHours = -1;
         },
         dbCrewGroupPilots, QStringLiteral("The Instrument Ground can not be less than 0 or exceed 24 hours."), invalid,
         RefusalPage::DayHours, RefusalFocus::InstrumentGround},
        {"7. night 1.25 against flight 1.2 (not rounded to tenths)",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // With halves going to the even tenth, 1.25 would become 1.2 and equal the flight
             // time. The refusal shows that the hours are compared as entered, before the rounding
             // done for storage.
             f.FlightHours = 1.2;
             f.NightFlightHours = 1.25;
         },
         dbCrewGroupPilots, QStringLiteral("The Night Flight exceeds the Flight Time."), invalid, RefusalPage::Logbook,
         RefusalFocus::None},
        {"8. negative night take-offs", [](DayHoursFigures& f, LogbookDayTenths&) { f.NightTakeOffs = -1; },
         dbCrewGroupPilots, QStringLiteral("The Night TakeOffs can not be negative."), invalid, RefusalPage::None,
         RefusalFocus::NightTakeOffs},
        {"9. negative night landings", [](DayHoursFigures& f, LogbookDayTenths&) { f.NightLandings = -1; },
         dbCrewGroupPilots, QStringLiteral("The Night Landings can not be negative."), invalid, RefusalPage::None,
         RefusalFocus::NightLandings},
        {"10. night landings without flight or instrument time",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // All four times have to go, since one of them left above zero would satisfy the
             // check. Take-offs and landings both remain at 1, and the focus goes to the
             // take-offs.
             f.FlightHours = f.NightFlightHours = f.InstrumentFlightHours = f.InstrumentGroundHours = 0;
         },
         dbCrewGroupPilots,
         QStringLiteral("Can not have a Night Takeoffs or Landings entry without a Flight or Instrument Flight time, "
                        "please enter the flight in the Logbook or clear the Night Takeoffs and Landings."),
         invalid, RefusalPage::Logbook, RefusalFocus::NightTakeOffs},
        {"10. night landings alone without flight or instrument time lead to their box",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             f.FlightHours = f.NightFlightHours = f.InstrumentFlightHours = f.InstrumentGroundHours = 0;
             // With no take-offs left, the landings are the only count at fault, so the same text
             // now comes with the focus on their box.
             f.NightTakeOffs = 0;
         },
         dbCrewGroupPilots,
         QStringLiteral("Can not have a Night Takeoffs or Landings entry without a Flight or Instrument Flight time, "
                        "please enter the flight in the Logbook or clear the Night Takeoffs and Landings."),
         invalid, RefusalPage::Logbook, RefusalFocus::NightLandings},
        {"10. instrument ground alone is enough for night landings",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // The ground time keeps its 0.5 from the good day. That also covers the ILS approach
             // still ticked there, so check 11 accepts the day too.
             f.FlightHours = f.NightFlightHours = f.InstrumentFlightHours = 0;
         },
         dbCrewGroupPilots,
         {},
         {},
         RefusalPage::None,
         RefusalFocus::None},
        {"11. an approach without flight time",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // Starts from empty figures because the good day's night take-off and landing would
             // otherwise be refused by check 10 before the approach is looked at.
             f = DayHoursFigures();
             f.Approaches[static_cast<size_t>(ApproachTick::GPS1)] = true;
         },
         dbCrewGroupPilots,
         QStringLiteral("An Instrument Approach has been completed but no Flight or Instrument Time entered, please "
                        "enter the flight in the Logbook or clear the Instrument Approach."),
         invalid, RefusalPage::DayHours, RefusalFocus::Approach},
        {"11. crew are told of a preferable recency",
         [](DayHoursFigures& f, LogbookDayTenths&) {
             // The same fault as in the case before, with another approach and crew group: the
             // group changes the wording, while the page and the focus stay the same.
             f = DayHoursFigures();
             f.Approaches[static_cast<size_t>(ApproachTick::NDB)] = true;
         },
         dbCrewGroupCrew,
         QStringLiteral("A Preferable Recency has been completed but no Flight Time entered, please enter the flight "
                        "in the Logbook or clear the Preferable Recency."),
         invalid, RefusalPage::DayHours, RefusalFocus::Approach},
        {"12. negative sectors", [](DayHoursFigures& f, LogbookDayTenths&) { f.Sectors = -1; }, dbCrewGroupPilots,
         QStringLiteral("The number of sectors entered is invalid. Please check the value and try again."), invalid,
         RefusalPage::None, RefusalFocus::Sectors},
        {"exactly 24 hours pass",
         [](DayHoursFigures& f, LogbookDayTenths& l) {
             // The limits are inclusive, and this day sits on several at once: flight 24,
             // instrument 23.5 + 0.5 = 24 and a logbook of 240 tenths. Night equal to flight is
             // also allowed, as only more than the flight time is refused.
             f.FlightHours = f.NightFlightHours = 24;
             f.InstrumentFlightHours = 23.5;
             f.InstrumentGroundHours = 0.5;
             l.Day = 240;
         },
         dbCrewGroupPilots,
         {},
         {},
         RefusalPage::None,
         RefusalFocus::None},
    };
    // Figures and logbook are made anew for each case, so one case's change can't carry over into
    // the next.
    for (const Case& c : cases) {
        DayHoursFigures figures = GoodDay();
        LogbookDayTenths logbook;
        // The date appears in the logbook refusal, as 12-Mar-24, so it is set before the change
        // runs.
        logbook.Date = kMar12;
        c.change(figures, logbook);
        const std::optional<DayRefusal> refusal = ValidateDayFigures(figures, logbook, c.crewGroup);
        if (c.text.isEmpty()) {
            // An accepted day has no refusal to read, hence the guarded text in the message and
            // the jump past the comparisons below.
            EXPECT_FALSE(refusal) << c.what << ": " << (refusal ? refusal->Text.toStdString() : "");
            continue;
        }
        // Must be an assertion that stops the test: the lines below dereference the optional,
        // which is undefined when it is empty.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->Text, c.text) << c.what;
        EXPECT_EQ(refusal->Title, c.title) << c.what;
        EXPECT_EQ(refusal->Page, c.page) << c.what;
        EXPECT_EQ(refusal->Focus, c.focus) << c.what;
    }
}

// The period and side tell the window which of the four duty boxes to lead to. Here 1000 is a
// proper time and 2500 is not, so the fault lies in the off time of the second period.
TEST(DayValidationRules, ADutyRefusalNamesThePeriodAndSideToCorrect) {
    DayHoursFigures figures = GoodDay();
    figures.Duties[1] = {1000, 2500};
    const std::optional<DayRefusal> refusal = ValidateDayFigures(figures, LogbookDayTenths{kMar12}, dbCrewGroupPilots);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Text, QStringLiteral("Invalid 24 hour format (if using 2400 set to 0000) for Duty Time 2."));
    EXPECT_EQ(refusal->Focus, RefusalFocus::DutyBox);
    // Both numbers count from 1, unlike the array: period 2 is Duties[1], and side 2 is its second
    // value, the off time.
    EXPECT_EQ(refusal->DutyPeriod, 2);
    EXPECT_EQ(refusal->DutySide, 2);
}

// Builds a record from figures laid over a stored one, then turns it back into figures and builds
// again. This covers the rounding, the duty time shared with the previous day and the fields that
// must survive an edit.
TEST(DayHoursRecordBuild, FiguresBecomeTenthsFlagsAndCountsOverTheStoredRecord) {
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    // Fields the page does not show keep their stored values.
    const DayRecord stored = Day(kMar12, {{dayFieldFlightTime, 99}, {18, 7}, {27, 5}});
    DayHoursFigures figures;
    // Runs past midnight: only the four hours from 2000 to 2400 belong to this day, and the two up
    // to 0200 fall on the next.
    figures.Duties[0] = {2000, 200};
    figures.FlightHours = 2.5;
    figures.NightFlightHours = 0.25;  // halves go to the even tenth
    // The other direction of the same rounding: 3.5 tenths goes up to 4, while the 2.5 tenths of
    // the night time goes down to 2.
    figures.InstrumentFlightHours = 0.35;
    figures.InstrumentGroundHours = 1.0;
    // One take-off and two landings, so that swapping the two fields would show.
    figures.NightTakeOffs = 1;
    figures.NightLandings = 2;
    figures.Approaches[static_cast<size_t>(ApproachTick::ILS)] = true;
    figures.Approaches[static_cast<size_t>(ApproachTick::GPS2)] = true;
    figures.InstrumentFlightCheck = true;

    // The day before ran to 0100 on this day: that hour counts here.
    DutyTimes previous{};
    previous[0] = {2200, 100};
    const DayRecord built = BuildDayRecord(figures, stored, kMar12, previous, config);
    EXPECT_EQ(built.date(), kMar12);
    EXPECT_EQ(built.field(dayFieldDuty1On), 2000);
    EXPECT_EQ(built.field(dayFieldDuty1Off), 200);
    // In tenths: 1 hour carried over from the previous day plus 4 hours before midnight make 5.0
    // hours.
    EXPECT_EQ(built.field(dayFieldDutyTime), 50);  // 0000-0100 and 2000-2400
    // Replaces the 99 in the stored record, so a figure shown on the page wins over the old value.
    EXPECT_EQ(built.field(dayFieldFlightTime), 25);
    EXPECT_EQ(built.field(dayFieldNightFlightTime), 2);
    EXPECT_EQ(built.field(dayFieldInstrumentFlightTime), 4);
    EXPECT_EQ(built.extension(dayExtInstrumentGround), 10);
    EXPECT_EQ(built.field(dayFieldNightTakeOffs), 1);
    EXPECT_EQ(built.field(dayFieldNightLandings), 2);
    // A tick is stored as -1 and its absence as 0, so a comparison with 1 would miss a set flag.
    EXPECT_EQ(built.field(dayFieldApproachILS), -1);
    EXPECT_EQ(built.field(dayFieldApproachVOR), 0);
    EXPECT_EQ(built.field(dayFieldGPSApproach2), -1);
    EXPECT_EQ(built.field(dayFieldInstrumentFlightCheck), -1);
    EXPECT_EQ(built.field(18), 7);
    EXPECT_EQ(built.field(27), 5);

    // Shown again, the record gives back the figures (hours in tenths).
    const DayHoursFigures shown = FiguresFromRecord(built, 3, QStringLiteral("kept"));
    // Sectors and remarks are handed to FiguresFromRecord as arguments rather than read from the
    // record, which is why their checks below expect 3 and "kept".
    EXPECT_EQ(shown.Duties, figures.Duties);
    EXPECT_DOUBLE_EQ(shown.FlightHours, 2.5);
    // The 0.25 entered was stored as 2 tenths and comes back as 0.2: precision is lost once, at
    // the first build.
    EXPECT_DOUBLE_EQ(shown.NightFlightHours, 0.2);
    EXPECT_EQ(shown.Approaches, figures.Approaches);
    EXPECT_TRUE(shown.InstrumentFlightCheck);
    EXPECT_EQ(shown.Sectors, 3);
    EXPECT_EQ(shown.Remarks, QStringLiteral("kept"));
    // Figures already in tenths don't round further, so showing a stored day and building it again
    // leaves the record equal. Without this, merely looking at a day could make it seem edited.
    EXPECT_TRUE(DayRecordsEqual(BuildDayRecord(shown, built, kMar12, previous, config), built));
}
