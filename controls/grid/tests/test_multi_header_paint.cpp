/*
 * Paints a MultiHeader into an in-memory image and checks the result pixel by pixel. Each test
 * sets up a header, passes it to Paint, and compares chosen pixels or colour counts with the four
 * constants below. The image starts in a colour that none of the expected parts uses, so a gap in
 * the painting shows up. Tests that look for text set PlainFont first, because they count pixels
 * of one exact colour.
 */
#include "MultiHeader.h"
#include "MultiHeaderPainter.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

const QRgb kFace = qRgb(212, 208, 200);
const QRgb kLight = qRgb(255, 255, 255);
const QRgb kShadow = qRgb(128, 128, 128);
const QRgb kUnpainted = qRgb(255, 0, 255);

// The image is exactly as large as the header. IntRect takes inclusive right and bottom edges,
// hence the - 1: a header 300 wide is painted from x 0 to 299.
QImage Paint(const MultiHeader& header) {
    QImage image(header.Width(), header.Height(), QImage::Format_RGB32);
    image.fill(kUnpainted);
    QPainter painter(&image);
    PaintMultiHeader(painter, header, IntRect{0, 0, header.Width() - 1, header.Height() - 1});
    return image;
}

// Smoothing would blend glyph edges into in-between shades, and the exact colour matches would
// then miss them.
QFont PlainFont() {
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// QRect's right() and bottom() are inclusive, so both loops use <=. QRect(0, 0, 300, 24) covers x
// 0 to 299 and y 0 to 23.
int CountPixels(const QImage& image, const QRect& area, QRgb color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == color) ++count;
    return count;
}

}  // namespace

TEST(PaintMultiHeader, DrawsRaisedBoxesAndFillsRightOfTheLastHeader) {
    MultiHeader header;
    header.AddHeader(0, 0, "A", "", 100, 0);
    header.AddHeader(0, 0, "B", "", 50, 0);
    // A covers x 0 to 99 and B x 100 to 149. The minimum of 300 leaves x 150 to 299 for the
    // filler.
    header.setMinimumWidth(300);
    const QImage image = Paint(header);

    EXPECT_EQ(image.pixel(0, 0), kLight);   // left edge
    EXPECT_EQ(image.pixel(50, 0), kLight);  // top edge
    EXPECT_EQ(image.pixel(50, 10), kFace);
    EXPECT_EQ(image.pixel(99, 0), kShadow);  // right edge, whole height
    EXPECT_EQ(image.pixel(99, 23), kShadow);
    EXPECT_EQ(image.pixel(0, 23), kShadow);    // bottom edge
    EXPECT_EQ(image.pixel(149, 10), kShadow);  // B's right edge
    EXPECT_EQ(image.pixel(150, 10), kLight);   // the filler starts at x 150
    EXPECT_EQ(image.pixel(299, 0), kLight);    // its right edge lies beyond the control
    EXPECT_EQ(image.pixel(299, 23), kShadow);
    EXPECT_EQ(CountPixels(image, QRect(0, 0, 300, 24), kUnpainted), 0);
}

TEST(PaintMultiHeader, PressedHeaderHasOnlyItsShadowAtRightAndBottom) {
    MultiHeader header;
    header.AddHeader(0, 0, "A", "", 100, 0);
    // No mouse release follows, so the header is still pressed when it is painted.
    header.MouseDown(50, 10);
    const QImage image = Paint(header);
    EXPECT_EQ(image.pixel(0, 0), kFace);
    EXPECT_EQ(image.pixel(50, 0), kFace);
    EXPECT_EQ(image.pixel(99, 0), kShadow);
    EXPECT_EQ(image.pixel(0, 23), kShadow);
}

TEST(PaintMultiHeader, DisabledHeaderWritesItsTextInGrey) {
    MultiHeader header;
    header.setFont(PlainFont());
    header.AddHeader(0, 0, "A", "WWWW", 100, 1);
    // Covers x 1 to 97 and y 1 to 21, inside the box edges. The edges use the same grey as
    // disabled text and would otherwise be counted as ink.
    const QRect textArea(1, 1, 97, 21);

    const QImage enabled = Paint(header);
    EXPECT_GT(CountPixels(enabled, textArea, qRgb(0, 0, 0)), 0);

    header.setEnabled(false);
    const QImage disabled = Paint(header);
    EXPECT_EQ(CountPixels(disabled, textArea, qRgb(0, 0, 0)), 0);
    EXPECT_GT(CountPixels(disabled, textArea, kShadow), 0);  // grey text is the shadow grey
}

TEST(PaintMultiHeader, TextIsCentredVerticallyAndCutToOneLineWhenTooTall) {
    MultiHeader header;
    header.setFont(PlainFont());
    header.AddHeader(0, 0, "A", "Hi", 60, 0);
    header.AddHeader(0, 0, "B", "a long caption that cannot fit in two lines of this box", 60, 0);
    const QImage image = Paint(header);

    // The ink of each caption sits in the middle band of its box.
    const auto inkRows = [&](int left, int right) {
        // Without any ink these starting values stay as they are, so top is greater than bottom
        // and the ASSERT_LE below stops the test.
        int top = 100, bottom = -1;
        for (int y = 1; y < 23; ++y)
            for (int x = left; x <= right; ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair{top, bottom};
    };
    for (const auto& [top, bottom] : {inkRows(1, 58), inkRows(61, 118)}) {
        ASSERT_LE(top, bottom);
        // Compares the blank rows above the ink with those below. Ink in rows 8 to 15 leaves 7 and
        // 7 and passes; ink in rows 5 to 12 leaves 4 and 10, a difference of 6, and fails.
        EXPECT_LE(std::abs((top - 1) - (22 - bottom)), 4) << top << ".." << bottom;
    }
}
