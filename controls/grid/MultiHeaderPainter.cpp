/*
 * Draws each header as a bevelled box with its text, using the bounds, text and pressed state that
 * the header's layout and mouse handling have left in its nodes. PaintMultiHeader sets the pen and
 * font once, and DrawHeaderBox relies on them for both measuring and drawing. It then reuses
 * DrawHeaderBox without text to fill the space after the last column.
 */
#include "MultiHeaderPainter.h"

#include "GdiDrawing.h"
#include "MultiHeader.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

QColor SystemQColor(int32_t n) { return OleColorToQColor(OleSystemColor(n)); }

void HorizontalLine(QPainter& p, int32_t fromX, int32_t toX, int32_t y, const QColor& color) {
    DrawLineTo(p, fromX, y, toX, y, color);
}

void VerticalLine(QPainter& p, int32_t x, int32_t fromY, int32_t toY, const QColor& color) {
    DrawLineTo(p, x, fromY, x, toY, color);
}

Qt::Alignment HorizontalAlignment(int32_t alignment) {
    switch (alignment) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    // Any value other than 1 or 2 is drawn left-aligned.
    default: return Qt::AlignLeft;
    }
}

}  // namespace

void DrawHeaderBox(QPainter& painter, const IntRect& b, const QString& text, int32_t alignment, int32_t state) {
    if (b.right < b.left) return;
    const QColor face = SystemQColor(SystemColor::ButtonFace);
    const QColor light = SystemQColor(SystemColor::ButtonHighlight);
    const QColor shadow = SystemQColor(SystemColor::ButtonShadow);

    // The fill covers the box less its right column and bottom row, which the lines draw.
    painter.fillRect(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top), face);
    if (state == 1) {
        VerticalLine(painter, b.right, b.top, b.bottom, shadow);
        HorizontalLine(painter, b.right, b.left - 1, b.bottom, shadow);
    } else {
        HorizontalLine(painter, b.right - 1, b.left, b.top, light);
        VerticalLine(painter, b.left, b.top, b.bottom, light);
        // The shadow lines come after the light ones, so they win where the two meet at a corner.
        HorizontalLine(painter, b.left, b.right, b.bottom, shadow);
        VerticalLine(painter, b.right, b.bottom, b.top - 1, shadow);
    }

    // Text keeps 4 pixels from the sides and 2 from top and bottom. A box from 0 to 99 by 0 to 23
    // leaves an area of 91 by 19 at (4, 2).
    QRect area(b.left + 4, b.top + 2, (b.right - 4) - (b.left + 4), (b.bottom - 2) - (b.top + 2));
    // Moving the text one pixel right and down makes the box look pushed in.
    if (state == 1) area.translate(1, 1);
    if (area.width() <= 0 || area.height() <= 0 || text.isEmpty()) return;

    const QFontMetrics metrics(painter.font());
    const Qt::Alignment horizontal = HorizontalAlignment(alignment);
    // The text is measured in a very tall rectangle so that only the width limits the wrapping and
    // the full height comes back. In an area 19 high, one line of 15 leaves 4 spare and moves down
    // 2; two such lines leave -11 and take the ellipsis branch.
    const int wrappedHeight = metrics
                                  .boundingRect(QRect(area.left(), area.top(), area.width(), 1 << 20),
                                                int(horizontal | Qt::AlignTop | Qt::TextWordWrap), text)
                                  .height();
    const int spare = area.height() - wrappedHeight;
    painter.save();
    // A font taller than the area would otherwise spill into neighbouring headers. The surrounding
    // save and restore keep this clip from affecting the next box.
    painter.setClipRect(QRect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1));
    if (spare >= 0) {
        // Wrapped text that fits is centred vertically.
        area.translate(0, spare / 2);
        painter.drawText(area, int(horizontal | Qt::AlignTop | Qt::TextWordWrap), text);
    } else {
        // Too tall: one line, centred, cut with an ellipsis.
        area.translate(0, (area.height() - metrics.height()) / 2);
        painter.drawText(area, int(horizontal | Qt::AlignTop | Qt::TextSingleLine),
                         metrics.elidedText(text, Qt::ElideRight, area.width()));
    }
    painter.restore();
}

void PaintMultiHeader(QPainter& painter, const MultiHeader& header, const IntRect& client) {
    if (header.HeaderCount() == 0) return;
    painter.save();
    painter.setPen(SystemQColor(header.Enabled() ? SystemColor::ButtonText : SystemColor::GrayText));
    if (header.HasFont()) painter.setFont(header.Font());
    for (int16_t h = 1; h <= header.HeaderCount(); ++h) {
        const HeaderNode& n = header.Node(h);
        // Headers wholly to the left or right of the client area are skipped.
        if (n.Bounds.right >= client.left && client.right >= n.Bounds.left)
            DrawHeaderBox(painter, n.Bounds, n.Text, n.Alignment, n.State);
    }
    const std::vector<int16_t> topLevel = header.ChildHeaders(0);
    if (!topLevel.empty()) {
        // Children are stored left to right, so the last top-level header is the rightmost one.
        const IntRect& last = header.Node(topLevel.back()).Bounds;
        const int32_t x = (last.right < last.left ? last.left : last.right) + 1;
        if (x <= client.right)
            DrawHeaderBox(painter, IntRect{x, 0, client.right + 2, header.LevelCount() * MultiHeader::LevelHeight - 1},
                          QString(), 0, 0);
    }
    painter.restore();
}
