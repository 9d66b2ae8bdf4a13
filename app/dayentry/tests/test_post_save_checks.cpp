// The checks after a day is stored: specialist or instructor hours against the
// day's logbook flight hours, then one box for each warning of the day, after the
// late-night warnings and before the new date is shown.
#include "DayEntryFixture.h"
#include "MainWindowControls.h"

#include "LattixHandles.h"
#include "LattixWidget.h"
#include "PostSaveChecks.h"

#include <QDateEdit>

namespace {
// Checks the message boxes that follow the storing of a day. Some tests put rows straight into the
// grid and call the checks on the totals of one date; the last goes through a real move to the
// next day to prove the order of the boxes. The source of the day's warnings can be replaced by a
// reader function, which lets a test choose the warnings. That reader is shared beyond the test
// object, so it has to be cleared after each test.
const double kMar12 = Serial(2024, 3, 12);
const QString kSuffix =
    QStringLiteral("\r\n\r\nIn future, please check the Earliest Sign On window before beginning any duty.");

// Logbook grid columns: a multi-engine day column, a single-engine night column,
// instrument flight, and the first instructor column.
constexpr int16_t kDayColumn = 18, kNightColumn = 17, kInstrumentFlightColumn = 26, kSpecialistColumn = 7;
}  // namespace

class PostSaveChecksTest : public DayEntryTest {
protected:
    // A reader may capture a test's local variables by reference, which are gone by now. It is
    // cleared before the base class tears down, so nothing can call it from there on.
    void TearDown() override {
        SetDayWarningsReader({});
        DayEntryTest::TearDown();
    }

    // A logbook row of the date with these cells.
    void addRow(double date, const std::vector<std::pair<int16_t, const char*>>& cells) {
        // The cells used here go up to column 26, so the grid gets enough headers first. Clearing
        // the rows keeps the headers, and later calls then add none.
        auto grid = ControlOf<LattixWidget>(form(), "grdLogbook")->grid();
        while (grid->Headers().Count() < 27) grid->Headers().Add(0, {}, QStringLiteral("column"));
        ::Row row = grid->Rows().Add();
        // The date is carried by the tag alone, as a whole number; no cell holds it. The totals
        // pick out a date's rows by this.
        row.setTag(QString::number(static_cast<int>(date)) + QStringLiteral("_0"));
        for (const auto& [column, text] : cells) row.Cell(column).setText(QString::fromLatin1(text));
    }
};

TEST_F(PostSaveChecksTest, SpecialistHoursAboveTheFlightHoursWarnInWholeTenths) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<int16_t, const char*>>> rows;
        const char* warnedHours;  // null: no warning
    };
    // The hours allowed are flight plus instrument: 1.5 + 0.5 = 2.0, so 2.0 specialist hours pass
    // and 2.5 warn. Equal is not above. The box names the specialist hours, not the excess.
    const Case cases[] = {
        {"no logbook rows", {}, nullptr},
        {"2.0 specialist against 1.5 flight and 0.5 instrument",
         {{{kDayColumn, "1.5"}, {kInstrumentFlightColumn, "0.5"}, {kSpecialistColumn, "2.0"}}},
         nullptr},
        {"2.5 specialist against the same",
         {{{kDayColumn, "1.5"}, {kInstrumentFlightColumn, "0.5"}, {kSpecialistColumn, "2.5"}}},
         "2.5"},
        {"night hours count as flight hours", {{{kNightColumn, "1.0"}, {kSpecialistColumn, "1.0"}}}, nullptr},
        // 0.1 + 2.1 sums to just under 2.2 as a float; in tenths they are equal.
        {"2.2 specialist against 0.1 and 2.1 flown",
         {{{kDayColumn, "0.1"}}, {{kDayColumn, "2.1"}, {kSpecialistColumn, "2.2"}}},
         nullptr},
        {"2.3 specialist against 0.1 and 2.1 flown",
         {{{kDayColumn, "0.1"}}, {{kDayColumn, "2.1"}, {kSpecialistColumn, "2.3"}}},
         "2.3"},
    };
    for (const Case& c : cases) {
        ControlOf<LattixWidget>(form(), "grdLogbook")->grid()->Rows().Clear();
        for (const auto& cells : c.rows) addRow(kMar12, cells);
        // Rows of another date never count.
        addRow(kMar12 + 1, {{kSpecialistColumn, "9.0"}});
        prompts_.messages.clear();
        // Called directly on the grid's totals, with no save, so the boxes found come from these
        // checks alone.
        PostSaveChecks(GetLogbookDayTotals(form().Logbook(), kMar12), form().Pilot(), kMar12);
        if (!c.warnedHours) {
            EXPECT_TRUE(prompts_.messages.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(prompts_.messages.size(), 1u) << c.what;
        const MessageRequest& message = prompts_.messages.front();
        EXPECT_EQ(message.text,
                  QStringLiteral("The Total SPECIALIST/INSTRUCTOR of %1 hours for 12-Mar-24 exceeds the Total "
                                 "Flight hours")
                      .arg(QLatin1String(c.warnedHours)))
            << c.what;
        EXPECT_EQ(message.style, mbOKOnly | mbExclamation);
        EXPECT_EQ(message.title, "Warning");
    }
}

TEST_F(PostSaveChecksTest, EachWarningOfTheDayHasItsOwnBoxInOrder) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    // The list's order must be the order of the boxes, and each text gets the closing advice added
    // by the checks, not by the reader.
    SetDayWarningsReader([](const ::Pilot&, double date) {
        return date == kMar12 ? QStringList{"Rest was short.", "Fortnight rest missed."} : QStringList();
    });
    PostSaveChecks(GetLogbookDayTotals(form().Logbook(), kMar12), form().Pilot(), kMar12);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0].text, "Rest was short." + kSuffix);
    EXPECT_EQ(prompts_.messages[1].text, "Fortnight rest missed." + kSuffix);
    for (const MessageRequest& message : prompts_.messages) {
        EXPECT_EQ(message.style, mbOKOnly | mbExclamation);
        EXPECT_EQ(message.title, "Warning");
    }

    prompts_.messages.clear();
    // The next day has no logbook rows and an empty list of warnings, so neither kind of check has
    // anything to report.
    PostSaveChecks(GetLogbookDayTotals(form().Logbook(), kMar12 + 1), form().Pilot(), kMar12 + 1);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(PostSaveChecksTest, TheDataLibraryReportsNoWarningForAnOrdinaryDay) {
    // 0800 to 1600 is 8 hours, held as 80 tenths. No reader is set in this test, so the answer is
    // the library's own.
    writePilot("Fay", {Day(kMar12, {{dayFieldDuty1On, 800}, {dayFieldDuty1Off, 1600}, {dayFieldDutyTime, 80}})});
    openWindow("Fay");
    EXPECT_TRUE(DayWarningDescriptions(form().Pilot(), kMar12).isEmpty());
}

