// The audit's peak times on small day lists, checked against figures worked out
// here, and the printed audit: Cancel, no pilots, one pilot's averages, twins and
// unreadable pilots named, landscape on a narrow page.
#include "DayRecordSet.h"
#include "PilotFiles.h"
#include "PilotPeakTimes.h"
#include "PrintDialogs.h"
#include "ReportFolderFixture.h"
#include "TarrowinORVAuditReport.h"

#include <gtest/gtest.h>
#include <QPrinter>

namespace {

// Works only for fields that hold a double. Asking for the name, which is a QString, makes
// std::get throw and so fails the test instead of comparing a wrong value.
double Number(const PeakTimesValue& value) { return std::get<double>(value); }

// Runs the calculation on day records held in memory, so these tests need no data folder. The name
// is fixed to "P"; start and end are date serials and both belong to the period.
std::vector<PeakTimesValue> ValuesOf(const std::vector<DayRecord>& days, double start, double end) {
    return PilotPeakTimes::PilotValues(QStringLiteral("P"), DayRecordSet(days), start, end);
}

class AuditTest : public ReportFolderTest {
protected:
    void SetUp() override {
        ReportFolderTest::SetUp();
        SetDataFolder(folder_);
        SetNoPrintServerOverride(true);
        // Stands in for the user at the print dialog. The file name is set before the result is
        // returned, even for Cancel, so a cancelled audit that printed all the same would show up
        // as audit.pdf.
        SetPrintDialogResponder([this](QPrinter& printer, const PrintDialogOptions&, int& copies) {
            ++dialogs;
            printer.setOutputFileName(pdfFolder.filePath(QStringLiteral("audit.pdf")));
            printer.setPageSize(QPageSize(QPageSize::A4));
            // Portrait on purpose: a landscape page in the PDF then shows that the audit turned
            // the page itself.
            printer.setPageOrientation(QPageLayout::Portrait);
            copies = 1;
            return !cancel;
        });
    }
    void TearDown() override {
        // The responder holds a pointer to this fixture, so it must go before the fixture is
        // destroyed; a later dialog would otherwise call into a dead object.
        SetPrintDialogResponder({});
        ClearNoPrintServerOverride();
        SetDataFolder(QString());
        ReportFolderTest::TearDown();
    }
    QString auditPdf() const { return pdfFolder.filePath(QStringLiteral("audit.pdf")); }
    int dialogs = 0;
    // Read at the moment the dialog is asked for, so a test can change the answer between two
    // prints without setting a new responder.
    bool cancel = false;
};

}  // namespace

TEST(PilotPeakTimes, APilotWithoutRecordsHasItsNameAndZeros) {
    const auto values = ValuesOf({}, Serial(2024, 1, 1), Serial(2024, 1, 31));
    EXPECT_EQ(std::get<QString>(values[ptName]), QStringLiteral("P"));
    // Starts at 1 to pass over the name, which Number cannot read. Days off is left out as the one
    // figure that isn't zero for a pilot without records: every day of the period is then a day
    // off.
    for (int field = 1; field < kPeakTimesFieldCount; ++field)
        if (field != ptDaysOff) {
            EXPECT_EQ(Number(values[field]), 0) << field;
        }
    EXPECT_EQ(Number(values[ptDaysOff]), 31);  // both dates count
}

// Recency is counted back from the end date: ILS gives 35 less the days passed, GPS 90 less the
// days passed. An approach 34 days back leaves 1 and 56, one 35 days back leaves 0 and 55. Those
// two fall on 26 and 25 February, before the period starts on 1 March, so the start must not cut
// the search short.
TEST(PilotPeakTimes, ApproachRecencyCountsDownToTheWindowsEdge) {
    const double end = Serial(2024, 3, 31);
    const struct {
        double daysBefore;
        double ils;
    } cases[] = {{0, 35}, {34, 1}, {35, 0}};
    for (const auto& c : cases) {
        const auto values = ValuesOf({Day(end - c.daysBefore, {{dayFieldApproachILS, -1}, {dayFieldApproachDGA, -1}})},
                                     Serial(2024, 3, 1), end);
        EXPECT_EQ(Number(values[ptILS]), c.ils) << c.daysBefore;
        EXPECT_EQ(Number(values[ptGPS]), 90 - c.daysBefore) << c.daysBefore;
        // No VOR approach was flown, so the ILS and DGA entries must not leak into its count.
        EXPECT_EQ(Number(values[ptVOR]), 0);
    }
}

