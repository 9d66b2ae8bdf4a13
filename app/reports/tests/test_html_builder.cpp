// The HTML builder writes exactly its texts: a default table, resizing, column and
// row spans, escaping, lists, headings, links and the styles a child text takes;
// each misuse raises its numbered text and leaves the object as it was.
#include "HtmlElements.h"
#include "TestSupport.h"

#include <QStringList>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The exact text of a cell with nothing set: an empty body prints as a non-breaking space, and the
// two blanks before the closing bracket belong to it. The tests compare whole strings, so a
// changed blank or line end in the builder fails them.
const QString kDefaultCell = QStringLiteral("    <td bgcolor=\"White\"  >&nbsp;</td>\r\n");

// The cast gives the comparisons below a plain int, since Qt's own count may be a wider type.
int Count(const QString& text, const QString& part) { return static_cast<int>(text.count(part)); }

}  // namespace

TEST(HtmlBuilder, ANewTableIsOneDefaultCell) {
    // No size is set, so this also fixes the starting size at one row by one column.
    HTMLTable table;
    EXPECT_EQ(table.toString(),
              QStringLiteral("<table border=\"1\" cellpadding=\"1\" cellspacing=\"2\">\r\n  <tr>\r\n") + kDefaultCell +
                  QStringLiteral("  </tr>\r\n</table>\r\n"));
}

TEST(HtmlBuilder, ResizingKeepsTheCellsThatStay) {
    HTMLTable table;
    // The pointer is held across the resizing, so the later comparison proves that the same cell
    // object stayed, not just a cell with equal text.
    const std::shared_ptr<HTMLTableCell> first = table.Cell(1, 1);
    first->Body->Text = QStringLiteral("first");
    table.setColumns(25);
    table.setRows(3);
    EXPECT_EQ(table.Cell(1, 1), first);
    // 25 columns by 3 rows give 75 cells. One of them holds "first", which leaves 74 blanks.
    EXPECT_EQ(Count(table.toString(), QStringLiteral("<td")), 75);
    EXPECT_EQ(Count(table.toString(), QStringLiteral("&nbsp;")), 74);
    // Shrinking drops whole rows from the end: the 25 cells of row 1 stay.
    table.setRows(1);
    EXPECT_EQ(Count(table.toString(), QStringLiteral("<tr>")), 1);
    EXPECT_EQ(Count(table.toString(), QStringLiteral("<td")), 25);
}

TEST(HtmlBuilder, SpansSkipTheCellsTheyCover) {
    HTMLTable table;
    table.setColumns(5);
    table.setRows(4);
    // The cell covers columns 1 to 3 of row 1, so that row writes 5 - 2 = 3 cells.
    table.Cell(1, 1)->ColumnSpan = 3;
    // The cell covers column 2 of rows 2 to 4. Row 2 still writes its 5 cells, the spanning one
    // among them, while rows 3 and 4 write 4 each.
    table.Cell(2, 2)->RowSpan = 3;
    // A span of 1 covers nothing beyond the cell itself, so the counts below are the same as
    // without it.
    table.Cell(2, 4)->RowSpan = 1;
    // Splitting at each row's opening tag leaves the table's own tag as the first piece; mid(1)
    // drops it, so rows[0] is table row 1.
    const QStringList rows = table.toString().split(QStringLiteral("  <tr>\r\n")).mid(1);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(Count(rows[0], QStringLiteral("<td")), 3);
    EXPECT_EQ(Count(rows[0], QStringLiteral("colspan=\"3\"")), 1);
    EXPECT_EQ(Count(rows[1], QStringLiteral("<td")), 5);
    EXPECT_EQ(Count(rows[2], QStringLiteral("<td")), 4);
    EXPECT_EQ(Count(rows[3], QStringLiteral("<td")), 4);
    EXPECT_TRUE(rows[1].contains(QStringLiteral("    <td rowspan=\"3\" bgcolor=\"White\"  >&nbsp;</td>\r\n")));
}

