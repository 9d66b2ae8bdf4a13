// The duty and flight time report from its record set to the PDF: a row per duty
// period and remark in date order, blank zeros, the limitation mark, the GPS
// columns, the all-pilots form, and a data folder that the report leaves alone.
#include "DataStore.h"
#include "DateSerial.h"
#include "PilotDay.h"
#include "PilotReports.h"
#include "ReportFolderFixture.h"
#include "VbFormat.h"
#include "frmPrint.h"
#include "rptPilotORV.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

namespace {

// Three dates in a row, the middle one without a record, so that a report over all three has a gap
// to fill.
const double kSplitDay = Serial(2024, 3, 4);
const double kNoRecord = Serial(2024, 3, 5);
const double kLimitDay = Serial(2024, 3, 6);

class PilotORVTest : public ReportFolderTest {
protected:
    // Ann: a split duty with a remark, a date without a record, then a split duty
    // that brings the 7-day duty total to 8.5 + limitDayTenths / 10 against a limit of
    // dutyLimit hours (0: no limit).
    void writeAnn(int32_t limitDayTenths = 116, int16_t dutyLimit = 20, uint8_t gpsUnits = 2) {
        // Clock times are whole numbers of hours and minutes, 630 being 06:30, while durations are
        // in tenths of an hour. The split day has 5.5 hours before the break and 3.0 after it,
        // which agrees with its stored 85. The second day's duty time is given separately from its
        // clock times, so a test can move the total by a tenth without touching the periods.
        writeDays(QStringLiteral("Ann"), {Day(kSplitDay,
                                              {{dayFieldDuty1On, 630},
                                               {dayFieldDuty1Off, 1200},
                                               {dayFieldDuty2On, 1500},
                                               {dayFieldDuty2Off, 1800},
                                               {dayFieldDutyTime, 85},
                                               {dayFieldFlightTime, 20},
                                               {dayFieldNightFlightTime, 5},
                                               {dayFieldNightTakeOffs, 2},
                                               {dayFieldInstrumentFlightCheck, 1}},
                                              {{dayExtInstrumentGround, 10}}),
                                          Day(kLimitDay, {{dayFieldDuty1On, 800},
                                                          {dayFieldDuty1Off, 1200},
                                                          {dayFieldDuty2On, 1300},
                                                          {dayFieldDuty2Off, 2030},
                                                          {dayFieldDutyTime, limitDayTenths}})});
        writeRemarks(QStringLiteral("Ann"), {{kSplitDay, QStringLiteral("Split day remark")}});
        writeConfig(QStringLiteral("Ann"), [&](PilotConfigRecord& record) {
            // With the defaults the total is 8.5 + 11.6 = 20.1 hours against a limit of 20, just
            // over.
            record.setMaxDutyHours(1, dutyLimit);
            record.setGPSName(1, QStringLiteral("GNS A"));
            // An empty second name stands for an aircraft fit with one GPS unit.
            record.setGPSName(2, gpsUnits > 1 ? QStringLiteral("GNS B") : QString());
        });
    }
    Pilot pilot(const char* name) const { return db_.Pilots().Item(OrvVariant(QString::fromLatin1(name))); }
    // The folder as the main window leaves it: its Day Hours tab has shown a day's
    // totals and every item's title, which puts the items the display table lacked
    // (instrument time and ground, sectors) into the options file.
    void openAsUsed() {
        // Call this before taking the folder's hashes. The reads below are made for what they
        // write to the options file, and that write would otherwise look like a change made by the
        // report.
        open();
        (void)db_.SummaryItemSetups().Item(OrvVariant::fromLong(dbSummaryItemInstrumentTime), 1);
        PilotDay day = pilot("Ann").Days().Item(kSplitDay);
        (void)day.Summary(dbSummaryItemDutyCompletedTime, 1);
    }

    // A null and an empty text both come back empty, which suits checks on what prints. The
    // field's name must exist in the record set.
    static QString Cell(const RecordSet& records, int row, const char* field) {
        const FieldValue& value = records.ValueAt(row, records.RequireField(QString::fromLatin1(field)));
        return IsNull(value) ? QString() : std::get<QString>(value);
    }
    // Formatted by the same function as the report's dates, so the tests do not depend on how the
    // machine writes a short date.
    static QString ShortDate(double date) { return FormatDate(date, QStringLiteral("short date")); }
};

}  // namespace

