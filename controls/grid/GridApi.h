#pragma once
// Small window, colour and rectangle routines of the grid, its scroll bars and its
// header. Rectangles are closed: left, top, right and bottom are all inside.
// Colours are OLE colours: 0x00BBGGRR, or 0x80000000 + n for system colour n,
// which resolves through a fixed table of the classic desktop colours so that
// painting looks the same on every machine.
#include <QColor>
#include <cstdint>

class QWidget;

struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const IntRect&) const = default;
};

// System colour numbers the control library paints with.
namespace SystemColor {
constexpr int32_t Window = 5;
constexpr int32_t WindowText = 8;
constexpr int32_t Highlight = 13;
constexpr int32_t HighlightText = 14;
constexpr int32_t ButtonFace = 15;
constexpr int32_t ButtonShadow = 16;
constexpr int32_t GrayText = 17;
constexpr int32_t ButtonText = 18;
constexpr int32_t ButtonHighlight = 20;
constexpr int32_t DarkShadow3D = 21;
}  // namespace SystemColor

// The OLE colour of system colour n (0x80000000 + n).
constexpr uint32_t OleSystemColor(int32_t n) { return 0x80000000u + static_cast<uint32_t>(n); }

// The RGB value (0x00BBGGRR) of an OLE colour; -1 when it names no colour.
// The palette argument is kept for callers that pass one; only 0 is used.
int32_t TranslateColor(uint32_t color, int32_t palette = 0);

// The Qt colour of an OLE colour; an untranslatable colour gives an invalid QColor.
QColor OleColorToQColor(uint32_t color);

// The outermost ancestor of a window: parents followed until there is none.
QWidget* TopLevelWindow(QWidget* window);

// Grows right and bottom by n.
void ExtendRect(IntRect& rect, int32_t n);
// Edges included on all four sides.
bool PointInRect(const IntRect& rect, int32_t x, int32_t y);
IntRect& MoveRect(IntRect& rect, int32_t dx, int32_t dy);
// Moves an inner rectangle that starts at 0,0 to the centre of the outer one.
void CenterRectIn(const IntRect& outer, IntRect& inner);
// True when the rectangles share at least one point, edges included.
bool RectsOverlap(const IntRect& a, const IntRect& b);
bool ValueBetween(int32_t value, int32_t low, int32_t high);
