// Texts wider than their boxes on a small layout: a figure takes the room up to
// the next rule or a smaller size, other texts are cut with "...", a heading
// wraps between words and cuts a word too wide for it, and trailing blanks are
// not measured. The layout check finds what the fitting is there to prevent.
#include "BoxTextFitting.h"
#include "PageLayoutCheck.h"
#include "ReportPagination.h"

#include <gtest/gtest.h>

namespace {

const QSizeF kPage(8000, 4000);

// One detail row: a rule at ruleX, then a right-aligned box [1000, 1300) for the
// value, and a left-aligned 600-wide name box at 1400.
ReportLayout RowLayout(int ruleX) {
    ReportLayout layout;
    layout.reportWidth = 7000;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 500;
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 300);
    detail.Add(MakeLine(QStringLiteral("linLeft"), ruleX, 0, 0, 300));
    detail.Add(MakeTextBox(QStringLiteral("txtValue"), 1000, 30, 300, 240, QStringLiteral("Value"), TextAlign::Right));
    detail.Add(MakeTextBox(QStringLiteral("txtName"), 1400, 30, 600, 240, QStringLiteral("Name")));
    return layout;
}

RecordSet Row(const QString& value, const QString& name) {
    RecordSet records;
    records.AppendField(QStringLiteral("Value"), FieldType::VarChar, 255);
    records.AppendField(QStringLiteral("Name"), FieldType::VarChar, 255);
    records.AddNew();
    records.SetValue(QStringLiteral("Value"), value);
    records.SetValue(QStringLiteral("Name"), name);
    records.Update();
    return records;
}

const DisplayItem& TextItem(const LaidOutReport& report, int index) {
    int seen = 0;
    for (const DisplayItem& item : report.pages[0].items)
        if (item.kind == DisplayItem::Kind::Text && seen++ == index) return item;
    static const DisplayItem none;
    ADD_FAILURE() << "no text " << index;
    return none;
}

}  // namespace

TEST(BoxTextFitting, AFigureTakesTheRoomToTheRuleOrASmallerSizeAndATextIsCut) {
    const ReportFont plain;
    const struct {
        int ruleX;
        const char* value;
        const char* name;
        bool smaller;  // the figure's font made smaller
        const char* shownName;
    } cases[] = {
        {500, "1234.5", "Short", false, "Short"},  // room to the rule at 500
        {900, "1234.5", "Short", true, "Short"},   // the rule at 900 leaves too little: smaller
        {500, "12.5", "A name far wider than its box", false, nullptr},
        {100, "10/01/2024", "Padded   ", false, "Padded"},  // trailing blanks dropped
    };
    for (const auto& c : cases) {
        const LaidOutReport report =
            LayOutReport(RowLayout(c.ruleX), Row(QString::fromLatin1(c.value), QString::fromLatin1(c.name)), kPage);
        const DisplayItem& value = TextItem(report, 0);
        const DisplayItem& name = TextItem(report, 1);
        EXPECT_EQ(value.text, QString::fromLatin1(c.value)) << c.value;  // a figure is never cut
        EXPECT_NEAR(DrawnTextRect(value).right(), 500 + 1300, 0.5) << c.value;
        EXPECT_GE(DrawnTextRect(value).left(), 500 + c.ruleX + kRuleClearance - 0.5) << c.value;
        EXPECT_EQ(value.font->size < plain.size, c.smaller) << c.value;
        if (c.shownName) {
            EXPECT_EQ(name.text, QString::fromLatin1(c.shownName));
        } else {
            EXPECT_TRUE(name.text.endsWith(QStringLiteral("..."))) << name.text.toStdString();
            EXPECT_LE(TextWidthTwips(plain, name.text), 600);
        }
        EXPECT_EQ(ReportLayoutFaults(report), QStringList()) << c.value;
    }
    // A stored name's trailing blanks do not push it off its right-aligned place.
    const LaidOutReport padded = LayOutReport(RowLayout(500), Row(QStringLiteral("Ab   "), QStringLiteral("x")), kPage);
    EXPECT_EQ(TextItem(padded, 0).text, QStringLiteral("Ab"));
    EXPECT_NEAR(DrawnTextRect(TextItem(padded, 0)).right(), 500 + 1300, 0.5);
}

