#pragma once
// What a grid shows, read from what its window painted rather than from its rows:
// where a cell lies on a picture of the window (or of a window holding it), the
// colour most of that cell is painted in, and how much ink (text, glyph) lies on it.
// For test programs that link the grid library.
#include "LattixWidget.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

// The cell's rectangle at the current scroll offsets, in the coordinates of `in`
// (the grid's window itself when null), scaled to a picture of that widget.
inline QRect CellRectOnPicture(LattixWidget& window, int16_t row, int16_t column, const QImage& picture,
                               const QWidget* in = nullptr) {
    Lattix& grid = *window.grid();
    const IntRect cell = grid.CellRect(row, column, grid.GetColumnWidths());
    const int top = grid.HeaderControl().Height() - grid.VerticalOffset();
    QRect rect(QPoint(cell.left - grid.HorizontalOffset(), cell.top + top),
               QPoint(cell.right - grid.HorizontalOffset(), cell.bottom + top));
    if (in && in != &window) rect.moveTopLeft(window.mapTo(in, rect.topLeft()));
    const qreal ratio = picture.devicePixelRatio();
    return QRect((rect.topLeft() * ratio), rect.size() * ratio).intersected(picture.rect());
}

// The colour most pixels of the rectangle have.
inline QColor CommonColour(const QImage& picture, const QRect& rect) {
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[picture.pixel(x, y) & 0xFFFFFF];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

// Pixels of the rectangle clearly apart from its common colour: its text or glyphs.
inline int InkIn(const QImage& picture, const QRect& rect) {
    const QColor background = CommonColour(picture, rect);
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c(picture.pixel(x, y));
            const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            if (distance > 150) ++ink;
        }
    return ink;
}

inline int InkInCell(LattixWidget& window, int16_t row, int16_t column, const QImage& picture,
                     const QWidget* in = nullptr) {
    return InkIn(picture, CellRectOnPicture(window, row, column, picture, in));
}