TEST_F(PostSaveChecksTest, AStoredDayIsCheckedAfterTheLateNightWarningsAndBeforeTheNewDateShows) {
    const auto lateNight = [](double date) {
        // On at 2200 and off at 0100 the next morning is 3 hours, or 30 tenths, and the duty runs
        // past midnight.
        return Day(date, {{dayFieldDuty1On, 2200}, {dayFieldDuty1Off, 100}, {dayFieldDutyTime, 30}});
    };
    // Three late nights are already stored; the same duty typed on the 12th below makes a fourth
    // in a row and brings the late-night box.
    writePilot("Fay", {lateNight(kMar12 - 3), lateNight(kMar12 - 2), lateNight(kMar12 - 1), Day(kMar12)},
               [](PilotConfigRecord& config) {
                   config.setLateNightDutyEndTime(530);
                   config.setCAOSetup(dbCAO48DispensationPart5);
               });
    openWindow("Fay");
    addRow(kMar12, {{kDayColumn, "1.0"}, {kSpecialistColumn, "1.5"}});
    // Records the date on show whenever the reader is asked, which is the way to see that the
    // checks run before the window moves on.
    QList<QDate> shownWhenAsked;
    SetDayWarningsReader([&](const ::Pilot&, double date) {
        shownWhenAsked << ControlOf<QDateEdit>(form(), "dtpWorkingDate")->date();
        return date == kMar12 ? QStringList{"Rest was short."} : QStringList();
    });

    typeDuty(1, "2200", "0100");
    ASSERT_TRUE(GoToNextDay(session_));
    ASSERT_EQ(prompts_.messages.size(), 3u);
    // The information icon marks the late-night box; the two checks after it use the exclamation
    // icon.
    EXPECT_EQ(prompts_.messages[0].style, mbOKOnly | mbInformation);
    EXPECT_EQ(prompts_.messages[1].text,
              "The Total SPECIALIST/INSTRUCTOR of 1.5 hours for 12-Mar-24 exceeds the Total Flight hours");
    EXPECT_EQ(prompts_.messages[2].text, "Rest was short." + kSuffix);
    // A single entry shows that the reader was asked once, while the window still showed the 12th.
    EXPECT_EQ(shownWhenAsked, QList<QDate>({QDate(2024, 3, 12)}));
    EXPECT_EQ(workDate(), kMar12 + 1);

    // A move that stores nothing checks nothing.
    prompts_.messages.clear();
    // Nothing was typed on the 13th, so going back has no day to store.
    ASSERT_TRUE(GoToPreviousDay(session_));
    EXPECT_TRUE(prompts_.messages.empty());
}
