// The grid's design-time properties in a form's property bag, the two sets of
// defaults (a control newly placed, a control loaded), and the about window.
#include "GridFixture.h"
#include "LattixAbout.h"
#include "PropertyBag.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
QFont Font(const char* family, double size) {
    QFont font{QString::fromLatin1(family)};
    font.setPointSizeF(size);
    return font;
}
}  // namespace

TEST(GridProperties, ANewControlSavesOnlyWhatDiffersFromTheLoadDefaults) {
    GridFixture f(1);
    // InitProperties gives the defaults of a newly placed control, ReadProperties those of a
    // loaded one. The two sets differ in date format, highlight style and highlight mode.
    f.grid->InitProperties(Lattix::DefaultFont());
    EXPECT_TRUE(f.grid->ReDraw());
    EXPECT_EQ(f.grid->DateFormat(), "dd/MM/yy");
    EXPECT_EQ(f.grid->HighlightMode(), lxHighlightNone);
    EXPECT_EQ(f.grid->HighlightStyle(), lxHighlightOutline);
    PropertyBag bag;
    f.grid->WriteProperties(bag);
    // A property is written when it differs from the load default, not from the new control's
    // default. Were these three left out, the next load would replace them with the load defaults.
    EXPECT_EQ(bag.Names(), (QStringList{"DateFormat", "HighlightStyle", "HighlightMode"}));
    EXPECT_EQ(bag.ReadProperty("DateFormat").toString(), "dd/MM/yy");
    EXPECT_EQ(bag.ReadProperty("HighlightStyle").toInt(), 0);
    EXPECT_EQ(bag.ReadProperty("HighlightMode").toInt(), 0);

    // A form's own font is the new control's font, and is saved.
    GridFixture placed(1);
    // This font differs from the default font, so it has to be stored.
    placed.grid->InitProperties(Font("DejaVu Sans", 10));
    PropertyBag withFont;
    placed.grid->WriteProperties(withFont);
    EXPECT_TRUE(withFont.Contains("Font"));
}

