// Storing the shown day when the date moves: the record built from the Day Hours
// page, the next day's duty time, the remarks, the sectors, and what is left alone.
#include "DayEntryFixture.h"
#include "MainWindowControls.h"

#include "DayHoursRecord.h"
#include "DaySave.h"
#include "DayValidation.h"
#include "DayWindows.h"
#include "PilotDay.h"
#include "PilotHours.h"

#include <QDateEdit>
#include <QTest>

namespace {
// Dates are kept as doubles, the form workDate() is compared with, while day records hold a 32-bit
// whole number. That is why each expected record below casts its date.
const double kMar11 = Serial(2024, 3, 11);
const double kMar12 = Serial(2024, 3, 12);
const double kMar13 = Serial(2024, 3, 13);
}  // namespace

class DaySaveTest : public DayEntryTest {};

// The duty 2000 to 0200 is split at midnight: four hours stay on the 12th as 40 tenths, and two
// hours go to the 13th. That day already has 0600 to 1000, so its 40 tenths become 60. Starting
// with both records present shows that the next day's record is updated, not appended.
TEST_F(DaySaveTest, AChangedDayIsWrittenByteForByteAndTheNextDayTakesOverItsDutyPastMidnight) {
    // Records in creation order: 13 March first, then 12 March (the working date).
    writePilot("Fay",
               {Day(kMar13, {{dayFieldDuty1On, 600}, {dayFieldDuty1Off, 1000}, {dayFieldDutyTime, 40}}), Day(kMar12)});
    openWindow("Fay");
    // Everything below depends on this start: the typing must land on the 12th and the move must
    // lead to the 13th, even though the 13th comes first in the file.
    ASSERT_EQ(workDate(), kMar12);

    typeDuty(1, "2000", "0200");
    type(EntryBoxOf(form(), 5), "2.5");
    type(EntryBoxOf(form(), 7), "1.0");
    type(EntryBoxOf(form(), 8), "1");
    type(EntryBoxOf(form(), 9), "2");
    ApproachTickOf(form(), 0)->setChecked(true);  // ILS, which ticks VOR too
    ControlOf<QCheckBox>(form(), "chkIFCheck")->setChecked(true);
    type(ControlOf<QLineEdit>(form(), "txtRemarks"), "Night sortie");
    ASSERT_TRUE(GoToNextDay(session_));

    const QByteArray file = dayFile();
    // The count stays at two because both dates had a record. Each is rewritten in its own place,
    // so the 12th remains record 2.
    ASSERT_EQ(recordCount(file), 2);
    // Six hours of duty, two of them after midnight and so counted on the 13th.
    EXPECT_EQ(record(file, 2),
              fixture::dayRecordBytes(
                  static_cast<int32_t>(kMar12),
                  {{2, 25}, {3, 2000}, {4, 200}, {7, 40}, {8, -1}, {10, -1}, {15, 10}, {16, 1}, {17, 2}, {22, -1}}));
    // Only field 7 differs from what was written for the 13th: its own 40 tenths plus the 20
    // carried past midnight. The sign-on and sign-off stay as they were.
    EXPECT_EQ(record(file, 1), fixture::dayRecordBytes(static_cast<int32_t>(kMar13), {{3, 600}, {4, 1000}, {7, 60}}));
    EXPECT_EQ(remarksFile(), fixture::remarksRecordBytes(kMar12, "Night sortie"));

    // The new date is shown with its record and totals.
    EXPECT_EQ(workDate(), kMar13);
    EXPECT_EQ(ControlOf<QDateEdit>(form(), "dtpWorkingDate")->date(), QDate(2024, 3, 13));
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0600");
    EXPECT_EQ(EntryBoxOf(form(), 1)->text(), "1000");
    // The day's total counts the carried hours too: 4.0 from 0600 to 1000 plus 2.0 from the
    // evening before.
    EXPECT_EQ(TotalOf(form(), 0)->text(), "6.0");
    EXPECT_EQ(TotalOf(form(), 1)->text(), "10.0");  // seven days of duty: 4.0 + 6.0
    EXPECT_EQ(TotalOf(form(), 5)->text(), "2.5");   // seven days of flight
    // The 13th has no remarks and no approach of its own, so neither the text nor the tick of the
    // day just left may linger in the window.
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "txtRemarks")->text(), "");
    EXPECT_FALSE(ApproachTickOf(form(), 0)->isChecked());
    EXPECT_EQ(session_.CurrentDays.DayCount(), 2);
    EXPECT_TRUE(prompts_.messages.empty());
}

