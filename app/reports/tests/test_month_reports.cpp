// The month tally and the duty and flight totals as previewed: their month
// columns and rules for one to twelve months, the figures of each kind, empty
// months, and the Yallorin summary that lists every pilot.
#include "ReportFolderFixture.h"
#include "rptNoruDutyAndFlightTotals.h"
#include "rptNoruMonthTally.h"
#include "rptYallorinPilotsExperienceSummary.h"

#include <gtest/gtest.h>

namespace {

// The index counts months from 1: index 1 with year 2024 prints as "January 2024".
Month MonthOf(int year, int index) {
    Month month;
    month.setIndex(static_cast<int16_t>(index));
    month.setYear(static_cast<int16_t>(year));
    return month;
}

// Both figures are in tenths of an hour, so 125 is 12.5 hours of duty. A date without flying can
// leave the second one out.
DayRecord Hours(double date, int32_t dutyTenths, int32_t flightTenths = 0) {
    return Day(date, {{dayFieldDutyTime, dutyTenths}, {dayFieldFlightTime, flightTenths}});
}

class MonthReportsTest : public ReportFolderTest {
protected:
    // Ann's duty is 12.5 + 12.0 + 13.0 = 37.5 hours in January, none in February, 8.5 + 10.0 =
    // 18.5 in March and 0.1 + 0.2 = 0.3 in April; her January flying is 1.2 + 0.3 = 1.5. Zed's one
    // day lies in 2020, so each month of 2024 is empty for him. The folder is opened last, when
    // all the files are there.
    void writeFleet() {
        writeDays(QStringLiteral("Ann"),
                  {Hours(Serial(2024, 1, 3), 125, 12), Hours(Serial(2024, 1, 4), 120, 3),
                   Hours(Serial(2024, 1, 5), 130), Hours(Serial(2024, 3, 1), 85), Hours(Serial(2024, 3, 2), 100),
                   Hours(Serial(2024, 4, 1), 1), Hours(Serial(2024, 4, 2), 2)});
        writeConfig(QStringLiteral("Ann"));
        writeDays(QStringLiteral("Zed"), {Day(Serial(2020, 1, 1))});
        writeConfig(QStringLiteral("Zed"));
        open();
    }
    // The text of a field of the record of a pilot.
    static QString Value(const RecordSet& records, int record, const QString& field) {
        // The field must hold a text: std::get throws on a null. A field that may be null is
        // therefore tested with IsNull, as Tally5 is below.
        return std::get<QString>(records.ValueAt(record, records.FindField(field)));
    }
};

}  // namespace

