// The paginator on small layouts, checked on the laid-out pages and on the PDF
// written from them: page numbers, the page header on every page, growing text
// with its rules, a report without records and one wider than the paper.
#include "PdfTools.h"
#include "ReportPagination.h"
#include "ReportPreview.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A page 8,000 wide and 6,000 high with 500 margins: 300 for the page header and
// 400 for the footer leave room for 12 details of 300.
const QSizeF kSmallPage(8000, 6000);

// The width of 7000 is exactly what two margins of 500 leave of the 8000 wide page. Sections have
// texts of their own, so a test can tell from a page's texts which of them were printed there.
ReportLayout SmallLayout() {
    ReportLayout layout;
    layout.reportWidth = 7000;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 500;
    layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 600)
        .Add(MakeLabel(QStringLiteral("lblTitle"), 0, 0, 7000, 400, QStringLiteral("TITLE"), TextAlign::Center));
    layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 300)
        .Add(MakeLabel(QStringLiteral("lblHead"), 0, 0, 2000, 300, QStringLiteral("HEADING")));
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 300);
    detail.Add(MakeTextBox(QStringLiteral("txtName"), 100, 0, 2000, 300, QStringLiteral("Name")));
    // Add returns the control as stored in the section, so the number format set on its result
    // reaches the printed box.
    detail.Add(MakeTextBox(QStringLiteral("txtHours"), 2200, 0, 1000, 300, QStringLiteral("Hours"), TextAlign::Right))
        .numberFormat = QStringLiteral("0.0");
    // %p becomes the page's number and %P the number of pages. Page 1 must show the total too,
    // although it is known only after the last page is laid out.
    layout.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 400)
        .Add(MakeLabel(QStringLiteral("lblPage"), 0, 100, 3000, 300, QStringLiteral("Page: %p of %P")));
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 300)
        .Add(MakeLabel(QStringLiteral("lblEnd"), 0, 0, 3000, 300, QStringLiteral("END OF REPORT")));
    return layout;
}

// Record i gets the number i after its name and i * 1.5 hours, so record 1 prints 1.5 and record
// 10 prints 15.0. A count of 0 gives a set with its fields but no records.
RecordSet Rows(int count, const QString& name = QStringLiteral("Row")) {
    RecordSet records;
    records.AppendField(QStringLiteral("Name"), FieldType::VarChar, 255);
    records.AppendField(QStringLiteral("Hours"), FieldType::Double);
    for (int i = 1; i <= count; ++i) {
        records.AddNew();
        records.SetValue(QStringLiteral("Name"), name + u' ' + QString::number(i));
        records.SetValue(QStringLiteral("Hours"), i * 1.5);
        records.Update();
    }
    return records;
}

}  // namespace

TEST(ReportPagination, NumbersPagesAndRepeatsThePageHeader) {
    // Page 1 holds 10 details under the report header, pages 2 and 3 the rest and the footer.
    const LaidOutReport report = LayOutReport(SmallLayout(), Rows(30), kSmallPage);
    ASSERT_EQ(report.PageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        // PageTexts counts pages from 0, whereas the printed numbers and PdfText below count from
        // 1.
        const QStringList texts = report.PageTexts(page);
        // Counting, rather than looking for the text, also catches a header printed twice on one
        // page.
        EXPECT_EQ(texts.count(QStringLiteral("HEADING")), 1) << page;
        EXPECT_TRUE(texts.contains(QStringLiteral("Page: %1 of 3").arg(page + 1))) << page;
        // Both sides are booleans: the title has to be on the first page and has to be missing
        // from the other two.
        EXPECT_EQ(texts.contains(QStringLiteral("TITLE")), page == 0) << page;
    }
    EXPECT_TRUE(report.PageTexts(2).contains(QStringLiteral("END OF REPORT")));
    EXPECT_TRUE(report.PageTexts(0).contains(QStringLiteral("15.0")));  // Hours through "0.0"

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
    WriteReportPdf(report, pdf);
    EXPECT_EQ(PdfPageCount(pdf), 3);
    EXPECT_TRUE(PdfText(pdf, 2).contains(QStringLiteral("Page: 2 of 3")));
    EXPECT_TRUE(PdfText(pdf, 3).contains(QStringLiteral("HEADING")));
    // The right-aligned hours end at the box's right edge: 500 + 2200 + 1000 twips.
    bool found = false;
    // PDF positions are in points of 20 twips, so the edge at 3700 twips is expected at 185
    // points, give or take one.
    for (const PdfWord& word : PdfWords(pdf)) {
        if (word.text != QStringLiteral("1.5")) continue;
        found = true;
        EXPECT_NEAR(word.xMax, 3700 / 20.0, 1.0);
    }
    // If no word matched, the loop would have compared nothing and the test would still pass.
    EXPECT_TRUE(found);
}