// From 2200 to 0130 is three and a half hours: 20 tenths before midnight and 15 after. With no
// record for the 13th to take the 15, one is appended with the duty time as its sole figure and no
// sign-on or sign-off.
TEST_F(DaySaveTest, AStoredDayWithoutANextRecordAppendsOneCarryingOnlyItsDutyTime) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    typeDuty(1, "2200", "0130");
    ASSERT_TRUE(SaveCurrentDay(session_));

    const QByteArray file = dayFile();
    ASSERT_EQ(recordCount(file), 2);
    EXPECT_EQ(record(file, 1), fixture::dayRecordBytes(static_cast<int32_t>(kMar12), {{3, 2200}, {4, 130}, {7, 20}}));
    EXPECT_EQ(record(file, 2), fixture::dayRecordBytes(static_cast<int32_t>(kMar13), {{7, 15}}));
    // Storing by itself does not move the date, although it wrote a record for the following day.
    EXPECT_EQ(workDate(), kMar12);
}

// The stored duty runs two hours past midnight and no record exists for the 13th, so redoing the
// carry would show up as a second record. Changing instrument ground alone must store the 12th
// without starting that step.
TEST_F(DaySaveTest, AStoreThatChangesNoDutyPeriodLeavesTheNextDateAlone) {
    writePilot("Fay", {Day(kMar12, {{dayFieldDuty1On, 2000}, {dayFieldDuty1Off, 200}, {dayFieldDutyTime, 40}})});
    openWindow("Fay");
    type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), "1.0");
    ASSERT_TRUE(SaveCurrentDay(session_));

    // 13 March, which would take over the duty past midnight, is not made.
    EXPECT_EQ(dayFile(), fixture::dayRecordBytes(static_cast<int32_t>(kMar12), {{3, 2000}, {4, 200}, {7, 40}},
                                                 {{dayExtInstrumentGround, 10}}));
}

// The stored day is deliberately unlike what the window would build: 0800 to 1200 gives 40 tenths,
// not 999, and a tick is written as -1, not 1. If either counted as a change, the move would
// rewrite the record and the bytes would differ.
TEST_F(DaySaveTest, MovingOnWithNothingChangedWritesNothingButTheRemarks) {
    writePilot("Fay", {Day(kMar12, {{dayFieldDuty1On, 800},
                                    {dayFieldDuty1Off, 1200},
                                    {dayFieldDutyTime, 999},
                                    {dayFieldFlightTime, 20},
                                    {dayFieldApproachILS, 1}})});
    openWindow("Fay");
    const QByteArray before = dayFile();
    type(ControlOf<QLineEdit>(form(), "txtRemarks"), "Standby");

    // Neither the duty time nor a flag stored as 1 makes the shown day differ.
    ASSERT_TRUE(GoToNextDay(session_));
    ASSERT_TRUE(GoToNextDay(session_));  // 13 March has no record and every box at zero
    // Two moves forward reach the 14th and this one returns to the 13th, so both empty dates have
    // been left once and neither may gain a record.
    ASSERT_TRUE(GoToPreviousDay(session_));

    EXPECT_EQ(dayFile(), before);
    // The remarks are stored even though the day record is not. An exact match also shows that the
    // two empty dates left no remarks record behind.
    EXPECT_EQ(remarksFile(), fixture::remarksRecordBytes(kMar12, "Standby"));
    EXPECT_EQ(workDate(), kMar13);
    EXPECT_TRUE(prompts_.messages.empty());
}

// Clearing keeps the record of the 12th and empties its text. The second move leaves the 13th,
// which has no remarks record and an empty box, and must not append one. The file therefore ends
// with exactly one record.
TEST_F(DaySaveTest, ClearingTheRemarksRewritesTheirRecordButAppendsNoneForADateWithout) {
    writePilot("Fay", {Day(kMar12)});
    writeRemarks("Fay", kMar12, "Sim check");
    openWindow("Fay");
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "txtRemarks")->text(), "Sim check");

    type(ControlOf<QLineEdit>(form(), "txtRemarks"), "");
    ASSERT_TRUE(GoToNextDay(session_));
    ASSERT_TRUE(GoToNextDay(session_));

    EXPECT_EQ(remarksFile(), fixture::remarksRecordBytes(kMar12, ""));
}