TEST(PilotORVValues, ZeroIsBlankAndTimesKeepTheirLeadingZeros) {
    // Zero gives an empty text whatever the format says, so the report's columns are not filled
    // with noughts.
    EXPECT_EQ(FormatNonZero(0.0f, QStringLiteral("0.0")), QString());
    EXPECT_EQ(FormatNonZero(630.0f, QStringLiteral("0000")), QStringLiteral("0630"));
    // Compared with the plain formatter, so the test does not fix which way 2.25 rounds.
    EXPECT_EQ(FormatNonZero(2.25f, QStringLiteral("0.0")), FormatNumber(2.25f, QStringLiteral("0.0")));
    // A text that is no number passes through unchanged, and the format is ignored.
    EXPECT_EQ(FormatNonZero(OrvVariant(QStringLiteral("Now")), QStringLiteral("0.0")), QStringLiteral("Now"));
    EXPECT_EQ(FormatNonZero(OrvVariant(), QStringLiteral("0.0")), QString());
    // A zero held in a variant is blank like a plain one, and so is a variant with no value.
    EXPECT_EQ(FormatNonZero(OrvVariant(int16_t{0}), QStringLiteral("0.0")), QString());
}

TEST_F(PilotORVTest, EachDateGivesItsDutyRowsThenItsRemark) {
    writeAnn();
    open();
    // The split day gives two duty rows and its remark, the date without a record gives one row,
    // and the last day gives two. That makes six rows, or five when remarks are left out.
    const struct {
        bool remarks;
        std::vector<const char*> rows;  // per row: "D" first duty row, "2" second period, "R" remark
    } cases[] = {{true, {"D", "2", "R", "D", "D", "2"}}, {false, {"D", "2", "D", "D", "2"}}};
    for (const auto& c : cases) {
        rptPilotORV report;
        report.Load(pilot("Ann"), kSplitDay, kLimitDay, c.remarks);
        const RecordSet& rows = report.Records();
        // The count must hold before the loop, which uses each row's number as an index into the
        // expected kinds.
        ASSERT_EQ(rows.RecordCount(), static_cast<int>(c.rows.size())) << c.remarks;
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const QString kind = QString::fromLatin1(c.rows[static_cast<size_t>(r)]);
            // Both sides are true or false together, so this checks that the date is there on a
            // first row and missing on the others.
            EXPECT_EQ(Cell(rows, r, "Date").isEmpty(), kind != u'D') << r;
            EXPECT_EQ(Cell(rows, r, "Remarks").isEmpty(), kind != u'R') << r;
            if (kind == u'2') {  // only the second period's times
                EXPECT_FALSE(Cell(rows, r, "DutyOn").isEmpty());
                // The day's totals, counts and mark belong to its first row; repeating them would
                // make the day look counted twice.
                EXPECT_TRUE(Cell(rows, r, "DutyTotal1").isEmpty() && Cell(rows, r, "NightTakeoffs").isEmpty() &&
                            Cell(rows, r, "LimitationExceeded").isEmpty());
            }
        }
    }

    rptPilotORV report;
    report.Load(pilot("Ann"), kSplitDay, kLimitDay, true);
    const RecordSet& rows = report.Records();
    EXPECT_EQ(Cell(rows, 0, "Date"), ShortDate(kSplitDay));
    EXPECT_EQ(Cell(rows, 0, "DutyOn"), QStringLiteral("0630"));
    EXPECT_EQ(Cell(rows, 0, "DutyOff"), QStringLiteral("1200"));
    // The duty of the whole day, 5.5 + 3.0 hours, although this row shows the times of the first
    // period alone.
    EXPECT_EQ(Cell(rows, 0, "DutyDay"), FormatNumber(8.5, QStringLiteral("0.0")));
    EXPECT_EQ(Cell(rows, 0, "FlightTime"), FormatNumber(2.0, QStringLiteral("0.0")));
    EXPECT_EQ(Cell(rows, 0, "InstrumentGround"), FormatNumber(1.0, QStringLiteral("0.0")));
    // The day has 1.0 hour of instrument time on the ground and none in flight, so the total
    // equals the ground figure.
    EXPECT_EQ(Cell(rows, 0, "InstrumentTime"), FormatNumber(1.0, QStringLiteral("0.0")));
    EXPECT_EQ(Cell(rows, 0, "InstrumentFlightTime"), QString());  // zero prints blank
    EXPECT_EQ(Cell(rows, 0, "InstrumentFlightCheck"), QStringLiteral("YES"));
    EXPECT_EQ(Cell(rows, 0, "NightTakeoffs"), QStringLiteral("2"));
    EXPECT_EQ(Cell(rows, 0, "NightLandings"), QStringLiteral("0"));  // counts print "0"
    EXPECT_EQ(Cell(rows, 1, "DutyOn"), QStringLiteral("1500"));
    EXPECT_EQ(Cell(rows, 2, "Remarks"), QStringLiteral("Split day remark"));
    // The date without a record: its date, no times, no duty, and the week's rolling total.
    EXPECT_EQ(Cell(rows, 3, "Date"), ShortDate(kNoRecord));
    // Joined into one text, so a single check shows that all three are blank.
    EXPECT_EQ(Cell(rows, 3, "DutyOn") + Cell(rows, 3, "DutyOff") + Cell(rows, 3, "DutyDay"), QString());
    EXPECT_EQ(Cell(rows, 3, "DutyTotal1"), FormatNumber(8.5, QStringLiteral("0.0")));
    EXPECT_EQ(Cell(rows, 3, "FlightTotal1"), FormatNumber(2.0, QStringLiteral("0.0")));
    EXPECT_EQ(Cell(rows, 3, "FlightTime"), QString());
    EXPECT_EQ(Cell(rows, 3, "NightTakeoffs"), QStringLiteral("0"));
    EXPECT_EQ(Cell(rows, 3, "DutyTotal3") + Cell(rows, 3, "FlightTotal5"), QString());  // no third and fifth items

    // A range whose end lies before its start gives an empty report and no error.
    rptPilotORV backwards;
    backwards.Load(pilot("Ann"), kLimitDay, kSplitDay, true);
    EXPECT_EQ(backwards.Records().RecordCount(), 0);
}

