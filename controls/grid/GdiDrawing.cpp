/*
 * Draws with fillRect alone, so the painter's pen has no influence on which pixels are set.
 */
#include "GdiDrawing.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

void FillRectExclusive(QPainter& painter, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       const QColor& color) {
    if (right <= left || bottom <= top) return;
    painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

void DrawLineTo(QPainter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const QColor& color) {
    if (y0 == y1 && x0 != x1) {
        // From 2 to 6 this gives 5 and fills 2 to 5; from 6 to 2 it gives 3 and fills 3 to 6,
        // keeping the start pixel. Slanted and zero-length lines draw nothing.
        const int32_t last = x1 > x0 ? x1 - 1 : x1 + 1;
        painter.fillRect(QRect(std::min(x0, last), y0, std::abs(last - x0) + 1, 1), color);
    } else if (x0 == x1 && y0 != y1) {
        const int32_t last = y1 > y0 ? y1 - 1 : y1 + 1;
        painter.fillRect(QRect(x0, std::min(y0, last), 1, std::abs(last - y0) + 1), color);
    }
}

void DrawFocusRect(QPainter& painter, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t lastX = right - 1;
    const int32_t lastY = bottom - 1;
    if (lastX < left || lastY < top) return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const auto dot = [&](int32_t x, int32_t y) {
        // XOR with white inverts a pixel, so a second call restores it.
        if (((x - left) + (y - top)) % 2 == 0) painter.fillRect(QRect(x, y, 1, 1), Qt::white);
    };
    // Each border pixel once, so the corners are not inverted twice.
    for (int32_t x = left; x <= lastX; ++x) {
        dot(x, top);
        // In a one-row rectangle both edges coincide, and a second dot would undo the first.
        if (lastY != top) dot(x, lastY);
    }
    for (int32_t y = top + 1; y < lastY; ++y) {
        dot(left, y);
        if (lastX != left) dot(lastX, y);
    }
    painter.restore();
}