TEST_F(DaySaveTest, FiguresTheWindowDoesNotShowKeepTheirStoredValues) {
    // The record carries values in fields 23 and 27 and in several extension slots that typing a
    // duty does not touch. A store that built the day from a blank record instead of the stored
    // one would lose them.
    const DayRecord stored =
        Day(kMar12, {{dayFieldDuty1On, 900}, {dayFieldDuty1Off, 1100}, {dayFieldAircraft2Time, 7}, {23, 5}, {27, 9}},
            {{dayExtVkFieldExtension, 0x0C000A06}, {dayExtSectors, 3}, {dayExtVkFieldExtension2, 0x0303}});
    writePilot("Fay", {stored});
    openWindow("Fay");
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskSectorsDay")->text(), "03");

    // Retyping the same sign-on leaves one real change, the sign-off from 1100 to 1300. The duty
    // is then four hours, or 40 tenths.
    typeDuty(1, "0900", "1300");
    ASSERT_TRUE(GoToNextDay(session_));

    // The expectation starts from the stored bytes and patches two numbers, so every other byte is
    // checked as unchanged. Field n starts at byte (n - 1) * 4: field 4 at 12 and field 7 at 24.
    QByteArray expected = stored.toBytes();
    fixture::put32(expected, 3 * 4, 1300);  // the sign-off
    fixture::put32(expected, 6 * 4, 40);    // and the duty time it gives
    EXPECT_EQ(record(dayFile(), 1), expected);
}

// DayRecordsEqual treats days that differ only in sectors as equal, so a store decided by that
// comparison alone would skip this change. The duty ends at 1200, and no record for the 13th may
// appear.
TEST_F(DaySaveTest, ChangedSectorsAloneAreSavedThroughTheDataLibraryWithoutTouchingTheNextDay) {
    writePilot("Fay", {Day(kMar12, {{dayFieldDuty1On, 800}, {dayFieldDuty1Off, 1200}, {dayFieldDutyTime, 40}})},
               [](PilotConfigRecord& config) { config.setCAOSetup(2); });
    openWindow("Fay");
    // Typing proves nothing if the box is shut, so the test first makes sure that this pilot setup
    // leaves it open.
    ASSERT_TRUE(ControlOf<QLineEdit>(form(), "mskSectorsDay")->isEnabled());

    type(ControlOf<QLineEdit>(form(), "mskSectorsDay"), "04");
    ASSERT_TRUE(session_.DayChanged);
    ASSERT_TRUE(GoToNextDay(session_));

    const QByteArray file = dayFile();
    ASSERT_EQ(recordCount(file), 1);
    EXPECT_EQ(record(file, 1),
              fixture::dayRecordBytes(static_cast<int32_t>(kMar12), {{3, 800}, {4, 1200}, {7, 40}}, {{3, 4}}));
    // The list held in memory must agree with the file, and the change mark must be down, or the
    // next date would start out as already changed.
    EXPECT_EQ(session_.CurrentDays.Day(1).extension(dayExtSectors), 4);
    EXPECT_FALSE(session_.DayChanged);
}

// Undo has two sources: the stored record when the date has one, and zeros when it has none. The
// first half covers the 12th, the second the 13th.
TEST_F(DaySaveTest, UndoShowsTheStoredDayAgainAndClearsADateWithoutARecord) {
    writePilot("Fay", {Day(kMar12, {{dayFieldDuty1On, 700}, {dayFieldDuty1Off, 1500}, {dayFieldFlightTime, 32}})});
    openWindow("Fay");
    typeDuty(1, "0800", "1600");
    form().mnuUndo_Click();
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0700");
    EXPECT_EQ(EntryBoxOf(form(), 5)->text(), "03.2");

    // After the undo the window equals the stored day, so this move has nothing to write. The
    // stored duty ends at 1500, so no hours pass into the 13th either and that date stays without
    // a record.
    ASSERT_TRUE(GoToNextDay(session_));
    typeDuty(1, "0900", "1000");
    ControlOf<QCheckBox>(form(), "chkIFCheck")->setChecked(true);
    type(EntryBoxOf(form(), 8), "3");
    form().mnuUndo_Click();
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0000");
    EXPECT_EQ(EntryBoxOf(form(), 1)->text(), "0000");
    EXPECT_EQ(EntryBoxOf(form(), 8)->text(), "00");
    EXPECT_FALSE(ControlOf<QCheckBox>(form(), "chkIFCheck")->isChecked());
    EXPECT_FALSE(session_.DayChanged);
}