TEST(PilotPeakTimes, ARunOfDutyDaysCountsWholeBackBeforeTheStartAndAGapSplitsIt) {
    const double start = Serial(2024, 1, 4);
    std::vector<DayRecord> run;
    for (int i = 1; i <= 5; ++i) run.push_back(Day(Serial(2024, 1, i), {{dayFieldDutyTime, 80}}));
    // Only 4 and 5 January lie in the period, yet the run that reaches into it began on 1 January
    // and counts as 5.
    EXPECT_EQ(Number(ValuesOf(run, start, Serial(2024, 1, 10))[ptConsecutiveDays]), 5);
    // Index 2 is 3 January. Without it the run holding the start is just 4 and 5 January, hence 2.
    run.erase(run.begin() + 2);  // 3 January has no record
    EXPECT_EQ(Number(ValuesOf(run, start, Serial(2024, 1, 10))[ptConsecutiveDays]), 2);
}

// Times of day are plain hhmm numbers, while duty and flight times are in tenths of an hour: 105
// is 10.5. The last day has a sign-on and a sign-off but no duty time, which separates the figures
// that need duty time from those that don't.
TEST(PilotPeakTimes, SignOnsSignOffsAndPeaks) {
    const double start = Serial(2024, 2, 1);
    const auto values = ValuesOf(
        {Day(Serial(2024, 1, 25), {{dayFieldDutyTime, 100}}),  // before the start
         Day(Serial(2024, 2, 1),
             {{dayFieldDuty1On, 730}, {dayFieldDuty1Off, 1800}, {dayFieldDutyTime, 105}, {dayFieldFlightTime, 40}}),
         Day(Serial(2024, 2, 2), {{dayFieldDuty1On, 600},
                                  {dayFieldDuty1Off, 130},
                                  {dayFieldDutyTime, 60},
                                  {dayFieldFlightTime, 55},
                                  {dayFieldNightTakeOffs, 2},
                                  {dayFieldNightLandings, 3}}),
         Day(Serial(2024, 2, 3), {{dayFieldDuty1On, 500}, {dayFieldDuty2Off, 2300}})},
        start, Serial(2024, 2, 29));
    EXPECT_EQ(Number(values[ptEarlyOn]), 600);   // 0500 had no duty time
    EXPECT_EQ(Number(values[ptLateOff]), 2300);  // 0130 is early in plain numbers
    EXPECT_EQ(Number(values[ptPeakDutyDay]), 10.5);
    // The 14 days ending on 2 February begin on 20 January, so the sum is 10.0 + 10.5 + 6.0. The
    // record before the start has to be read for this although it lies outside the period.
    EXPECT_DOUBLE_EQ(Number(values[ptPeakDuty14]), 26.5);  // 2 February sees 25 January
    EXPECT_DOUBLE_EQ(Number(values[ptPeakFlight28]), 9.5);
    // February 2024 has 29 days and two of them have duty time. 3 February counts as a day off in
    // spite of its sign-on.
    EXPECT_EQ(Number(values[ptDaysOff]), 29 - 2);
    EXPECT_EQ(Number(values[ptNightTakeOffs]), 2);
    EXPECT_EQ(Number(values[ptNightLandings]), 3);
}

