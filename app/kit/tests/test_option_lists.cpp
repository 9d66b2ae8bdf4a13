/*
 * Checks the shared option lists and the window routines that show them, along with routines that
 * size and format text. A list pairs ids with descriptions at positions counted from 1; the tests
 * read it back as "id description" strings, so a changed id, text or order shows as a difference.
 * The lists of the parameterised test are handed out as one shared object, while the CAO schemes
 * come as a fresh copy that a caller may change. Filling a combo or a menu keeps the list's order,
 * so a position in the window leads back to an id.
 */
#include "OptionLists.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {

// Description is looked up by id, not by position; the two differ wherever a list is not numbered
// from 1, as with "0 Pilot" at position 1.
QStringList pairsOf(const EnumMatrix& list) {
    QStringList pairs;
    for (int16_t i = 1; i <= list.Count(); ++i)
        pairs << QString::number(list.Item(i)) + u' ' + list.Description(list.Item(i));
    return pairs;
}

struct ListCase {
    const char* name;
    // A function and not the list itself, so that the test can call it twice and compare the
    // addresses it gets.
    const EnumMatrix& (*list)();
    QStringList pairs;
};
// gtest prints a parameter through this overload; without it a failing case would show as raw
// bytes.
inline void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class SharedListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(SharedListTest, HoldsItsPairsInDisplayOrderAndIsBuiltOnce) {
    const ListCase& c = GetParam();
    const EnumMatrix& first = c.list();
    EXPECT_EQ(pairsOf(first), c.pairs);
    EXPECT_EQ(&first, &c.list());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SharedListTest,
    ::testing::Values(
        ListCase{"DutyCalculationMethod",
                 &DutyCalculationMethodList,
                 {"1 Sum of Duty", "2 Sum of Duty + 50% of the rest period", "3 Sum of Duty + rest period"}},
        ListCase{"CurrencyChecksColumn", &CurrencyChecksColumnList, {"0 Pilot", "1 Currency Check", "2 Due Date"}},
        ListCase{"PilotReport",
                 &PilotReportList,
                 {"1 Logbook", "2 Summary of Experience", "3 Summary of Experience (Date Range)"}},
        ListCase{"AllPilotsReport", &AllPilotsReportList, {}},
        ListCase{"EngineType", &EngineTypeList, {"0 Piston Engine", "1 Turbine Engine"}},
        ListCase{"EngineConfiguration", &EngineConfigurationList, {"0 Single Engine", "1 Multi Engine"}}),
    [](const ::testing::TestParamInfo<ListCase>& testCase) { return std::string(testCase.param.name); });

TEST(OptionLists, TheCaoSchemesComeAsANewListInDisplayOrderOnEveryCall) {
    EnumMatrix first = CaoSetupList();
    EXPECT_EQ(pairsOf(first), QStringList({"0 CAO 48 Standard", "3 CAO 48 Dispensation Part III",
                                           "2 CAO 48 Dispensation Part IV", "1 CAO 48 Dispensation Part V"}));
    // The fifth pair goes into this copy alone: a new call must still give four.
    first.Add(9, QStringLiteral("changed by its caller"));
    EXPECT_EQ(CaoSetupList().Count(), 4);
    // A window maps a combo position back to the scheme and the scheme to its position.
    EXPECT_EQ(first.Item(1 + 1), 3);
    // The display order is 0, 3, 2, 1. Combo position 1 is list position 2, which is scheme 3;
    // scheme 1 stands at list position 4, which is combo position 3.
    EXPECT_EQ(first.Ordinal(1) - 1, 3);
}

TEST(OptionLists, MonthNamesRunFromJanuaryToDecemberAndAreShared) {
    const QStringList& names = MonthNames();
    ASSERT_EQ(names.size(), 12);
    EXPECT_EQ(names.front(), QStringLiteral("January"));
    // The names are indexed from 0, so the ninth month stands at 8.
    EXPECT_EQ(names[8], QStringLiteral("September"));
    EXPECT_EQ(names.back(), QStringLiteral("December"));
    EXPECT_EQ(&names, &MonthNames());
}

