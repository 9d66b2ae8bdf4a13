// The pilot list report: shaded group headings over the displayed summary items,
// headings drawn down over an empty title, the 13-column limit and its message,
// and each pilot's values as the report prints them.
#include "DateSerial.h"
#include "OrvDatabase.h"
#include "ReportFolderFixture.h"
#include "SummaryItemSetups.h"
#include "VbFormat.h"
#include "rptPilotSummary.h"

#include <gtest/gtest.h>

namespace {

// Two pilots give the list its contrast: Ann has times within the last week before the report
// date, 15 March 2024, and Bob has a day further back without any times.
class PilotSummaryReportTest : public ReportFolderTest {
protected:
    void SetUp() override {
        ReportFolderTest::SetUp();
        // Times are stored in tenths of an hour, so 85 prints as 8.5 and 32 as 3.2. The day, 10
        // March, is five days before the report date and so falls within the 7-day columns.
        writeDays(QStringLiteral("Ann"),
                  {Day(Serial(2024, 3, 10), {{dayFieldDutyTime, 85}, {dayFieldFlightTime, 32}})});
        writeConfig(QStringLiteral("Ann"),
                    [](PilotConfigRecord& record) { record.setLastEntryDate(Serial(2024, 3, 10)); });
        writeDays(QStringLiteral("Bob"), {Day(Serial(2024, 3, 1))});
        writeConfig(QStringLiteral("Bob"));
        open();
    }
    // Shows exactly these items, in this order.
    void display(const std::vector<std::pair<int32_t, int16_t>>& items) {
        // The first pass hides whatever is displayed at the start or was left by an earlier call,
        // so that the columns depend on the list alone. Positions count from 1, and items of type
        // 0 are left as they are.
        const SummaryItemSetups setups = db_.SummaryItemSetups();
        for (int16_t position = 1; position <= setups.Count(); ++position) {
            SummaryItemSetup item = setups.Item(OrvVariant(position));
            if (item.TheType() == 0 || !item.Display()) continue;
            item.setDisplay(false);
            item.Save();
        }
        // The second pass numbers the listed items from 1 in the order given, and that display
        // index decides the column. The first pair in the list becomes column 1.
        int16_t position = 1;
        for (const auto& [kind, index] : items) {
            SummaryItemSetup item = setups.ItemFromEnum(kind, index);
            item.setDisplay(true);
            item.setDisplayIndex(position++);
            item.Save();
        }
    }
    // Returns a reference into the report's own layout, so it is valid only as long as the report
    // is.
    ReportControl& header(rptPilotSummary& report, const QString& name) {
        return report.Layout().Section(QStringLiteral("PageHeader")).Control(name);
    }
};

}  // namespace

