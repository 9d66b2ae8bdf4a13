#pragma once
// Paints a MultiHeader in the classic raised style: a face-coloured box per header
// with a highlight line at its top and left and a shadow line at its bottom and
// right (only the shadow at bottom and right while pressed), its text wrapped and
// centred vertically, and an empty box filling the control right of the last header.
#include "GridApi.h"

#include <QString>

class MultiHeader;
class QPainter;

// client: the control's client area in its own pixels.
void PaintMultiHeader(QPainter& painter, const MultiHeader& header, const IntRect& client);

// One header box; nothing when bounds.right < bounds.left.
void DrawHeaderBox(QPainter& painter, const IntRect& bounds, const QString& text, int32_t alignment, int32_t state);