TEST(ReportPagination, GrowingTextWrapsAndStretchesTheRulesOfItsSection) {
    ReportLayout layout = SmallLayout();
    ReportSection& detail = layout.Section(QStringLiteral("Detail"));
    detail.Control(QStringLiteral("txtName")).canGrow = true;
    detail.Add(MakeLine(QStringLiteral("linLeft"), 50, 0, 0, 300));     // a column rule
    detail.Add(MakeLine(QStringLiteral("linUnder"), 0, 290, 7000, 0));  // the rule under the line
    const LaidOutReport report = LayOutReport(
        layout, Rows(1, QStringLiteral("a long name that needs several lines in a narrow box of two thousand twips")),
        kSmallPage);
    std::vector<const DisplayItem*> nameLines;
    const DisplayItem* columnRule = nullptr;
    const DisplayItem* underRule = nullptr;
    // Items are recognised by position, with the left margin of 500 added: the name box at 100
    // gives 600 and the column rule at 50 gives 550. The rule under the line is the level one 7000
    // long. The pointers lead into the report, which has to outlive them unchanged.
    for (const DisplayItem& item : report.pages[0].items) {
        if (item.kind == DisplayItem::Kind::Text && item.rect.left() == 600) nameLines.push_back(&item);
        if (item.kind == DisplayItem::Kind::Line && item.Line().x1() == 550) columnRule = &item;
        if (item.kind == DisplayItem::Kind::Line && item.Line().dy() == 0 && item.Line().dx() == 7000)
            underRule = &item;
    }
    // Three lines prove that the text wrapped, and the list must not be empty for back() below.
    // The rules are asserted before they are dereferenced.
    ASSERT_GE(nameLines.size(), 3u);
    ASSERT_TRUE(columnRule && underRule);
    const double textBottom = nameLines.back()->rect.bottom();
    for (const DisplayItem* line : nameLines) EXPECT_LE(TextWidthTwips(*line->font, line->text), 2000.0);
    EXPECT_GE(columnRule->Line().y2(), textBottom);                        // the column rule reaches the last line
    // Measured from the section's top, a text grown from 300 to 900 adds 600: the rule under it
    // moves from 290 to 890, 10 above the text's bottom, while the column rule keeps its top and
    // ends at 900 instead of 300.
    EXPECT_NEAR(underRule->Line().y1(), textBottom - 10, 1);               // the rule under it moved down with the text
    EXPECT_NEAR(columnRule->Line().y2(), underRule->Line().y1() + 10, 1);  // both moved by the same growth
}

// With no details to place, the one page still gets its page header and a total of 1.
TEST(ReportPagination, AReportWithoutRecordsPrintsItsHeadersAndFooters) {
    const LaidOutReport report = LayOutReport(SmallLayout(), Rows(0), kSmallPage);
    ASSERT_EQ(report.PageCount(), 1);
    const QStringList texts = report.PageTexts(0);
    for (const char* text : {"TITLE", "HEADING", "Page: 1 of 1", "END OF REPORT"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
}

// 7100 plus two margins of 500 makes 8100, over the page's 8000, while the 7000 of the other tests
// just fits. The error comes from the layout step itself, so no pages are returned.
TEST(ReportPagination, AReportWiderThanThePaperIsRefusedNotCut) {
    ReportLayout layout = SmallLayout();
    layout.reportWidth = 7100;
    const OrvError error = RaisedBy([&] { LayOutReport(layout, Rows(1), kSmallPage); });
    EXPECT_EQ(error.number(), kReportTooWideError);
    EXPECT_EQ(error.description(), QStringLiteral("Report width is larger than the paper width"));
}

// The dots count towards the 768 twips, so the text is cut far enough to leave room for them. A
// text that already fits comes back unchanged, without dots.
TEST(ReportPagination, FitsACutTextWithAnAsciiEllipsisInsideItsWidth) {
    const ReportFont font;
    const QString cut = FitTextToWidthTwips(font, QStringLiteral("Somebody With A Very Long Name Indeed"), 768);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_LE(TextWidthTwips(font, cut), 768.0);
    EXPECT_EQ(FitTextToWidthTwips(font, QStringLiteral("Short"), 768), QStringLiteral("Short"));
}