TEST_F(PilotORVTest, OnlyANegativeRemainderMarksTheFirstRowOfItsDate) {
    const struct {
        int32_t limitDayTenths;
        int16_t limit;
        bool marked;
    } cases[] = {{116, 20, true}, {115, 20, false}, {116, 0, false}, {300, 0, false}};
    for (const auto& c : cases) {
        // Each case writes Ann's files again and then opens the folder, so the report reads this
        // case's figures.
        writeAnn(c.limitDayTenths, c.limit);
        open();
        rptPilotORV report;
        report.Load(pilot("Ann"), kLimitDay, kLimitDay, false);
        const RecordSet& rows = report.Records();
        // One date with two duty periods: the mark may stand on the first row, and the second must
        // stay without it.
        ASSERT_EQ(rows.RecordCount(), 2);
        EXPECT_EQ(Cell(rows, 0, "LimitationExceeded"), c.marked ? QStringLiteral("*") : QString())
            << c.limitDayTenths << " " << c.limit;
        EXPECT_EQ(Cell(rows, 1, "LimitationExceeded"), QString());
    }
}

TEST_F(PilotORVTest, OneGpsUnitHidesTheSecondGpsAndRnavColumns) {
    for (uint8_t units : {uint8_t{1}, uint8_t{2}}) {
        writeAnn(116, 20, units);
        open();
        // The list keeps the PDFs of earlier rounds; without clearing, the second round would find
        // two.
        pdfs.clear();
        ShowPilotORVReport(pilot("Ann"), kSplitDay, kSplitDay, false);
        // The report shown above gives the printed page; this second one, loaded with the same
        // arguments, gives access to the layout's controls.
        rptPilotORV report;
        report.Load(pilot("Ann"), kSplitDay, kSplitDay, false);
        const bool two = units == 2;
        EXPECT_EQ(report.Layout().Section(QStringLiteral("Header")).Control(QStringLiteral("lblGPSnpa")).visible, two);
        EXPECT_EQ(report.Layout().Section(QStringLiteral("Header")).Control(QStringLiteral("lblGPSApproach2")).visible,
                  two);
        // The boxes in the rows must hide with their headings, or figures would print under no
        // heading.
        EXPECT_EQ(report.Layout().Section(QStringLiteral("Details")).Control(QStringLiteral("txtGPSnpa")).visible, two);
        EXPECT_EQ(report.Layout().Section(QStringLiteral("Details")).Control(QStringLiteral("txtGPSApproach2")).visible,
                  two);
        ASSERT_EQ(pdfs.size(), 1);
        EXPECT_EQ(PdfText(pdfs[0]).contains(QStringLiteral("RNAV")), two);
        EXPECT_EQ(PdfText(pdfs[0]).contains(QStringLiteral("GNS B")), two);
        EXPECT_TRUE(PdfText(pdfs[0]).contains(QStringLiteral("GNS A")));
    }
}

