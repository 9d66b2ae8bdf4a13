// Pixels of the grid's body on its backing image: grid lines, fills, the strip
// right of the columns, check-box glyphs, the focus mark, highlights, icons,
// buttons and the disabled look. Cells are 100 x 20 pixels below a 24-pixel header.
#include "GridWindowFixture.h"
#include "internal/LattixRowTable.h"

#include <QLineEdit>

namespace {
const QColor kWhite(255, 255, 255);
const QColor kFace(212, 208, 200);
const QColor kGrey(128, 128, 128);
const QColor kHighlight(10, 36, 106);

QColor Pixel(GridWindow& w, int x, int y) { return QColor(w.window->BackingImage().pixel(x, y)); }

// Ink of a 13 x 13 check-box glyph: a two-pixel frame, and the tick when ticked.
bool GlyphInk(int x, int y, bool ticked) {
    if (y <= 1 || y >= 11 || x <= 1 || x >= 11) return true;
    if (!ticked) return false;
    static const QList<QList<int>> tick = {
        {}, {}, {}, {9}, {8, 9}, {3, 7, 8, 9}, {3, 4, 6, 7, 8}, {3, 4, 5, 6, 7}, {4, 5, 6}, {5}, {}, {}, {}};
    return tick[y].contains(x);
}

// The glyph at (left, top) shows its first `columns` columns.
void ExpectGlyph(GridWindow& w, int left, int top, bool ticked, const QColor& ink, int columns = 13) {
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < columns; ++x)
            ASSERT_EQ(Pixel(w, left + x, top + y), GlyphInk(x, y, ticked) ? ink : kWhite) << x << "," << y;
}

QPixmap Solid(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}
}  // namespace

TEST(GridPainting, GridLinesAreEachCellsLastColumnAndRowAndFillsStopBeforeThem) {
    GridWindow w(2, 2);
    w.cell(1, 2).setBackColor(0x0000FF);  // red, as 0x00BBGGRR
    EXPECT_EQ(Pixel(w, 99, 30), kFace);
    EXPECT_EQ(Pixel(w, 60, 43), kFace);
    EXPECT_EQ(Pixel(w, 98, 42), kWhite);
    EXPECT_EQ(Pixel(w, 190, 42), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(w, 199, 42), kFace);
    EXPECT_EQ(Pixel(w, 190, 43), kFace);

    w.grid->setGridLines(false);
    EXPECT_EQ(Pixel(w, 99, 30), kWhite);
    EXPECT_EQ(Pixel(w, 190, 43), QColor(255, 0, 0));
}

TEST(GridPainting, RightOfTheColumnsAndBelowTheRowsIsEmptyGrid) {
    GridWindow w(2, 2);
    // The strip right of the last column carries each row's bottom line.
    EXPECT_EQ(Pixel(w, 300, 30), kWhite);
    EXPECT_EQ(Pixel(w, 300, 43), kFace);
    EXPECT_EQ(Pixel(w, 399, 43), kFace);
    EXPECT_EQ(Pixel(w, 300, 100), kWhite);

    GridWindow empty(2, 0);
    empty.grid->setBackColor(0x00FF00);
    for (const int y : {25, 100, 223}) EXPECT_EQ(Pixel(empty, 50, y), QColor(0, 255, 0)) << y;
}

TEST(GridPainting, CheckBoxesShowTheirGlyphCentredAndCutInANarrowCell) {
    GridWindow w(2, 2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) w.cell(r, c).setEditType(lxCheckBox);
    w.cell(1, 2).setChecked(true);
    w.cell(2, 2).setChecked(true);
    w.grid->Rows().Item(int32_t(2)).setEnabled(false);
    w.grid->Refresh();
    // Cell 0..99 by 24..43: the glyph at 43, 27.
    ExpectGlyph(w, 43, 27, false, Qt::black);
    ExpectGlyph(w, 143, 27, true, Qt::black);
    ExpectGlyph(w, 43, 47, false, kGrey);
    ExpectGlyph(w, 143, 47, true, kGrey);

    w.grid->Headers().Item("C1").setWidth(10);
    w.grid->Refresh();
    ExpectGlyph(w, 0, 27, false, Qt::black, 10);
    EXPECT_EQ(Pixel(w, 10, 30), kWhite);  // the next cell begins
}

TEST(GridPainting, TheFocusMarkShowsOnlyWhileTheGridHoldsTheFocus) {
    GridWindow w(2, 2);
    auto* other = new QLineEdit(&w.form);
    other->setGeometry(0, 240, 100, 20);
    other->show();
    w.select(1, 2);
    EXPECT_EQ(Pixel(w, 100, 24), QColor(Qt::black));  // a dot of the mark inverts white
    EXPECT_EQ(Pixel(w, 101, 24), kWhite);
    EXPECT_EQ(Pixel(w, 100, 25), kWhite);

    other->setFocus();
    EXPECT_EQ(Pixel(w, 100, 24), kWhite);
    w.window->setFocus();
    EXPECT_EQ(Pixel(w, 100, 24), QColor(Qt::black));

    // The fill style draws a second mark inside the first.
    w.grid->setHighlightMode(lxHighlightCell);
    w.grid->setHighlightStyle(lxHighlightFill);
    w.select(2, 1);
    EXPECT_EQ(Pixel(w, 50, 46), kHighlight);
    EXPECT_EQ(Pixel(w, 0, 44), QColor(245, 219, 149));
    EXPECT_EQ(Pixel(w, 1, 45), QColor(245, 219, 149));

    w.grid->setEnabled(false);
    EXPECT_EQ(Pixel(w, 0, 44), kFace);
}