TEST(GridProperties, ALoadedControlTakesTheLoadDefaultsForMissingKeysInAnyLetterCase) {
    GridFixture f(1);
    PropertyBag bag;
    // The key is written in lower case on purpose; reading must find it all the same.
    bag.WriteProperty("highlightmode", 2);
    bag.WriteProperty("font", Font("DejaVu Sans", 9));
    bag.WriteProperty("RowsHeight", 30);  // not the key of the row height
    f.grid->ReadProperties(bag);
    EXPECT_TRUE(f.grid->GridLines());
    EXPECT_EQ(f.grid->GridLinesColor(), static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(f.grid->ForeColor(), static_cast<int32_t>(0x80000008));
    EXPECT_EQ(f.grid->BackColor(), static_cast<int32_t>(0x80000005));
    // The stored 30 is ignored because the height is kept under "RowHeight", so the default of 20
    // stands.
    EXPECT_EQ(f.grid->RowsHeight(), 20);
    EXPECT_EQ(f.grid->DateFormat(), "Short Date");
    EXPECT_TRUE(f.grid->Enabled());
    EXPECT_EQ(f.grid->HighlightStyle(), lxHighlightFill);
    EXPECT_EQ(f.grid->HighlightMode(), lxHighlightRow);
    EXPECT_EQ(f.grid->Font().family(), "DejaVu Sans");
    // ReDraw is on once loading is done, although the load itself caused no paint pass.
    EXPECT_TRUE(f.grid->ReDraw());
    EXPECT_EQ(f.surface.passes, 0);  // nothing was drawn while loading

    PropertyBag saved;
    f.grid->WriteProperties(saved);
    // HighlightMode and Font go back under their usual spelling, and values equal to the load
    // defaults are left out.
    EXPECT_EQ(saved.Names(), (QStringList{"Font", "HighlightMode"}));
}

TEST(GridProperties, EverySavedPropertyComesBackOnLoading) {
    GridFixture f(1);
    // Loading an empty bag first puts the grid at the load defaults. Each value set below differs
    // from them, or it would not be written and the count of 10 would fall short.
    f.grid->ReadProperties(PropertyBag());
    f.grid->setEnabled(false);
    f.grid->setGridLines(false);
    f.grid->setGridLinesColor(0x00112233);
    f.grid->setForeColor(0x00445566);
    f.grid->setBackColor(static_cast<int32_t>(0x8000000F));
    f.grid->setRowsHeight(28);
    f.grid->setFont(Font("DejaVu Sans", 11));
    f.grid->setDateFormat("medium date");
    f.grid->setHighlightStyle(lxHighlightOutline);
    f.grid->setHighlightMode(lxHighlightMultiRow);
    PropertyBag bag;
    f.grid->WriteProperties(bag);
    EXPECT_EQ(bag.Names().size(), 10);
    EXPECT_TRUE(bag.Contains("RowHeight"));

    GridFixture loaded(1);
    // Reading must accept exactly what writing produced, so the getters of both grids are compared
    // one by one.
    loaded.grid->ReadProperties(bag);
    const Lattix& a = *f.grid;
    const Lattix& b = *loaded.grid;
    EXPECT_EQ(b.Enabled(), a.Enabled());
    EXPECT_EQ(b.GridLines(), a.GridLines());
    EXPECT_EQ(b.GridLinesColor(), a.GridLinesColor());
    EXPECT_EQ(b.ForeColor(), a.ForeColor());
    EXPECT_EQ(b.BackColor(), a.BackColor());
    EXPECT_EQ(b.RowsHeight(), a.RowsHeight());
    // Fonts are compared with the property bag's own equality test instead of ==.
    EXPECT_TRUE(PropertyValuesEqual(b.Font(), a.Font()));
    EXPECT_EQ(b.DateFormat(), a.DateFormat());
    EXPECT_EQ(b.HighlightStyle(), a.HighlightStyle());
    EXPECT_EQ(b.HighlightMode(), a.HighlightMode());

    // Back at the defaults, nothing is stored.
    GridFixture plain(1);
    plain.grid->ReadProperties(PropertyBag());
    PropertyBag empty;
    plain.grid->WriteProperties(empty);
    EXPECT_TRUE(empty.Names().isEmpty());
}

TEST(GridProperties, AStoredValueThatCannotBeUsedFailsTheLoad) {
    GridFixture f(1);
    PropertyBag low;
    low.WriteProperty("RowHeight", 19);
    // A stored height meets the same limit and message as one set in code.
    EXPECT_ORV_ERROR(f.grid->ReadProperties(low), lxErrorInvalidRowHeight, "Invalid row height: 19");
    PropertyBag text;
    text.WriteProperty("GridLinesColor", "blue");
    // Text that is no number cannot become a colour, and the load fails instead of falling back to
    // a default.
    EXPECT_ORV_ERROR(f.grid->ReadProperties(text), 13, "Type mismatch");
    PropertyBag huge;
    huge.WriteProperty("RowHeight", 40000);
    // 40000 is above 32767, the top of a 16-bit integer, so the conversion fails before the
    // minimum height matters.
    EXPECT_ORV_ERROR(f.grid->ReadProperties(huge), 6, "Overflow");
}

TEST(AboutWindow, ShowsTheVersionAsPlainNumbersAndClosesOnEnterOrEsc) {
    EXPECT_EQ(AboutNameVersion(2, 5), "Lattix ActiveX Control - Version 2.5");
    frmLattixAbout about(nullptr, 2, 5);
    EXPECT_EQ(about.windowTitle(), "About Lattix");
    EXPECT_EQ(about.lblNameVersion()->text(), "Lattix ActiveX Control - Version 2.5");
    // As the default button, OK is what Enter presses in a dialog, which the Return key below
    // relies on.
    EXPECT_TRUE(about.cmdOK()->isDefault());

    about.show();
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
    // The same window is shown again, so closing it must leave it usable.
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}