TEST(BoxTextFitting, AHeadingTakesTheFreeRoomBesideItAndIsCutOnlyWhereThatRoomEnds) {
    // A row of headings: one left-aligned in [0, 1000), the one fitted right-aligned in
    // [1000, 1600) and too wide for it, one right-aligned in [1700, 3000).
    const ReportFont font;
    const QString heading = QStringLiteral("Cons Days");
    const struct {
        const char* before;
        const char* after;
        const char* shown;  // nullptr: cut with "..."
        bool keepsItsEdge;  // still ends at its box's right edge
    } cases[] = {
        {"A", "B", "Cons Days", true},                                    // free room on the left
        {"Wide head", "B", "Cons Days", false},                           // only on the right: moves there
        {"Wider heads", "A heading wider than its box", nullptr, false},  // none: cut where the room ends
    };
    auto drawn = [&](const BoxText& box) {
        const double width = TextWidthTwips(box.font, box.text);
        const double left = box.align == TextAlign::Right ? box.left + box.width - width : box.left;
        return std::pair{left, left + width};
    };
    for (const auto& c : cases) {
        std::vector<BoxText> row = {{QString::fromLatin1(c.before), font, TextAlign::Left, 0, 1000, 0, 240},
                                    {heading, font, TextAlign::Right, 1000, 600, 0, 240},
                                    {QString::fromLatin1(c.after), font, TextAlign::Right, 1700, 1300, 0, 240}};
        for (BoxText& box : row) box.heading = true;
        FitBoxTexts(row, {}, 5000);
        if (c.shown)
            EXPECT_EQ(row[1].text, QString::fromLatin1(c.shown));
        else
            EXPECT_TRUE(row[1].text.startsWith(QStringLiteral("Con")) && row[1].text.endsWith(QStringLiteral("...")))
                << row[1].text.toStdString();
        EXPECT_EQ(std::abs(drawn(row[1]).second - 1600) < 0.5, c.keepsItsEdge) << c.before;
        // A blank (less the twip of rounding) from the texts beside it.
        EXPECT_GE(drawn(row[1]).first - drawn(row[0]).second, WordGap(font) - 0.5) << c.before;
        EXPECT_GE(std::min(drawn(row[2]).first, row[2].left) - drawn(row[1]).second, WordGap(font) - 0.5) << c.after;
    }
}

TEST(BoxTextFitting, AHeadingWrapsBetweenWordsAndCutsAWordTooWideForIt) {
    const ReportFont font;
    const double width = TextWidthTwips(font, QStringLiteral("Check and"));
    EXPECT_EQ(WrapText(font, QStringLiteral("Check and training"), width),
              (QStringList{QStringLiteral("Check and"), QStringLiteral("training")}));
    const QStringList cut = WrapText(font, QStringLiteral("Check and trainingtraining"), width);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0], QStringLiteral("Check and"));
    EXPECT_TRUE(cut[1].startsWith(QStringLiteral("trainingt")) && cut[1].endsWith(QStringLiteral("...")))
        << cut[1].toStdString();
    EXPECT_LE(TextWidthTwips(font, cut[1]), width);
}

TEST(PageLayoutCheck, FindsTextOverTextTextPastItsBoxAndARuleThroughText) {
    auto text = [](double x, double width, const QString& caption) {
        DisplayItem item;
        item.rect = QRectF(x, 100, width, 240);
        item.text = caption;
        return item;
    };
    LaidOutPage page;
    page.items.push_back(text(0, 2000, QStringLiteral("First text")));
    page.items.push_back(text(300, 2000, QStringLiteral("Second")));                  // over the first
    page.items.push_back(text(5000, 100, QStringLiteral("Far wider than its box")));  // past its edge
    DisplayItem rule;
    rule.kind = DisplayItem::Kind::Line;
    rule.setLine(QLineF(5050, 0, 5050, 400));  // through the wide text
    page.items.push_back(rule);
    const QStringList faults = PageLayoutFaults(page, 1);
    EXPECT_EQ(faults.filter(QStringLiteral("prints over")).size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_EQ(faults.filter(QStringLiteral("passes the edge")).size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_EQ(faults.filter(QStringLiteral("crosses")).size(), 1) << faults.join(u'\n').toStdString();

    // Texts a point and a half apart read as one word: closer than a blank.
    LaidOutPage near;
    near.items.push_back(text(0, 1000, QStringLiteral("1.0")));
    near.items.push_back(text(TextWidthTwips(ReportFont{}, QStringLiteral("1.0")) + 30, 1000, QStringLiteral("YES")));
    EXPECT_EQ(PageLayoutFaults(near, 1).filter(QStringLiteral("prints over")).size(), 1);

    // A line of a growing box may pass its edge; texts side by side are no fault.
    page.items[1].rect.translate(2000, 0);
    page.items[2].grows = true;
    page.items.pop_back();
    EXPECT_EQ(PageLayoutFaults(page, 1), QStringList());
}