TEST_F(MonthReportsTest, TallyKindsCountLongDutiesAndSumDutyHoursAsFloats) {
    writeFleet();
    rptNoruMonthTally nights;
    // Kind 0 counts the days with more than 12 hours of duty. In January 12.5 and 13.0 count,
    // which gives 2.
    nights.Load(0, MonthOf(2024, 1), MonthOf(2024, 4));
    const RecordSet& counted = nights.Records();
    ASSERT_EQ(counted.RecordCount(), 2);
    EXPECT_EQ(Value(counted, 0, QStringLiteral("Tally1")), QStringLiteral("2"));  // 12.0 exactly does not count
    EXPECT_EQ(Value(counted, 0, QStringLiteral("Tally2")), QStringLiteral("0"));
    EXPECT_EQ(Value(counted, 1, QStringLiteral("Tally1")), QStringLiteral("0"));
    // The range has four months, so the fifth month's field stays null, unlike an empty month
    // inside the range, which gives "0".
    EXPECT_TRUE(IsNull(counted.ValueAt(0, counted.FindField(QStringLiteral("Tally5")))));

    rptNoruMonthTally extensions;
    // Kind 1 adds up the duty hours of all days, long or not: March gives 8.5 + 10.0.
    extensions.Load(1, MonthOf(2024, 1), MonthOf(2024, 4));
    const RecordSet& summed = extensions.Records();
    EXPECT_EQ(Value(summed, 0, QStringLiteral("Tally3")), QStringLiteral("18.5"));
    // In double precision 0.1 + 0.2 comes to slightly more than 0.3, so a sum kept in doubles
    // could print a long tail of digits.
    EXPECT_EQ(Value(summed, 0, QStringLiteral("Tally4")), QStringLiteral("0.3"));  // the float's own text
    EXPECT_EQ(Value(summed, 0, QStringLiteral("Tally2")), QStringLiteral("0"));

    // Showing the report adds a PDF to the fixture's list, and the printed text is then read from
    // it.
    extensions.Show(nullptr);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    for (const char* expected :
         {"DUTY EXTENSIONS", "Month Range:", "January 2024 to April 2024", "Jan (24)", "Feb", "Page: 1 of 1", "18.5"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(IsLandscapeA4(PdfPageSize(pdfs[0]))) << PdfPageSize(pdfs[0]).toStdString();
    EXPECT_TRUE(PdfPageToPng(pdfs[0], 1, pdfFolder.filePath(QStringLiteral("tally.png"))));
}

TEST_F(MonthReportsTest, MonthColumnsRulesAndBracketedYears) {
    writeFleet();
    // For each range: how many month columns show, where the heading rule ends, and the captions,
    // which are left empty where they are not checked. Both ends of the range count, so November
    // 2023 to February 2024 makes 4 months. The rule's end does not grow by one fixed width per
    // month: two months more take it from 3090 to 5216, the next one adds 1049.
    const struct {
        Month start, end;
        int shown;
        int ruleEnd;
        QStringList headings;
    } cases[] = {
        {MonthOf(2024, 3), MonthOf(2024, 3), 1, 3090, {QStringLiteral("Mar (24)")}},
        {MonthOf(2023, 11),
         MonthOf(2024, 2),
         4,
         6265,
         {QStringLiteral("Nov (23)"), QStringLiteral("Dec"), QStringLiteral("Jan (24)"), QStringLiteral("Feb")}},
        {MonthOf(2024, 1), MonthOf(2024, 3), 3, 5216, {}},
        {MonthOf(2023, 7), MonthOf(2024, 6), 12, 14826, {}},
    };
    for (const auto& c : cases) {
        rptNoruMonthTally tally;
        tally.Load(0, c.start, c.end);
        rptNoruDutyAndFlightTotals totals;
        totals.Load(c.start, c.end);
        // Both reports use the same control names for their month columns, so one set of checks
        // serves for the two.
        for (ReportLayout* layout : {&tally.Layout(), &totals.Layout()}) {
            ReportSection& page = layout->Section(QStringLiteral("pageheader"));
            EXPECT_EQ(page.Control(QStringLiteral("lnHeader1")).left + page.Control(QStringLiteral("lnHeader1")).width,
                      c.ruleEnd);
            // The rule under each row must be as wide as the one in the heading, or the table's
            // right edge would be ragged.
            EXPECT_EQ(layout->Section(QStringLiteral("detail")).Control(QStringLiteral("lnDetail1")).width,
                      page.Control(QStringLiteral("lnHeader1")).width);
            for (int i = 1; i <= 12; ++i) {
                // Columns past the range are hidden, not removed: their controls can still be
                // found by name.
                EXPECT_EQ(page.Control(QStringLiteral("lblMonth%1").arg(i)).visible, i <= c.shown) << i;
                EXPECT_EQ(page.Control(QStringLiteral("lnMajor%1").arg(i)).visible, i <= c.shown) << i;
            }
            // The year stands in brackets at the first month and again at January, where it
            // changes; the other months go without.
            for (int i = 0; i < c.headings.size(); ++i)
                EXPECT_EQ(page.Control(QStringLiteral("lblMonth%1").arg(i + 1)).caption, c.headings[i]);
        }
        // The totals report splits each month into duty and flight. These sub-headings and inner
        // rules must hide together with their month.
        ReportSection& page = totals.Layout().Section(QStringLiteral("pageheader"));
        for (int i = 1; i <= 12; ++i) {
            EXPECT_EQ(page.Control(QStringLiteral("lblMonth%1Duty").arg(i)).visible, i <= c.shown);
            EXPECT_EQ(page.Control(QStringLiteral("lnMinor%1").arg(i)).visible, i <= c.shown);
            EXPECT_EQ(totals.Layout()
                          .Section(QStringLiteral("detail"))
                          .Control(QStringLiteral("lnDetailMinor%1").arg(i))
                          .visible,
                      i <= c.shown);
        }
    }
    rptNoruMonthTally one;
    one.Load(0, MonthOf(2024, 3), MonthOf(2024, 3));
    // With the right edge at 3090, as in the first case above, a width of 2977 puts the rule's
    // left end at 113.
    EXPECT_EQ(one.Layout().Section(QStringLiteral("pageheader")).Control(QStringLiteral("lnHeader1")).width, 2977);
}

TEST_F(MonthReportsTest, TotalsShowDutyAndFlightWithOneDecimalAndZeroForAnEmptyMonth) {
    writeFleet();
    rptNoruDutyAndFlightTotals totals;
    totals.Load(MonthOf(2024, 1), MonthOf(2024, 2));
    const RecordSet& records = totals.Records();
    // January's flying is 1.2 + 0.3 and its duty 12.5 + 12.0 + 13.0.
    EXPECT_EQ(Value(records, 0, QStringLiteral("Flight1")), QStringLiteral("1.5"));
    EXPECT_EQ(Value(records, 0, QStringLiteral("Duty1")), QStringLiteral("37.5"));
    // An empty month prints "0.0" here, where the month tally gives "0".
    EXPECT_EQ(Value(records, 0, QStringLiteral("Duty2")), QStringLiteral("0.0"));
    EXPECT_EQ(Value(records, 0, QStringLiteral("Flight2")), QStringLiteral("0.0"));
    totals.Show(nullptr);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    for (const char* expected : {"TOTAL STRATAVANE", "Duty", "Flight", "Zed", "0.0", "37.5"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    // March has data but lies outside the range, so its hidden heading must not reach the page.
    EXPECT_FALSE(text.contains(QStringLiteral("Mar")));
}

TEST_F(MonthReportsTest, ARecordOnTheFirstDayOfTheStartMonthCountsInTheTallyAndTheTotals) {
    // The records stand on both sides of the range's start. If 30 April slipped in, the tally
    // would be 2, the duty 29.0 and the flying 5.5; if 1 May were lost, they would be 0, 2.0 and
    // 0.0.
    writeDays(QStringLiteral("Bea"),
              {Hours(Serial(2024, 4, 30), 140, 30), Hours(Serial(2024, 5, 1), 130, 25), Hours(Serial(2024, 5, 2), 20)});
    writeConfig(QStringLiteral("Bea"));
    open();
    rptNoruMonthTally longDays;
    longDays.Load(0, MonthOf(2024, 5), MonthOf(2024, 6));
    EXPECT_EQ(Value(longDays.Records(), 0, QStringLiteral("Tally1")), QStringLiteral("1"));
    rptNoruMonthTally dutyHours;
    dutyHours.Load(1, MonthOf(2024, 5), MonthOf(2024, 6));
    // 13.0 + 2.0 hours. A whole sum prints without decimals in the tally, while the totals below
    // give "15.0".
    EXPECT_EQ(Value(dutyHours.Records(), 0, QStringLiteral("Tally1")), QStringLiteral("15"));
    rptNoruDutyAndFlightTotals totals;
    totals.Load(MonthOf(2024, 5), MonthOf(2024, 6));
    EXPECT_EQ(Value(totals.Records(), 0, QStringLiteral("Duty1")), QStringLiteral("15.0"));
    EXPECT_EQ(Value(totals.Records(), 0, QStringLiteral("Flight1")), QStringLiteral("2.5"));
    totals.Show(nullptr);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(PdfText(pdfs[0]).contains(QStringLiteral("15.0")));
}

TEST_F(MonthReportsTest, YallorinListsEveryPilotSortedWithTheirHours) {
    writeFleet();
    rptYallorinPilotsExperienceSummary summary;
    // The end date leaves out April. Ann's duty is then 37.5 + 18.5 = 56.0; with April it would be
    // 56.3.
    ASSERT_TRUE(summary.Load(Serial(2024, 1, 1), Serial(2024, 3, 31)));
    summary.Show(nullptr);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    for (const char* expected :
         {"YALLORIN", "PILOTS' EXPERIENCE SUMMARY", "Date range:", "Ann", "56.0", "1.5", "Zed", "0.0"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    // The places of the names in the page's text show the order of the rows.
    EXPECT_LT(text.indexOf(QStringLiteral("Ann")), text.indexOf(QStringLiteral("Zed")));
}