TEST_F(PilotORVTest, ReportZeroAsksAboutRemarksAndPrintsTheLandscapePage) {
    writeAnn();
    openAsUsed();
    PilotSettings settings = pilot("Ann").Settings();
    // Turns on the certification line that is looked for in the PDF. It is saved before the hashes
    // are taken, so this write does not count as the report's.
    settings.setDisplayReportCertification(true);
    settings.Save();
    const QMap<QString, QByteArray> before = FolderHashes();
    // The answer has to be waiting before printing starts, since the question about remarks comes
    // up during the call.
    prompts.answerMessage(answerYes);
    // The print prompt is modal and holds up DoPrint. The timer, set beforehand, fires inside the
    // prompt's event loop and presses OK, which lets the call go on.
    QTimer::singleShot(0, [] {
        auto* prompt = qobject_cast<frmPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Stratavane"));
        prompt->ClickOK();
    });
    PilotReports().DoPrint(pilot("Ann"), 0, kSplitDay);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Do you want to include Remarks in the print out?"));
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("STRATAVANE")));
    EXPECT_FALSE(text.contains(QStringLiteral("ALL PILOTS")));
    EXPECT_TRUE(text.contains(QStringLiteral("Split day remark")));
    EXPECT_TRUE(text.contains(QStringLiteral("0630")));
    EXPECT_TRUE(text.contains(QStringLiteral("INSTR. CHECKS - DUE DAYS")));
    // The 90-day instrument total and the check's "YES" after it stand a blank's width apart, not touching.
    const std::vector<PdfWord> words = PdfWords(pdfs[0]);
    const auto yes =
        std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == QStringLiteral("YES"); });
    // The iterator is used below, so the test must stop here if the word is not on the page.
    ASSERT_NE(yes, words.end());
    // The right edge of the nearest word to the left of "YES": on the same page, with its top
    // within a point of it, and ending no further right than where "YES" starts.
    double totalRight = 0;
    for (const PdfWord& word : words)
        if (word.page == yes->page && std::abs(word.yMin - yes->yMin) < 1 && word.xMax <= yes->xMin)
            totalRight = std::max(totalRight, word.xMax);
    // The least gap comes to 2.0625 points.
    EXPECT_GE(yes->xMin - totalRight, 8.25 * 0.25) << "a gap of " << yes->xMin - totalRight << " pt";
    EXPECT_TRUE(text.contains(QStringLiteral("I, Ann, certify that the above entries has been checked")));
    // Read from the PDF, so the page text is checked without fixing how many pages the report
    // takes.
    const int pages = PdfPageCount(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1 of %1").arg(pages)));
    EXPECT_TRUE(PdfPageSize(pdfs[0]).contains(QStringLiteral("A4")));
    EXPECT_TRUE(PdfPageSize(pdfs[0]).startsWith(QStringLiteral("842")));  // landscape: wider than high
    EXPECT_TRUE(PdfPageToPng(pdfs[0], 1, pdfFolder.filePath(QStringLiteral("duty_times.png"))));
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].caption, QStringLiteral("Stratavane"));
    // Printing must leave the folder's files as they were when the hashes were taken.
    EXPECT_EQ(ChangedFiles(before), QStringList());
}