TEST_F(PilotSummaryReportTest, ItemsOfOneTypeShareAShadedHeadingAndAnotherTypeSplitsThem) {
    // Seven items make five groups: columns 1 and 2, column 3, columns 4 and 5, column 6, and
    // column 7. The third flight item is kept apart from the first two to show that grouping goes
    // by neighbours and not by type alone.
    display({{dbSummaryItemDutyCompletedTime, 1},
             {dbSummaryItemDutyCompletedTime, 2},
             {dbSummaryItemLastEntry, 1},
             {dbSummaryItemFlightCompletedTime, 1},
             {dbSummaryItemFlightCompletedTime, 2},
             {dbSummaryItemNightFlightTime, 1},
             {dbSummaryItemFlightCompletedTime, 3}});
    rptPilotSummary report;
    report.Load(Serial(2024, 3, 15));
    // Seven columns are below the limit of 13, so the report has to load without its message.
    EXPECT_TRUE(prompts.messages.empty());
    ReportControl& duty = header(report, QStringLiteral("lblHeader1"));
    EXPECT_EQ(duty.caption, QStringLiteral("Duty"));
    // The grey below would not show behind a transparent label, so both properties are needed for
    // the shading.
    EXPECT_TRUE(duty.opaque);
    EXPECT_EQ(duty.backColor, QColor(0xE0, 0xE0, 0xE0));
    // One heading over columns 1 and 2: its width reaches the right edge of column 2.
    EXPECT_EQ(duty.left + duty.width,
              header(report, QStringLiteral("lblHeader2")).left + header(report, QStringLiteral("lblHeader2")).width);
    // The label of column 1 has been widened over this column, so the label here must hold no text
    // or it would print on top of the shared heading.
    EXPECT_TRUE(header(report, QStringLiteral("lblHeader2")).caption.isEmpty());
    EXPECT_EQ(header(report, QStringLiteral("lblSubHeader1")).caption, QStringLiteral("7 Day"));
    EXPECT_EQ(header(report, QStringLiteral("lblSubHeader2")).caption, QStringLiteral("14 Day"));
    // An item without a title draws its heading down over the title row.
    const ReportControl& last = header(report, QStringLiteral("lblHeader3"));
    const ReportControl& lastTitle = header(report, QStringLiteral("lblSubHeader3"));
    EXPECT_EQ(last.caption, QStringLiteral("Last Entry"));
    // Both bottoms agree when the heading has grown over the empty title row, which leaves no
    // blank box beneath "Last Entry".
    EXPECT_EQ(last.top + last.height, lastTitle.top + lastTitle.height);
    // The same type after another starts a group of its own.
    EXPECT_EQ(header(report, QStringLiteral("lblHeader4")).caption, QStringLiteral("Flight"));
    EXPECT_EQ(header(report, QStringLiteral("lblHeader6")).caption, QStringLiteral("Night Flight"));
    EXPECT_EQ(header(report, QStringLiteral("lblHeader7")).caption, QStringLiteral("Flight"));
    EXPECT_EQ(header(report, QStringLiteral("lblHeader7")).width, header(report, QStringLiteral("lblHeader6")).width);
    // A heading over two columns is more than twice as wide as a single one, because it also
    // covers the gap between them.
    EXPECT_GT(header(report, QStringLiteral("lblHeader4")).width,
              2 * header(report, QStringLiteral("lblHeader7")).width);

    const RecordSet& records = report.Records();
    ASSERT_EQ(records.RecordCount(), 2);
    // Records count from 0 and the fields from 1, so value(0, 3) is the first pilot's third
    // column. The values are held as text, ready to print.
    auto value = [&](int record, int field) {
        return std::get<QString>(records.ValueAt(record, records.FindField(QStringLiteral("Field%1").arg(field))));
    };
    EXPECT_EQ(value(0, 1), QStringLiteral("8.5"));
    // Bob's day is 1 March, outside the seven days up to 15 March. Unlike the logbook, this list
    // prints a zero instead of leaving it blank.
    EXPECT_EQ(value(1, 1), QStringLiteral("0.0"));
    // The expected text is made with the program's own formatter, so the test does not depend on
    // one fixed form of the short date.
    EXPECT_EQ(value(0, 3), FormatDate(Serial(2024, 3, 10), QStringLiteral("short date")));
    EXPECT_EQ(value(0, 4), QStringLiteral("3.2"));

    report.Show(nullptr);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    for (const char* expected : {"PILOT SUMMARY", "Date as at:", "Friday, 15 March 2024", "Pilot Name", "Last Entry",
                                 "14 Day", "Ann", "Bob", "8.5", "Page: 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(IsLandscapeA4(PdfPageSize(pdfs[0]))) << PdfPageSize(pdfs[0]).toStdString();
    EXPECT_TRUE(PdfPageToPng(pdfs[0], 1, pdfFolder.filePath(QStringLiteral("pilot-list.png"))));
}

TEST_F(PilotSummaryReportTest, ThirteenItemsPrintWithTheMessageAndMoreAreCut) {
    std::vector<std::pair<int32_t, int16_t>> items = {{dbSummaryItemDutyCompletedTime, 1},
                                                      {dbSummaryItemDutyCompletedTime, 2},
                                                      {dbSummaryItemDutyRemainingTime, 1},
                                                      {dbSummaryItemDutyRemainingTime, 2},
                                                      {dbSummaryItemFlightCompletedTime, 1},
                                                      {dbSummaryItemFlightCompletedTime, 2},
                                                      {dbSummaryItemFlightCompletedTime, 3},
                                                      {dbSummaryItemFlightCompletedTime, 4},
                                                      {dbSummaryItemFlightRemainingTime, 1},
                                                      {dbSummaryItemFlightRemainingTime, 2},
                                                      {dbSummaryItemFlightRemainingTime, 3},
                                                      {dbSummaryItemFlightRemainingTime, 4},
                                                      {dbSummaryItemLastEntry, 1}};
    // The first round has exactly 13 items and the second 14. The message is expected in both, so
    // it already comes when the limit is reached.
    for (int extra : {0, 1}) {
        // The added item goes behind "Last Entry" and becomes the fourteenth, so it is the one to
        // be cut while column 13 stays the same.
        if (extra) items.push_back({dbSummaryItemNightFlightTime, 1});
        display(items);
        // Without this, the second round would also count the message of the first.
        prompts.messages.clear();
        rptPilotSummary report;
        report.Load(Serial(2024, 3, 15));
        ASSERT_EQ(prompts.messages.size(), 1u) << extra;
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("The report can only display the first 13 fields, any "
                                                           "additional fields will not be printed."));
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Tallowby"));
        EXPECT_EQ(header(report, QStringLiteral("lblHeader13")).caption, QStringLiteral("Last Entry"));
        // Ann is the first record and has a last entry date, so column 13 must have a value; a
        // heading alone would not show that the last column is filled.
        EXPECT_FALSE(
            std::get<QString>(report.Records().ValueAt(0, report.Records().FindField(QStringLiteral("Field13"))))
                .isEmpty());
    }
}