// A QLineEdit has its own undo on Ctrl+Z, which would bring back just the text of that one box.
// The test requires the window's undo to win in number boxes and in the remarks alike.
TEST_F(DaySaveTest, CtrlZInADayHoursBoxIsTheWindowsUndo) {
    writePilot("Fay", {Day(kMar12, {{dayFieldDuty1On, 700}, {dayFieldDuty1Off, 1500}, {dayFieldNightTakeOffs, 2}})});
    openWindow("Fay");
    // Each box the key is pressed in; the whole day comes back, not only that box's text.
    for (QLineEdit* box : {EntryBoxOf(form(), 0), EntryBoxOf(form(), 8), ControlOf<QLineEdit>(form(), "txtRemarks")}) {
        // Every pass changes the same three boxes, and the undo at its end restores the stored
        // day, so each pass starts from the same state.
        typeDuty(1, "0800", "1600");
        type(EntryBoxOf(form(), 8), "3");
        box->setFocus();
        // Without this check a window that failed to take the focus would make the key press say
        // nothing about the box under test.
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0700") << box->objectName().toStdString();
        EXPECT_EQ(EntryBoxOf(form(), 1)->text(), "1500") << box->objectName().toStdString();
        EXPECT_EQ(EntryBoxOf(form(), 8)->text(), "02") << box->objectName().toStdString();
        EXPECT_FALSE(session_.DayChanged);
    }
}

// Ticking ILS by hand also ticks VOR, as the first test relies on. Filling the window from a
// record must not set off that rule, or a day stored with ILS alone would gain a VOR approach just
// by being shown.
TEST_F(DaySaveTest, ShowingAStoredDayNeitherTicksVorWithIlsNorCountsAsAChange) {
    writePilot("Fay", {Day(kMar12, {{dayFieldApproachILS, -1}})});
    openWindow("Fay");
    EXPECT_TRUE(ApproachTickOf(form(), 0)->isChecked());
    EXPECT_FALSE(ApproachTickOf(form(), 1)->isChecked());
    EXPECT_FALSE(session_.DayChanged);
    // The filling mark must be down again once the window is open.
    EXPECT_FALSE(session_.FillingWindow);
}