TEST(HtmlBuilder, TextsAsWritten) {
    // Each case builds on a fresh text and is compared as a whole; the name in front tells which
    // case failed.
    struct Case {
        const char* what;
        std::function<void(HTMLText&)> build;
        QString expected;
    };
    // In the escaped case a tab becomes three non-breaking spaces and a plain one, and a line end
    // becomes a break tag.
    const Case cases[] = {
        {"escaped", [](HTMLText& t) { t.Text = QStringLiteral("a < b & \"c\"\tend\r\nnext"); },
         QStringLiteral("a &lt; b &amp; &quot;c&quot;&nbsp;&nbsp;&nbsp; end<br>next")},
        {"taken as HTML",
         [](HTMLText& t) {
             t.Text = QStringLiteral("<b>&</b>");
             // With this flag the text goes out as it is; without it the brackets and the
             // ampersand would be escaped.
             t.TextIsHTML = true;
         },
         QStringLiteral("<b>&</b>")},
        {"unordered list",
         [](HTMLText& t) {
             t.Text = QStringLiteral("one\r\ntwo");
             // Type 1 gives a bulleted list. Each line of the text becomes an item, with a line
             // end between items and none after the last.
             t.ListType = 1;
         },
         QStringLiteral("<ul><li>one</li>\r\n<li>two</li></ul>")},
        {"ordered list",
         [](HTMLText& t) {
             t.Text = QStringLiteral("one");
             // Type 5 gives the numbered list.
             t.ListType = 5;
         },
         QStringLiteral("<ol><li>one</li></ol>")},
        {"empty", [](HTMLText&) {}, QStringLiteral("&nbsp;")},
        {"centred heading", [](HTMLText& t) { t.AppendHeading(QStringLiteral("Head"), 0, 3); },
         QStringLiteral("<H1 align=\"center\">Head</H1>\r\n")},
        {"plain heading", [](HTMLText& t) { t.AppendHeading(QStringLiteral("x<"), 5, 0); },
         QStringLiteral("<H6 >x<</H6>\r\n")},
        {"breaks and rules",
         [](HTMLText& t) {
             t.Text = QStringLiteral("t");
             // Appended parts follow the object's own text in the order of the calls.
             t.AppendLineBreak();
             t.AppendHorizontalLine();
         },
         QStringLiteral("t<BR>\r\n<hr>\r\n")},
        {"link in a new window",
         [](HTMLText& t) {
             t.Text = QStringLiteral("go");
             // Backslashes turn into slashes and every blank into %20, the leading and trailing
             // ones too: the address is not trimmed when written.
             t.HyperLink = QStringLiteral(" C:\\My Files\\a b.htm ");
             t.setHyperLinkInNewWindow(true);
         },
         QStringLiteral("<a href=\"%20C:/My%20Files/a%20b.htm%20\" target=\"_blank\">go</a>")},
        {"blank link",
         [](HTMLText& t) {
             t.Text = QStringLiteral("go");
             // An address of blanks alone counts as no link, so the text comes out without an
             // anchor tag.
             t.HyperLink = QStringLiteral("  ");
         },
         QStringLiteral("go")},
        {"bold italic paragraph",
         [](HTMLText& t) {
             t.Text = QStringLiteral("b");
             t.Style->Font().setBold(true);
             t.Style->Font().setItalic(true);
             // Alignment 2 is right. It wraps the text in a paragraph, outside the bold and italic
             // tags.
             t.Style->Alignment = 2;
         },
         QStringLiteral("\r\n<p align=\"right\"><B><I>b</I></B></p>\r\n")},
        {"font attributes",
         [](HTMLText& t) {
             t.Text = QStringLiteral("f");
             t.Style->Font().setName(QStringLiteral("Arial"));
             // The point size is turned into HTML's scale of 1 to 7: 12.5 comes out as 3.
             t.Style->Font().setSize(12.5);
             t.Style->setForeColor(113);
         },
         QStringLiteral("<font face=\"Arial\" size=\"3\" color=\"Red\">f</font>")},
        {"hidden with a cursor and a script",
         [](HTMLText& t) {
             t.Text = QStringLiteral("s");
             t.Style->Displayed = false;
             t.Style->Cursor = 3;
             // The script text goes into the tag unescaped, quotes included.
             t.JavaScript = QStringLiteral("onclick=\"x()\"");
             t.Name = QStringLiteral("n1");
         },
         QStringLiteral("<SPAN onclick=\"x()\"  style=\"display:none cursor: hand\" ID=\"n1\">s</SPAN>")},
        {"shown without a cursor",
         [](HTMLText& t) {
             t.Text = QStringLiteral("s");
             // Displayed is left at its default here, so no display property is written.
             t.Style->Cursor = 13;
         },
         QStringLiteral("<SPAN   style=\" cursor: text\">s</SPAN>")},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that no style or appended part carries over to the next.
        HTMLText text;
        c.build(text);
        EXPECT_EQ(text.toString(), c.expected) << c.what;
    }
}