TEST_F(PilotORVTest, NightTakeOffAndLandingCountsAreRightAlignedUnderLeftAlignedHeadings) {
    writeAnn();
    open();
    rptPilotORV report;
    report.Load(pilot("Ann"), kSplitDay, kSplitDay, false);
    // Laying the report out gives each item's box in layout units, without going through a PDF.
    const LaidOutReport laidOut = report.LayOutOnA4();
    ASSERT_GE(laidOut.PageCount(), 1);
    // Control positions count from the margin and laid-out items from the page's edge, so the
    // margin is added in each comparison below.
    const double margin = report.Layout().leftMargin;
    // The count ends at its box's right edge, clear of the total after it; the heading,
    // whole, starts at its left.
    const struct {
        int headingLeft, boxLeft, boxWidth;
        const char* count;
    } columns[] = {{10867, 10839, 283, "2"}, {11593, 11605, 285, "0"}};
    for (const auto& c : columns) {
        bool headingSeen = false, countSeen = false;
        for (const DisplayItem& item : laidOut.pages[0].items) {
            if (item.kind != DisplayItem::Kind::Text) continue;
            // Both columns have a heading that reads "Day", so the position tells them apart.
            if (item.text == QStringLiteral("Day") && std::abs(item.rect.left() - (margin + c.headingLeft)) < 0.5) {
                headingSeen = true;
                // The item's box is not enough here: the drawn text can start elsewhere in it.
                // This measures where the letters themselves begin.
                EXPECT_NEAR(DrawnTextRect(item).left(), margin + c.headingLeft, 0.5);
            }
            // The count is found by its box's left edge and not by its text, so a wrong figure
            // fails the next check instead of being passed over.
            if (std::abs(item.rect.left() - (margin + c.boxLeft)) < 0.5) {
                countSeen = true;
                EXPECT_EQ(item.text, QString::fromLatin1(c.count));
                // The last digit must end at the box's right edge, to within half a unit.
                EXPECT_NEAR(DrawnTextRect(item).right(), margin + c.boxLeft + c.boxWidth, 0.5);
            }
        }
        // Without these flags a heading or count missing from the page would skip its checks and
        // the test would still pass.
        EXPECT_TRUE(headingSeen) << c.count;
        EXPECT_TRUE(countSeen) << c.count;
    }
}

TEST_F(PilotORVTest, AllPilotsGivesARowPerReadablePilotAndNamesTheOthers) {
    writeAnn();
    // Bob has a start time, no end time and a stored 4.0 hours of duty; the report takes the
    // stored figure.
    writeDays(QStringLiteral("Bob"), {Day(kLimitDay, {{dayFieldDuty1On, 900}, {dayFieldDutyTime, 40}})});
    writeConfig(QStringLiteral("Bob"));
    // A pilot whose data cannot be read, dated on the day asked for, so that the date is no reason
    // for leaving him out.
    writeLockedPilot(QStringLiteral("Locked"), kLimitDay);
    // Opened after all three pilots are written, and before the hashes, so that the options file
    // has already been filled in.
    openAsUsed();
    const QMap<QString, QByteArray> before = FolderHashes();

    rptPilotORV report;
    report.LoadForAllPilots(kLimitDay);
    const RecordSet& rows = report.Records();
    ASSERT_EQ(rows.RecordCount(), 2);
    // In this form the date column carries the pilot's name, as all rows are for the same day.
    EXPECT_EQ(Cell(rows, 0, "Date"), QStringLiteral("Ann"));
    EXPECT_EQ(Cell(rows, 1, "Date"), QStringLiteral("Bob"));
    // Clock times, instrument figures, mark and remarks belong to the form for one pilot, so these
    // fields stay blank for both.
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(Cell(rows, r, "DutyOn") + Cell(rows, r, "InstrumentGround") + Cell(rows, r, "InstrumentTime") +
                      Cell(rows, r, "LimitationExceeded") + Cell(rows, r, "Remarks"),
                  QString());  // Ann is over her limit that day, yet no mark
    EXPECT_EQ(Cell(rows, 1, "DutyDay"), FormatNumber(4.0, QStringLiteral("0.0")));
    // A pilot who cannot be read does not stop the report: he gets no row, and his name is kept
    // for the message.
    EXPECT_EQ(report.PilotsLeftOut(), QStringList{QStringLiteral("Locked")});

    ShowAllPilotsORVReport(kLimitDay);
    // The message names the pilot left out, and the report for the others is still printed.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("Locked")));
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("STRATAVANE - ALL PILOTS")));
    // The page shows the one date chosen, in place of the date range of the one-pilot form.
    EXPECT_TRUE(text.contains(QStringLiteral("Date Selected:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pilot")));
    EXPECT_FALSE(text.contains(QStringLiteral("Date Range:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Locked")));
    // Even with a pilot it could not read, the report must not write to the folder.
    EXPECT_EQ(ChangedFiles(before), QStringList());
}