TEST(DayRecordComparison, ComparesOnlyTheFieldsThatCount) {
    const DayRecord base = Day(Serial(2024, 3, 12), {{dayFieldFlightTime, 20}, {dayFieldApproachILS, -1}});
    // Each helper changes one thing in a fresh copy of the base, so a wrong result in the table
    // points to a single field.
    auto with = [&](int field, int32_t value) {
        DayRecord r = base;
        r.setField(field, value);
        return r;
    };
    auto withExtension = [&](int k, int32_t value) {
        DayRecord r = base;
        r.setExtension(k, value);
        return r;
    };
    // This text is changed through the raw bytes. Twenty-seven numbers of four bytes end at byte
    // 108, where the ten-byte text starts.
    auto withText10 = [&](const char* text) {
        QByteArray bytes = base.toBytes();
        fixture::putText(bytes, 108, 10, text);
        return DayRecord::fromBytes(bytes);
    };
    struct Case {
        const char* what;
        DayRecord other;
        bool equal;
    };
    // Flags compare as set or not set, so 1 equals the base's -1 while 0 does not. Fields such as
    // the duty time and the sectors may differ freely, and a text of blanks counts as no text.
    const Case cases[] = {
        {"the date", with(dayFieldDate, 45000), true},
        {"the duty time", with(dayFieldDutyTime, 85), true},
        {"an aircraft's share", with(dayFieldAircraft1Time, 12), true},
        {"field 27", with(27, 4), true},
        {"a flag stored as 1", with(dayFieldApproachILS, 1), true},
        {"a flag cleared", with(dayFieldApproachILS, 0), false},
        {"the flight time", with(dayFieldFlightTime, 21), false},
        {"a duty time", with(dayFieldDuty2Off, 1400), false},
        {"field 23", with(23, 1), false},
        {"instrument ground", withExtension(dayExtInstrumentGround, 5), false},
        {"the sectors", withExtension(dayExtSectors, 2), true},
        {"the goggle extension", withExtension(dayExtVkFieldExtension, 8), true},
        {"a blank-padded empty text", withText10(""), true},
        {"a reserved text", withText10("X"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DayRecordsEqual(base, c.other), c.equal) << c.what;
}

TEST_F(DaySaveTest, TotalsShowTheirFormsAndNegativeRemainingTimeInRed) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    // Totals are filled by hand, so only the way they are shown is tested. Hours are in tenths, so
    // 85 reads 8.5 and -15 reads -1.5, while others are plain counts. A zero becomes NA, Now or --
    // depending on the total.
    PilotSummaryTotals totals;
    totals.Values(1) = 85;
    totals.Values(3) = -15;
    totals.Values(15) = 4;
    totals.Values(16) = 0;
    totals.Values(19) = 12;
    totals.Values(21) = 0;
    totals.Values(22) = 5;
    totals.Values(28) = 0;
    totals.Values(40) = 7;
    totals.SectorsTotal = 6;
    totals.InstrumentTimeHours = 1.25f;
    form().ShowSummaryTotals(form().Pilot(), totals);

    EXPECT_EQ(TotalOf(form(), 1)->text(), "8.5");
    EXPECT_EQ(TotalOf(form(), 3)->text(), "-1.5");
    EXPECT_EQ(TotalOf(form(), 15)->text(), "4");
    EXPECT_EQ(TotalOf(form(), 16)->text(), "NA");
    EXPECT_EQ(TotalOf(form(), 19)->text(), "12");
    EXPECT_EQ(TotalOf(form(), 21)->text(), "Now");
    EXPECT_EQ(TotalOf(form(), 22)->text(), "5");
    EXPECT_EQ(TotalOf(form(), 28)->text(), "--");
    EXPECT_EQ(ControlOf<QLabel>(form(), "lblInstrumentGroundTotal")->text(), "0.7");
    // The 1.25 hours read 1.3 here, the half going up, unlike hours typed in a box, where 0.25 is
    // stored as 2 tenths.
    EXPECT_EQ(ControlOf<QLabel>(form(), "lblInstrumentTimeTotal")->text(), "1.3");
    EXPECT_EQ(ControlOf<QLabel>(form(), "lblSectorsTotal1")->text(), "6");
    const QColor red(255, 0, 0), black(0, 0, 0);
    EXPECT_EQ(TotalOf(form(), 3)->palette().color(TotalOf(form(), 3)->foregroundRole()), red);
    EXPECT_EQ(TotalOf(form(), 1)->palette().color(TotalOf(form(), 1)->foregroundRole()), black);

    // A second showing with a positive figure checks that red is taken off again and does not
    // stick to the label.
    totals.Values(3) = 10;
    form().ShowSummaryTotals(form().Pilot(), totals);
    EXPECT_EQ(TotalOf(form(), 3)->palette().color(TotalOf(form(), 3)->foregroundRole()), black);
}

TEST_F(DaySaveTest, HoursAreStoredInTenthsWithHalvesToEvenAndTextReadsAsItsLeadingNumber) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    // Halves go to the even tenth: 0.25 is 2.5 tenths and gives 2, while 0.35 is 3.5 and gives 4.
    // Reading stops at the first character that does not fit, so 3x gives 30, and text with no
    // leading number gives 0.
    const std::pair<const char*, int32_t> cases[] = {{"0.25", 2}, {"0.35", 4}, {"12.5", 125}, {"3x", 30},
                                                     {"abc", 0},  {"", 0},     {" 1.5", 15}};
    for (const auto& [text, tenths] : cases) {
        type(EntryBoxOf(form(), 5), text);
        // The record is built directly from the boxes without a store, so odd texts can follow one
        // another in one window with no file or check involved.
        const DayRecord built =
            BuildDayRecord(form().readDayHours(), DayRecord::blank(kMar12), kMar12, {}, program_.CurrentPilotConfig);
        EXPECT_EQ(built.field(dayFieldFlightTime), tenths) << text;
    }
}
