#pragma once
// Drawing with the window system's pixel rules, on a QPainter without
// antialiasing: a filled rectangle leaves out its right column and bottom row, a
// line stops one pixel before its end point, and a focus rectangle inverts every
// other pixel of its border.
#include <QColor>
#include <cstdint>

class QPainter;

// Fills left..right - 1 by top..bottom - 1; nothing when that is empty.
void FillRectExclusive(QPainter& painter, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       const QColor& color);
// A horizontal or vertical one-pixel line from (x0, y0) up to, not including, (x1, y1).
void DrawLineTo(QPainter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const QColor& color);
// The dotted focus mark on the border of left..right - 1 by top..bottom - 1: every
// other pixel, counted from the top-left corner, is inverted. Drawing it twice
// removes it.
void DrawFocusRect(QPainter& painter, int32_t left, int32_t top, int32_t right, int32_t bottom);
