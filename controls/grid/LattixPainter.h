#pragma once
// Draws a grid's body onto the backing image of its window. A pass draws the
// dirty cells of the rows in view (or all of them), the strip right of the last
// column and the area below the last row; cells are laid out by Lattix::CellRect and
// moved by the scroll offsets below the header, which covers the image's top rows.
// Colours come from the fixed table of system colours, so pixels are the same on
// every machine.
#include "Lattix.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <utility>

class QPainter;

class LattixPainter {
public:
    explicit LattixPainter(Lattix& grid);

    // A backing image of that size at 96 dots per inch, filled white.
    static QImage NewBackingImage(QSize size);

    // One paint pass; focused: the grid window has the keyboard focus (an editor
    // holding it does not count).
    void PaintCells(QImage& image, int32_t vpos, int32_t hpos, bool all, bool focused);
    // The widest content of a column over all rows, for a double click on its divider.
    int16_t ColumnFitWidth(int16_t column) const;
    // Four 13 x 13 check-box glyphs: unticked and ticked side by side, enabled above
    // disabled; built on first use.
    const QImage& CheckGlyphSheet();

private:
    // Colours every cell of one pass draws with.
    struct PassColors {
        QColor grey;
        QColor disabledFace;
        QColor highlight;
        QColor background;
        QColor text;
        QColor gridLine;
    };

    void DrawCell(QPainter& p, const PassColors& colors, const GridCell& cell, const IntRect& rect, int16_t row,
                  int16_t column, int16_t columnCount, bool selected);
    void DrawCellText(QPainter& p, const IntRect& rect, const QString& text, int32_t alignment, const QColor& color);
    void DrawCellIcon(QPainter& p, int32_t index, int32_t x, int32_t y, bool blended, bool disabled);
    // Whether the top and the bottom edge were drawn.
    std::pair<bool, bool> DrawHighlightOutline(QPainter& p, const IntRect& rect, int16_t row, int16_t column,
                                               int16_t columnCount);
    void DrawCellButton(QPainter& p, const GridCell& cell, const IntRect& rect, bool selected, const QColor& color);
    void DrawCheckBox(QPainter& p, const IntRect& rect, bool checked, bool disabled);
    bool HighlightedAt(int16_t row, int16_t column) const;

    Lattix& grid_;
    QImage glyphSheet_;
    QImage reference_;  // measures text at the backing image's resolution
};