TEST(HtmlBuilder, AChildTakesTheFontAndColoursButNotBoldOrAlignment) {
    HTMLText parent;
    parent.Style->Font().setName(QStringLiteral("Arial"));
    parent.Style->Font().setSize(18);
    parent.Style->Font().setBold(true);
    parent.Style->Alignment = 3;
    parent.Style->BackColor = 2;
    // The child gets its style when it is appended. Its output has the font's name and size (18
    // points gives 5) but no bold or paragraph tag.
    const std::shared_ptr<HTMLText> child = parent.AppendText(QStringLiteral("c"));
    EXPECT_EQ(child->toString(), QStringLiteral("<font face=\"Arial\" size=\"5\">c</font>"));
    EXPECT_EQ(child->Style->BackColor, 2);
    // The parent has no text colour yet, and the child keeps it unset rather than taking some
    // default.
    EXPECT_FALSE(child->Style->ForeColorSet());
    // Set after the first child was made; the next child picks it up.
    parent.Style->setForeColor(9);
    EXPECT_TRUE(parent.AppendText(QStringLiteral("d"))->toString().contains(QStringLiteral("color=\"Blue\"")));

    // A table's cells take its style as it was when they were made.
    const std::shared_ptr<HTMLTable> table = parent.AppendTable();
    // The colour comes down two steps, from the parent to the table and from the table to its
    // first cell.
    EXPECT_EQ(table->Cell(1, 1)->Body->Style->BackColor, 2);
    table->Style->BackColor = 0;
    table->setColumns(2);
    EXPECT_TRUE(
        table->toString().contains(QStringLiteral("    <td bgcolor=  >")));  // no colour: nothing after the attribute
    EXPECT_EQ(HTMLColorName(140), QString());
    // Sizes 9 and 36 land on the two ends of the HTML scale.
    EXPECT_EQ(HTMLFontSize(9), 1);
    EXPECT_EQ(HTMLFontSize(36), 7);
}

TEST(HtmlBuilder, MisuseRaisesItsTextAndChangesNothing) {
    HTMLTable table;
    table.setColumns(3);
    table.setRows(2);
    // Taken after the resizing, so it is the valid state that each failed call below must leave
    // untouched.
    const QString before = table.toString();
    EXPECT_ORV_ERROR(table.setRows(0), 1, "Invalid new row size: 0");
    EXPECT_ORV_ERROR(table.setColumns(-1), 1, "Invalid new column size: -1");
    // Rows and columns count from 1, so in a table of 2 rows by 3 columns, row 3 and column 4 are
    // the first ones outside.
    EXPECT_ORV_ERROR(table.Cell(3, 1), 1, "Invalid row: 3, totals rows: 2");
    EXPECT_ORV_ERROR(table.setCell(1, 4, std::make_shared<HTMLTableCell>()), 1, "Invalid column: 4, totals columns: 3");
    EXPECT_EQ(table.toString(), before);
    HTMLSize size;
    size.setValue(40);
    // Set before the failing call, so the checks after it show that both the 40 and the percent
    // flag survive.
    size.IsPercentage = true;
    EXPECT_ORV_ERROR(size.setValue(-5), 1, "Invalid size: -5");
    EXPECT_EQ(size.toString(), QStringLiteral("\"40%\""));
    // The argument leaves off the quotes that an attribute value needs.
    EXPECT_EQ(size.toString(true), QStringLiteral("40%"));
}
