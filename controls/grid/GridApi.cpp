#include "GridApi.h"

#include "CheckedInt.h"

#include <QWidget>
#include <array>

namespace {
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The classic desktop scheme, system colours 0 to 30.
constexpr std::array<int32_t, 31> kSystemColors = {
    Rgb(212, 208, 200),  // 0 scroll bar
    Rgb(58, 110, 165),   // 1 desktop
    Rgb(10, 36, 106),    // 2 active caption
    Rgb(128, 128, 128),  // 3 inactive caption
    Rgb(212, 208, 200),  // 4 menu
    Rgb(255, 255, 255),  // 5 window
    Rgb(0, 0, 0),        // 6 window frame
    Rgb(0, 0, 0),        // 7 menu text
    Rgb(0, 0, 0),        // 8 window text
    Rgb(255, 255, 255),  // 9 caption text
    Rgb(212, 208, 200),  // 10 active border
    Rgb(212, 208, 200),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(10, 36, 106),    // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(212, 208, 200),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(212, 208, 200),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(64, 64, 64),     // 21 3D dark shadow
    Rgb(212, 208, 200),  // 22 3D light
    Rgb(0, 0, 0),        // 23 tooltip text
    Rgb(255, 255, 225),  // 24 tooltip background
    Rgb(181, 181, 181),  // 25 (unnamed)
    Rgb(0, 0, 128),      // 26 hot-tracked item
    Rgb(166, 202, 240),  // 27 active caption gradient
    Rgb(192, 192, 192),  // 28 inactive caption gradient
    Rgb(49, 106, 197),   // 29 menu highlight
    Rgb(212, 208, 200),  // 30 menu bar
};
}  // namespace

int32_t TranslateColor(uint32_t color, int32_t /*palette*/) {
    switch (color >> 24) {
    case 0x00: return static_cast<int32_t>(color);
    case 0x02: return static_cast<int32_t>(color & 0x00FFFFFFu);  // an explicit RGB
    case 0x80: {
        const uint32_t index = color & 0x00FFFFFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : -1;
    }
    default: return -1;  // palette indexes need a palette, which is never given
    }
}

QColor OleColorToQColor(uint32_t color) {
    const int32_t rgb = TranslateColor(color);
    if (rgb < 0) return QColor();
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QWidget* TopLevelWindow(QWidget* window) {
    QWidget* last = window;
    while (last && last->parentWidget()) last = last->parentWidget();
    return last;
}

void ExtendRect(IntRect& rect, int32_t n) {
    rect.right = AddInt32(rect.right, n);
    rect.bottom = AddInt32(rect.bottom, n);
}

bool PointInRect(const IntRect& rect, int32_t x, int32_t y) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

IntRect& MoveRect(IntRect& rect, int32_t dx, int32_t dy) {
    IntRect moved{AddInt32(rect.left, dx), AddInt32(rect.top, dy), AddInt32(rect.right, dx), AddInt32(rect.bottom, dy)};
    rect = moved;
    return rect;
}

void CenterRectIn(const IntRect& outer, IntRect& inner) {
    const int32_t outerWidth = SubInt32(outer.right, outer.left);
    const int32_t innerWidth = SubInt32(inner.right, inner.left);
    const int32_t outerHeight = SubInt32(outer.bottom, outer.top);
    const int32_t innerHeight = SubInt32(inner.bottom, inner.top);
    const int32_t dx = AddInt32(outer.left, SubInt32(outerWidth, innerWidth) / 2);
    const int32_t dy = AddInt32(outer.top, SubInt32(outerHeight, innerHeight) / 2);
    MoveRect(inner, dx, dy);
}

bool RectsOverlap(const IntRect& a, const IntRect& b) {
    const bool horizontal = ValueBetween(b.left, a.left, a.right) || ValueBetween(b.right, a.left, a.right) ||
                            (b.left <= a.left && b.right >= a.right);
    const bool vertical = ValueBetween(b.top, a.top, a.bottom) || ValueBetween(b.bottom, a.top, a.bottom) ||
                          (b.top <= a.top && b.bottom >= a.bottom);
    return horizontal && vertical;
}

bool ValueBetween(int32_t value, int32_t low, int32_t high) { return low <= value && value <= high; }