TEST(PilotPeakTimes, PeakFlight28SumsTwentyEightDaysEndingOnEachDate) {
    // 29 February is 28 days after 1 February: outside its window; 24 April is 27
    // days after 28 March: inside. A wider window adds 1 February to 29 February
    // or 1 March; a narrower one loses 28 March from 24 April.
    const auto values = ValuesOf(
        {Day(Serial(2024, 2, 1), {{dayFieldFlightTime, 50}}), Day(Serial(2024, 2, 29), {{dayFieldFlightTime, 30}}),
         Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 10}}), Day(Serial(2024, 3, 28), {{dayFieldFlightTime, 20}}),
         Day(Serial(2024, 4, 24), {{dayFieldFlightTime, 40}})},
        Serial(2024, 2, 1), Serial(2024, 4, 30));
    // The peak is 24 April: 2.0 + 4.0. A window one day wider would give 5.0 + 3.0 = 8.0 on 29
    // February, and one a day narrower would leave 5.0 on 1 February as the highest.
    EXPECT_DOUBLE_EQ(Number(values[ptPeakFlight28]), 6.0);
}

TEST(PilotPeakTimes, OverMoreThan400DaysEveryRecordOfThePeriodCounts) {
    const double start = Serial(2022, 1, 1);
    // The one duty day lies close to the start of a period of 731 days. If early records were
    // dropped, the peak would be 0 and the days off 731 instead of 730.
    const auto values = ValuesOf({Day(Serial(2022, 1, 5), {{dayFieldDutyTime, 140}})}, start, Serial(2024, 1, 1));
    EXPECT_EQ(Number(values[ptPeakDutyDay]), 14.0);
    EXPECT_EQ(Number(values[ptDaysOff]), Serial(2024, 1, 1) - start + 1 - 1);
}