TEST(GridPainting, AnOutlineGoesRoundABlockOfHighlightedCellsOnly) {
    GridWindow w(3, 3);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) w.cell(r, c).setHighlighted(true);
    w.grid->Refresh();
    // Outside edges, two pixels wide.
    for (const QPoint p : {QPoint(150, 24), QPoint(150, 25), QPoint(0, 50), QPoint(1, 50), QPoint(50, 63),
                           QPoint(50, 62), QPoint(199, 30), QPoint(198, 30)})
        EXPECT_EQ(Pixel(w, p.x(), p.y()), kHighlight) << p.x() << "," << p.y();
    // Between the block's cells only the grid lines.
    EXPECT_EQ(Pixel(w, 99, 30), kFace);
    EXPECT_EQ(Pixel(w, 100, 30), kWhite);
    EXPECT_EQ(Pixel(w, 50, 43), kFace);
    EXPECT_EQ(Pixel(w, 50, 44), kWhite);
    EXPECT_EQ(Pixel(w, 250, 30), kWhite);  // column 3 is not highlighted
}

TEST(GridPainting, ADisabledGridIsDrawnOnTheButtonFaceWithGreyLines) {
    GridWindow w(2, 2);
    w.grid->setEnabled(false);
    EXPECT_EQ(Pixel(w, 90, 40), kFace);
    EXPECT_EQ(Pixel(w, 99, 30), kGrey);
    EXPECT_EQ(Pixel(w, 50, 43), kGrey);
    EXPECT_EQ(Pixel(w, 50, 120), kFace);
}

TEST(GridPainting, WhileReDrawIsFalseChangesWaitForALaterPass) {
    GridWindow w(2, 2);
    w.grid->setReDraw(false);
    w.cell(1, 1).setBackColor(0x0000FF);
    EXPECT_EQ(Pixel(w, 90, 40), kWhite);
    EXPECT_TRUE(w.grid->RowTable().RowAt(1).Cells[0].Dirty);
    w.grid->setReDraw(true);
    EXPECT_EQ(Pixel(w, 90, 40), kWhite);
    w.grid->RepaintCells(false);
    EXPECT_EQ(Pixel(w, 90, 40), QColor(255, 0, 0));

    w.grid->setReDraw(false);
    w.cell(1, 1).setBackColor(0x00FF00);
    w.grid->Refresh();  // paints even while ReDraw is False
    EXPECT_EQ(Pixel(w, 90, 40), QColor(0, 255, 0));
}

TEST(GridPainting, AnIconIsDrawnFromTheImageListAndMovesTheContentRight) {
    GridWindow w(2, 2);
    w.grid->setIcons(VariantValue(
        std::make_shared<ImageList>(QSize(16, 16), QList<QPixmap>{Solid(Qt::red), Solid(Qt::green), Solid(Qt::blue)})));
    w.cell(1, 1).setIcon(3);
    w.cell(2, 1).setIcon(1);
    w.cell(2, 1).setEditType(lxCheckBox);
    w.grid->Refresh();
    EXPECT_EQ(Pixel(w, 2, 26), QColor(Qt::blue));
    EXPECT_EQ(Pixel(w, 17, 41), QColor(Qt::blue));
    EXPECT_EQ(Pixel(w, 1, 26), kWhite);
    // The glyph is centred in what is left after the icon and 4 pixels: 20..99.
    ExpectGlyph(w, 20 + (79 - 12) / 2, 47, false, Qt::black);
}

TEST(GridPainting, AButtonCellIsRaisedOrPressedAndNarrowsToItsText) {
    GridWindow w(2, 2);
    w.cell(1, 1).setEditType(lxCommandButton);
    w.cell(1, 1).setText("Go");
    // Face from 2,26: a light top and left edge, a dark right and bottom one.
    EXPECT_EQ(Pixel(w, 2, 30), kWhite);
    EXPECT_EQ(Pixel(w, 10, 26), kWhite);
    EXPECT_EQ(Pixel(w, 10, 41), QColor(64, 64, 64));
    EXPECT_EQ(Pixel(w, 3, 28), kFace);
    EXPECT_EQ(Pixel(w, 90, 35), kWhite);  // narrowed to its text

    QTest::mousePress(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(1, 1));
    EXPECT_EQ(Pixel(w, 2, 30), kGrey);
    EXPECT_EQ(Pixel(w, 10, 26), kGrey);
    QTest::mouseRelease(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(1, 1));
    EXPECT_EQ(Pixel(w, 2, 30), kWhite);
}

TEST(GridPainting, ADoubleClickOnADividerFitsTheColumnToItsWidestContent) {
    GridWindow w(3, 3);
    for (int r = 1; r <= 3; ++r) {
        w.cell(r, 1).setEditType(lxCheckBox);
        w.cell(r, 2).setText("");
    }
    w.cell(2, 3).setText("a rather longer text");
    EXPECT_EQ(w.window->ColumnFitWidth(1), 45);
    EXPECT_EQ(w.window->ColumnFitWidth(2), 0);
    const int16_t textWidth = w.window->ColumnFitWidth(3);
    EXPECT_GT(textWidth, 60);
    w.cell(2, 3).setBold(true);
    EXPECT_GT(w.window->ColumnFitWidth(3), textWidth);

    MultiHeader& header = w.grid->HeaderControl();
    header.MouseDown(99, 10);
    header.MouseUp(99, 10);
    header.DoubleClick();
    EXPECT_EQ(w.grid->GetColumnWidths().front(), 49);
}