TEST(WindowRoutines, AComboFilledFromAListShowsItsDescriptionsWithTheFirstSelected) {
    QComboBox combo;
    combo.addItem(QStringLiteral("left over"));
    FillComboFromList(EngineTypeList(), &combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Piston Engine"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Turbine Engine"));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(WindowRoutines, AMenuArrayGetsOneVisibleElementPerPairInListOrder) {
    QMenu reports;
    QAction* designed = reports.addAction(QStringLiteral("(report)"));
    designed->setVisible(false);
    QAction* following = reports.addAction(QStringLiteral("Exit"));

    // The designed element is reused for the first pair; the other two are put behind it, before
    // Exit.
    const QList<QAction*> elements = FillMenuFromList(designed, PilotReportList());

    ASSERT_EQ(elements.size(), 3);
    EXPECT_EQ(elements[0], designed);
    const QList<QAction*> inMenu = reports.actions();
    ASSERT_EQ(inMenu.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inMenu[i], elements[i]);
        EXPECT_TRUE(elements[i]->isVisible());
        EXPECT_EQ(elements[i]->data().toInt(), i + 1);
    }
    EXPECT_EQ(elements[1]->text(), QStringLiteral("Summary of Experience"));
    EXPECT_EQ(elements[2]->text(), QStringLiteral("Summary of Experience (Date Range)"));
    EXPECT_EQ(inMenu[3], following);

    // designed already heads a filled array, so filling it a second time is refused with error
    // 360.
    EXPECT_EQ(RaisedBy([&] { FillMenuFromList(designed, PilotReportList()); }).number(), 360);
}

TEST(WindowRoutines, AnEmptyListLeavesTheDesignedMenuElementAsItWas) {
    QMenu reports;
    QAction* designed = reports.addAction(QStringLiteral("(report)"));
    designed->setVisible(false);
    EXPECT_EQ(FillMenuFromList(designed, AllPilotsReportList()).size(), 1);
    EXPECT_FALSE(designed->isVisible());
    EXPECT_EQ(reports.actions().size(), 1);
}

TEST(WindowRoutines, FittingATextToAFieldCutsItWithAnEllipsisOnlyWhenItIsTooWide) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    const QFontMetrics metrics(font);
    const double fieldTwips = 1500;  // 100 pixels
    const QString longType = QStringLiteral("Britten-Norman BN-2A Mk III Trislander");

    EXPECT_EQ(FitTextToWidth(font, QString(), fieldTwips), QString());
    EXPECT_EQ(FitTextToWidth(font, QStringLiteral("C172"), fieldTwips), QStringLiteral("C172"));
    // cut is k characters of the text and three dots, k + 3 long, so the cut.size() - 2 used below
    // takes k + 1 characters, one more than were kept.
    const QString cut = FitTextToWidth(font, longType, fieldTwips);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(longType.startsWith(cut.chopped(3)));
    EXPECT_LE(metrics.horizontalAdvance(cut), 100);
    // One character more would not have fitted.
    EXPECT_GT(metrics.horizontalAdvance(longType.left(cut.size() - 2) + QStringLiteral("...")), 100);

    // At 15 twips to the pixel this is a field of 3 pixels, too narrow for the ellipsis, and the
    // result must fit even so.
    EXPECT_LE(metrics.horizontalAdvance(FitTextToWidth(font, longType, 45)), 3);
    // The text ends at its first NUL; what follows is dropped before the width matters.
    EXPECT_EQ(FitTextToWidth(font, QStringLiteral("C172") + QChar(u'\0') + QStringLiteral("junk"), fieldTwips),
              QStringLiteral("C172"));
}

TEST(WindowRoutines, ACheckBoxSizedToALongerCaptionGrowsToTheLeftAndKeepsItsRightEdge) {
    QWidget form;
    auto* box = new QCheckBox(QStringLiteral("GPS"), &form);
    box->setGeometry(200, 30, 60, 20);
    box->setText(QStringLiteral("Approaches flown with &RNAV equipment"));

    AlignCheckBoxToCaption(box);

    // The ampersand marks the shortcut letter and is not drawn, so the caption is measured without
    // it.
    const int captionPixels =
        QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("Approaches flown with RNAV equipment"));
    EXPECT_GT(box->width(), captionPixels);
    EXPECT_LE(box->width(), captionPixels + 21);
    // QRect::right() is left + width - 1, so the edge to keep is 200 + 60 - 1 = 259.
    EXPECT_EQ(box->geometry().right(), 259);
    EXPECT_EQ(box->y(), 30);
}

TEST(WindowRoutines, SelectingAllTextSelectsTheWholeBox) {
    QLineEdit box(QStringLiteral("12.5"));
    // The cursor stands mid-text with nothing selected, so the selection can come from the call
    // alone.
    box.setCursorPosition(2);
    SelectAllMaskText(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("12.5"));
}

TEST(WindowRoutines, HoursColumnsAreFormattedWithOneDecimalWhateverTheColumn) {
    for (const int16_t column : {int16_t(-3), int16_t(0), int16_t(1), int16_t(17)})
        EXPECT_EQ(HoursColumnFormat(column), QStringLiteral("0.0"));
}

}  // namespace