TEST_F(AuditTest, CancelPrintsNothingAndNoPilotsGivesTheMessage) {
    cancel = true;
    TarrowinORVAuditReport().DoPrint(Serial(2024, 1, 1), Serial(2024, 1, 31));
    EXPECT_EQ(dialogs, 1);
    // The folder has no pilots here either, but Cancel ends the print before that is reported.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(QFile::exists(auditPdf()));

    cancel = false;
    TarrowinORVAuditReport().DoPrint(Serial(2024, 1, 1), Serial(2024, 1, 31));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("There are no pilots to print for the ORV Audit Report"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Tallowby"));
    EXPECT_FALSE(QFile::exists(auditPdf()));
}

TEST_F(AuditTest, OnePilotsAveragesRepeatItsValuesAndTheAuditTurnsLandscape) {
    writeDays(
        QStringLiteral("Ann"),
        {Day(Serial(2024, 1, 10),
             {{dayFieldDuty1On, 0}, {dayFieldDuty1Off, 1500}, {dayFieldDutyTime, 105}, {dayFieldFlightTime, 32}})});
    writeConfig(QStringLiteral("Ann"));
    // Taken after the pilot's files are written, so that the comparison at the end shows the audit
    // only reads the data folder.
    const QMap<QString, QByteArray> before = FolderHashes();
    TarrowinORVAuditReport().DoPrint(Serial(2024, 1, 1), Serial(2024, 1, 31));
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_TRUE(QFile::exists(auditPdf()));
    EXPECT_TRUE(IsLandscapeA4(PdfPageSize(auditPdf()))) << PdfPageSize(auditPdf()).toStdString();
    const QString text = PdfText(auditPdf());
    // The averages of a single pilot equal its own values: 105 tenths of duty print as 10.50, 32
    // of flight as 3.20, and 31 days less one duty day as 30.00.
    for (const char* expected :
         {"FLIGHT & DUTY TIMES AUDIT", "Audit: Monday, 1 January 2024 - Wednesday, 31 January 2024",
          "Conducted: Friday, 15 March 2024", "DUTY PEAKS & DAYS OFF", "INSTRUMENT CHECKS", "Averages", "10.50", "3.20",
          "30.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    // Headings wider than their column's room take the free room beside them, whole.
    EXPECT_EQ(text.count(QStringLiteral("Peak Day")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Cons Days")));
    EXPECT_FALSE(text.contains(QStringLiteral("..."))) << text.toStdString();
    // Early On 0 prints four digits; the peak day 10.5 under the first "Peak Day".
    const std::vector<PdfWord> words = PdfWords(auditPdf());
    bool sawEarly = false;
    // Goes word by word to match "0000" as a whole word and to get positions. 841.89 points is the
    // long side of A4, so a GPS heading that ends beyond it would run off the landscape page.
    for (const PdfWord& word : words) {
        if (word.text == QStringLiteral("0000")) sawEarly = true;
        if (word.text == QStringLiteral("GPS")) {
            EXPECT_LT(word.xMax, 841.89);
        }
    }
    EXPECT_TRUE(sawEarly);
    EXPECT_TRUE(PdfPageToPng(auditPdf(), 1, pdfFolder.filePath(QStringLiteral("audit.png"))));
    EXPECT_EQ(FolderHashes(), before);
}

// Bob and BOB differ only in case, and the audit keeps one of such a pair. Di comes after the
// unreadable Cy, which shows that the calculation carries on past a pilot it has to leave out.
TEST_F(AuditTest, TwinsAndUnreadablePilotsAreLeftOutAndNamed) {
    writeDays(QStringLiteral("Bob"), {Day(Serial(2024, 1, 10), {{dayFieldDutyTime, 50}})});
    writeDays(QStringLiteral("BOB"), {Day(Serial(2024, 1, 10), {{dayFieldDutyTime, 90}})});
    writeDays(QStringLiteral("Cy"), {Day(Serial(2024, 1, 10), {{dayFieldDate, 99999999}})});  // no calendar holds it
    writeDays(QStringLiteral("Di"), {Day(Serial(2024, 1, 10), {{dayFieldDutyTime, 70}})});
    PilotPeakTimes peaks;
    peaks.Calculate(GetPilotFilePaths(), Serial(2024, 1, 1), Serial(2024, 1, 31));
    ASSERT_EQ(peaks.RecordCount(), 2);
    EXPECT_EQ(peaks.LeftOut().size(), 2);
    // "BOB" comes first in table order; "Bob" is its twin.
    EXPECT_EQ(std::get<QString>(peaks.FieldValue(1, ptName)), QStringLiteral("BOB"));
    // Averages are numbered three lower than the fields. Only BOB and Di count, giving 8.0; with
    // Bob's 5.0 included it would be 7.0.
    EXPECT_DOUBLE_EQ(peaks.Average(ptPeakDutyDay - 3), (9.0 + 7.0) / 2);
    EXPECT_EQ(peaks.LeftOut(), (QStringList{QStringLiteral("Bob"), QStringLiteral("Cy")}));

    TarrowinORVAuditReport().DoPrint(Serial(2024, 1, 1), Serial(2024, 1, 31));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.endsWith(QStringLiteral("Bob\rCy")));
    EXPECT_TRUE(PdfText(auditPdf()).contains(QStringLiteral("Di")));
}

TEST_F(AuditTest, APageTooNarrowEvenInLandscapeGivesThePrintingMessage) {
    writeDays(QStringLiteral("Ann"), {Day(Serial(2024, 1, 10), {{dayFieldDutyTime, 50}})});
    // Replaces the fixture's responder for this test with one that chooses A6, whose long side is
    // only 148 mm. TearDown clears this one as well.
    SetPrintDialogResponder([this](QPrinter& printer, const PrintDialogOptions&, int&) {
        printer.setOutputFileName(auditPdf());
        printer.setPageSize(QPageSize(QPageSize::A6));
        return true;
    });
    TarrowinORVAuditReport().DoPrint(Serial(2024, 1, 1), Serial(2024, 1, 31));
    // Puts the shared printer back to A4 before the ASSERT below, which leaves the test when it
    // fails and would skip the reset.
    ProgramPrinter().setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("An error occured while attempting to print")));
    EXPECT_FALSE(QFile::exists(auditPdf()));
}
