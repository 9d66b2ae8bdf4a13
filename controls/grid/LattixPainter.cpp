/*
 * Turns the grid's rows and cells into pixels on an image the caller owns. PaintCells resolves the
 * colours once, walks the rows in view, shifts the cell rectangles by the scroll offsets and hands
 * them to DrawCell, which layers fill, grid lines, outline, focus rectangle, icon and content in
 * that order. The cells' Dirty marks link the passes: whoever changes a cell sets the mark, and a
 * pass takes it away. Text is measured against a tiny image with the backing image's resolution,
 * so measured and drawn widths agree. The check-box glyphs are built once and then copied from a
 * cached sheet.
 */
#include "LattixPainter.h"
#include "internal/LattixRowTable.h"

#include "GdiDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <limits>

namespace {
// 96 / 0.0254 is about 3779.5; QImage takes whole dots per metre, so it is rounded up.
constexpr int kDotsPerMeter = 3780;  // 96 dots per inch
// The border limits in CheckGlyphSheet and the tick table below are written for this size and have
// to change with it.
constexpr int kGlyphSize = 13;

QColor SystemQColor(int32_t n) { return OleColorToQColor(OleSystemColor(n)); }

// A colour that names no RGB value is passed on as -1, which paints white.
QColor CellColor(int32_t oleColor) {
    // An OLE colour keeps red in the lowest byte and blue in the third: 0xFF8000 gives red 0,
    // green 128, blue 255.
    const int32_t rgb = TranslateColor(static_cast<uint32_t>(oleColor));
    const uint32_t value = static_cast<uint32_t>(rgb) & 0x00FFFFFFu;
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// IntRect edges are taken as inclusive here, hence the + 1: left 0 and right 9 make a QRect 10
// pixels wide.
QRect ClosedRect(const IntRect& r) { return QRect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1); }

// Gives the horizontal part alone; the caller adds the vertical flag. A value that is neither
// centre nor right counts as left.
Qt::Alignment HorizontalAlignment(int32_t alignment) {
    switch (alignment) {
    case lxAlignCenter: return Qt::AlignHCenter;
    case lxAlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Rows of the tick inside the frame, with their ink columns.
constexpr std::array<std::pair<int, std::array<int, 5>>, 7> kTick = {{
    {3, {9, -1, -1, -1, -1}},
    {4, {8, 9, -1, -1, -1}},
    {5, {3, 7, 8, 9, -1}},
    {6, {3, 4, 6, 7, 8}},
    {7, {3, 4, 5, 6, 7}},
    {8, {4, 5, 6, -1, -1}},
    {9, {5, -1, -1, -1, -1}},
}};

// The icon as the disabled look draws it: every visible pixel in the grey.
QImage DisabledIcon(const QPixmap& pixmap, const QColor& grey) {
    // Unpremultiplied pixels let the grey be written as it is beside the old alpha, so soft icon
    // edges stay soft.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 0) image.setPixel(x, y, qRgba(grey.red(), grey.green(), grey.blue(), qAlpha(pixel)));
        }
    return image;
}

// The icon half covered by the highlight colour.
QImage BlendedIcon(const QPixmap& pixmap, const QColor& highlight) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // SourceAtop keeps the icon's own alpha: transparent pixels stay transparent and the highlight
    // tints the visible ones alone.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor half = highlight;
    half.setAlpha(128);
    p.fillRect(image.rect(), half);
    return image;
}
}  // namespace

// A 1 x 1 image is enough for reference_, because font metrics take just the resolution from it.
LattixPainter::LattixPainter(Lattix& grid) : grid_(grid), reference_(NewBackingImage(QSize(1, 1))) {}

QImage LattixPainter::NewBackingImage(QSize size) {
    // A QImage without width or height is null and cannot be painted on, so a collapsed window
    // still gets one pixel.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    return image;
}

// The sheet's column follows the tick and its row the disabled state; DrawCheckBox picks its
// source rectangle by the same offsets, so the two must change together. The grey is read when the
// sheet is first built and stays in it afterwards.
const QImage& LattixPainter::CheckGlyphSheet() {
    if (!glyphSheet_.isNull()) return glyphSheet_;
    QImage sheet(2 * kGlyphSize, 2 * kGlyphSize, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const QRgb grey = SystemQColor(SystemColor::GrayText).rgb();
    for (int disabled = 0; disabled <= 1; ++disabled) {
        for (int ticked = 0; ticked <= 1; ++ticked) {
            const int x0 = ticked * kGlyphSize;
            const int y0 = disabled * kGlyphSize;
            const QRgb ink = disabled ? grey : qRgb(0, 0, 0);
            // The frame is two pixels thick: rows and columns 0, 1, 11 and 12 take the ink, and 2
            // to 10 stay white for the tick.
            for (int y = 0; y < kGlyphSize; ++y)
                for (int x = 0; x < kGlyphSize; ++x)
                    if (y <= 1 || y >= 11 || x <= 1 || x >= 11) sheet.setPixel(x0 + x, y0 + y, ink);
            if (!ticked) continue;
            for (const auto& [row, columns] : kTick)
                for (const int column : columns)
                    if (column >= 0) sheet.setPixel(x0 + column, y0 + row, ink);
        }
    }
    glyphSheet_ = sheet;
    return glyphSheet_;
}

// Draws either the dirty cells or, with all set, the whole range in view. A cell of that range
// loses its Dirty mark even when it is scrolled out sideways, so after a change of hpos or vpos
// the caller must pass all; a pass over dirty cells would leave the old pixels standing.
void LattixPainter::PaintCells(QImage& image, int32_t vpos, int32_t hpos, bool all, bool focused) {
    const int32_t headerHeight = grid_.HeaderControl().Height();
    // Right and bottom lie one past the last pixel here, unlike the inclusive edges of a cell
    // rectangle.
    const IntRect client{0, 0, image.width(), image.height()};
    const bool enabled = grid_.Enabled();

    // Looked up once per pass rather than once per cell. A disabled grid turns the text and the
    // grid lines grey.
    PassColors colors;
    colors.grey = SystemQColor(SystemColor::GrayText);
    colors.disabledFace = SystemQColor(SystemColor::ButtonFace);
    colors.highlight = SystemQColor(SystemColor::Highlight);
    colors.background = CellColor(grid_.BackColor());
    colors.text = enabled ? CellColor(grid_.ForeColor()) : colors.grey;
    colors.gridLine = enabled ? CellColor(grid_.GridLinesColor()) : colors.grey;

    QPainter p(&image);
    p.setFont(grid_.Font());
    // The header lies over the top of the client area; the body is drawn below it.
    p.setClipRect(QRect(0, headerHeight, image.width(), std::max(0, image.height() - headerHeight)));

    const std::vector<int16_t> widths = grid_.GetColumnWidths();
    const int16_t lastColumn = static_cast<int16_t>(widths.size());
    const CellPos& selection = grid_.SelectedCellPos();
    // Stands in for a cell in the strip right of the columns; InitCell gives it no colour of its
    // own, so it takes the grid's background.
    GridCell empty;
    LattixRowTable::InitCell(empty);

    int32_t bottom = 0;
    const auto [first, last] = grid_.VisibleRowRange();
    // The test for r >= 1 skips a range that starts at 0, and it also ends the loop when last is
    // 32767 and ++r wraps round to a negative number.
    for (int16_t r = first; r >= 1 && r <= last; ++r) {
        GridRow& row = grid_.RowTable().RowAt(r);
        const int16_t cells = static_cast<int16_t>(row.Cells.size());
        for (int16_t c = 1; c <= cells; ++c) {
            GridCell& cell = row.Cells[c - 1];
            if (!cell.Dirty && !all) continue;
            cell.Dirty = false;
            // The selection is matched by row id and not by position, so it stays with its row
            // after a sort or an insertion.
            const bool selected = focused && enabled && selection.RowId == row.RowId && selection.Column == c;
            IntRect rect = grid_.CellRect(r, c, widths);
            // Moves from grid coordinates to the window's. With a header of 20 pixels and vpos 60,
            // a cell whose top is 60 lands at 20, directly under the header.
            MoveRect(rect, -hpos, headerHeight - vpos);
            if (RectsOverlap(rect, client)) DrawCell(p, colors, cell, rect, r, c, cells, selected);
        }
        // The strip right of the last column is drawn on every pass.
        IntRect rect = grid_.CellRect(r, lastColumn, widths);
        MoveRect(rect, -hpos, headerHeight - vpos);
        // The strip's right edge is the image width, one past the last pixel, so its right-hand
        // grid line falls outside the image. Row -1 tells DrawCell that there are no neighbours to
        // compare.
        if (rect.right < client.right)
            DrawCell(p, colors, empty, IntRect{rect.right + 1, rect.top, client.right, rect.bottom}, -1, -1, cells,
                     false);
        // Without rows in view bottom stays 0 and the fill below covers the whole body, the clip
        // keeping it off the header.
        bottom = rect.bottom;
    }
    if (bottom < client.bottom)
        FillRectExclusive(p, client.left, bottom + 1, client.right, client.bottom,
                          enabled ? colors.background : colors.disabledFace);
}

// A place outside the table counts as not highlighted, so an outline closes at the grid's borders.
// The column is checked against the row's own number of cells.
bool LattixPainter::HighlightedAt(int16_t row, int16_t column) const {
    if (row < 1 || row > grid_.RowTable().RowCount()) return false;
    const GridRow& r = grid_.RowTable().RowAt(row);
    return column >= 1 && column <= static_cast<int>(r.Cells.size()) && r.Cells[column - 1].Highlighted;
}

// Later layers lie over earlier ones, so the order matters: the outline covers the grid lines, and
// the focus rectangle covers the outline. The painter's state is saved and restored round the
// whole, so the clip and the bold font do not carry over to the next cell.
void LattixPainter::DrawCell(QPainter& p, const PassColors& colors, const GridCell& cell, const IntRect& rect,
                             int16_t row, int16_t column, int16_t columnCount, bool selected) {
    // Inclusive edges with right below left hold no pixel, as when a column has no width.
    if (rect.right < rect.left) return;
    p.save();
    // Nothing of a cell reaches its neighbours, so any cell can be drawn again alone.
    p.setClipRect(ClosedRect(rect), Qt::IntersectClip);

    // -1 means not highlighted, so neither the fill nor the outline branch below is taken.
    const int32_t style = cell.Highlighted ? grid_.HighlightStyle() : -1;
    const bool disabled = !(grid_.Enabled() && cell.Enabled);
    // The first match wins: a disabled cell shows the disabled face even when it is highlighted,
    // and a highlight fill hides the cell's own colour. A BackColor of -1 means the cell has none.
    QColor fill;
    if (disabled)
        fill = colors.disabledFace;
    else if (style == lxHighlightFill)
        fill = colors.highlight;
    else if (cell.BackColor == -1)
        fill = colors.background;
    else
        fill = CellColor(cell.BackColor);

    // With grid lines the fill leaves the last column and row of pixels to the lines: for left 0
    // and right 9 it covers 0 to 8 and the line takes 9. Without them the + 1 extends the fill
    // over those pixels.
    if (grid_.GridLines()) {
        FillRectExclusive(p, rect.left, rect.top, rect.right, rect.bottom, fill);
        DrawLineTo(p, rect.right, rect.top, rect.right, rect.bottom, colors.gridLine);
        // The line starts in the corner that the vertical line leaves out and ends at left - 1, so
        // that the pixel at left is still drawn.
        DrawLineTo(p, rect.right, rect.bottom, rect.left - 1, rect.bottom, colors.gridLine);
    } else {
        FillRectExclusive(p, rect.left, rect.top, rect.right + 1, rect.bottom + 1, fill);
    }

    bool topDrawn = false;
    if (style == lxHighlightOutline && row != -1)
        topDrawn = DrawHighlightOutline(p, rect, row, column, columnCount).first;

    // A command button is left out because DrawCellButton draws the focus rectangle on the
    // button's face.
    if (selected && cell.EditType != lxCommandButton) {
        if (style == lxHighlightOutline) {
            // Where the outline has a top edge, the focus rectangle starts one row lower and
            // leaves the outermost outline row visible.
            DrawFocusRect(p, rect.left, rect.top + (topDrawn ? 1 : 0), rect.right, rect.bottom);
        } else if (style == lxHighlightFill) {
            DrawFocusRect(p, rect.left, rect.top, rect.right, rect.bottom);
            DrawFocusRect(p, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
        } else {
            DrawFocusRect(p, rect.left, rect.top, rect.right, rect.bottom);
        }
    }

    QColor text = colors.text;
    // The empty branch is deliberate: check boxes and buttons keep the pass's text colour, since a
    // button's caption lies on its own face and not on the highlight fill.
    if (!cell.Enabled)
        text = colors.grey;
    else if (cell.EditType == lxCheckBox || cell.EditType == lxCommandButton) {
    } else if (style == lxHighlightFill)
        text = SystemQColor(SystemColor::HighlightText);
    else if (cell.ForeColor != -1)
        text = CellColor(cell.ForeColor);

    // Set before the content is drawn, because the text and button helpers measure with the
    // painter's current font.
    if (cell.Bold) p.setFont(grid_.BoldFont());

    IntRect content = rect;
    const std::shared_ptr<ImageList>& icons = grid_.Icons();
    if (icons && cell.Icon != 0) {
        // Icon numbers start at 1 and 0 means no icon, hence the - 1. The content moves right by
        // the icon's width and 2 pixels on both sides: a 16-pixel icon moves it by 20. That room
        // is kept even when the number lies beyond the list and nothing is drawn.
        DrawCellIcon(p, cell.Icon - 1, rect.left + 2, rect.top + 2, cell.Highlighted || selected, disabled);
        content.left += icons->IconSize().width() + 4;
    }

    switch (cell.EditType) {
    case lxCheckBox: DrawCheckBox(p, content, cell.Checked, disabled); break;
    case lxCommandButton: DrawCellButton(p, cell, content, selected, text); break;
    default: DrawCellText(p, content, cell.Text, cell.Alignment, text); break;
    }
    p.restore();
}

// Chooses between wrapped and single-line text by the height of the cell. The 2-pixel margins keep
// the text off the grid lines and the outline; a cell too small to hold them shows no text.
void LattixPainter::DrawCellText(QPainter& p, const IntRect& rect, const QString& text, int32_t alignment,
                                 const QColor& color) {
    if (text.isEmpty()) return;
    const int32_t left = rect.left + 2;
    const int32_t top = rect.top + 2;
    const int32_t right = rect.right - 2;
    const int32_t bottom = rect.bottom - 2;
    if (right <= left || bottom <= top) return;
    const QRect area(left, top, right - left, bottom - top);
    const QFontMetrics metrics(p.font(), &reference_);
    const double lineHeight = metrics.height();
    const Qt::Alignment horizontal = HorizontalAlignment(alignment);
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.setPen(color);
    // With a line height of 13, more than 19.5 pixels are needed: a cell from 0 to 24 has 20
    // between the margins and wraps, one from 0 to 23 has 19 and stays on a single line.
    if (top + lineHeight + lineHeight / 2.0 < bottom) {
        // Room for one and a half lines: wrapped from the top.
        p.drawText(area, int(horizontal | Qt::AlignTop | Qt::TextWordWrap), text);
    } else {
        // Text too wide for the line is cut with an ellipsis, measured with the font it is drawn
        // in.
        p.drawText(area, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                   metrics.elidedText(text, Qt::ElideRight, area.width()));
    }
    p.restore();
}

void LattixPainter::DrawCellIcon(QPainter& p, int32_t index, int32_t x, int32_t y, bool blended, bool disabled) {
    const std::shared_ptr<ImageList>& icons = grid_.Icons();
    // An image number beyond the list shows nothing.
    if (!icons || index < 0 || index >= icons->Images().size()) return;
    const QPixmap& pixmap = icons->Images().at(index);
    // The disabled look wins over the highlight blend.
    if (disabled)
        p.drawImage(QPoint(x, y), DisabledIcon(pixmap, SystemQColor(SystemColor::GrayText)));
    else if (blended)
        p.drawImage(QPoint(x, y), BlendedIcon(pixmap, SystemQColor(SystemColor::Highlight)));
    else
        p.drawPixmap(QPoint(x, y), pixmap);
}

// Draws two-pixel edges just towards neighbours that are not highlighted, so adjoining highlighted
// cells share one frame. With rows 2 and 3 of a column highlighted, row 2 draws the top edge, row
// 3 the bottom one, and no line runs between them.
std::pair<bool, bool> LattixPainter::DrawHighlightOutline(QPainter& p, const IntRect& r, int16_t row, int16_t column,
                                                          int16_t columnCount) {
    const QColor pen = SystemQColor(SystemColor::Highlight);
    bool top = false;
    bool bottom = false;
    if (row == 1 || !HighlightedAt(static_cast<int16_t>(row - 1), column)) {
        DrawLineTo(p, r.right, r.top, r.left - 1, r.top, pen);
        DrawLineTo(p, r.right, r.top + 1, r.left - 1, r.top + 1, pen);
        top = true;
    }
    if (column == 1 || !HighlightedAt(row, static_cast<int16_t>(column - 1))) {
        // The line ends at bottom + 1 so that the corner pixel at bottom is included; the cell's
        // clip would cut off whatever reached further.
        DrawLineTo(p, r.left, r.top, r.left, r.bottom + 1, pen);
        DrawLineTo(p, r.left + 1, r.top, r.left + 1, r.bottom + 1, pen);
    }
    if (row == grid_.RowTable().RowCount() || !HighlightedAt(static_cast<int16_t>(row + 1), column)) {
        DrawLineTo(p, r.left, r.bottom, r.right + 1, r.bottom, pen);
        DrawLineTo(p, r.left, r.bottom - 1, r.right + 1, r.bottom - 1, pen);
        bottom = true;
    }
    if (column == columnCount || !HighlightedAt(row, static_cast<int16_t>(column + 1))) {
        DrawLineTo(p, r.right, r.bottom, r.right, r.top - 1, pen);
        DrawLineTo(p, r.right - 1, r.bottom, r.right - 1, r.top - 1, pen);
    }
    return {top, bottom};
}

void LattixPainter::DrawCellButton(QPainter& p, const GridCell& cell, const IntRect& rect, bool selected,
                                   const QColor& color) {
    const QFontMetrics metrics(p.font(), &reference_);
    const int32_t textWidth = metrics.horizontalAdvance(cell.Text);
    IntRect face{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    // The 4 is the caption's margin, 2 pixels at either side of the face.
    const int32_t available = face.right - face.left - 4;
    // A short caption shrinks the face to its own width plus 4. In a cell from 0 to 99 the face
    // runs from 2 to 97 and 91 pixels are available; a centred caption of 41 moves both edges in
    // by 25, to 27 and 72. A longer caption leaves the face at full width and is elided further
    // down.
    if (textWidth < available) {
        if (cell.Alignment & 1) {
            face.left += (available - textWidth) / 2;
            face.right -= (available - textWidth) / 2;
        } else if (cell.Alignment & 2) {
            face.left = face.right - textWidth - 4;
        } else {
            face.right = face.left + textWidth + 4;
        }
    }
    FillRectExclusive(p, face.left, face.top, face.right, face.bottom, SystemQColor(SystemColor::ButtonFace));
    const QColor light = SystemQColor(SystemColor::ButtonHighlight);
    const QColor shadow = SystemQColor(SystemColor::ButtonShadow);
    const QColor dark = SystemQColor(SystemColor::DarkShadow3D);
    if (cell.Checked) {
        // Pressed: a shadow frame, and the face's content one pixel down and right.
        DrawLineTo(p, face.right, face.top, face.left, face.top, shadow);
        DrawLineTo(p, face.left, face.top, face.left, face.bottom, shadow);
        DrawLineTo(p, face.left, face.bottom, face.right, face.bottom, shadow);
        DrawLineTo(p, face.right, face.bottom, face.right, face.top, shadow);
        // Moved after the frame is drawn, so the frame stays in place while the focus rectangle
        // and the caption shift.
        MoveRect(face, 1, 1);
    } else {
        DrawLineTo(p, face.right, face.top, face.left, face.top, light);
        DrawLineTo(p, face.left, face.top, face.left, face.bottom, light);
        DrawLineTo(p, face.right - 1, face.top + 1, face.right - 1, face.bottom - 1, shadow);
        DrawLineTo(p, face.right - 1, face.bottom - 1, face.left, face.bottom - 1, shadow);
        // The dark edges come last and so own the corners that the light edges touched.
        DrawLineTo(p, face.right, face.top, face.right, face.bottom, dark);
        DrawLineTo(p, face.right, face.bottom, face.left - 1, face.bottom, dark);
    }
    if (selected) DrawFocusRect(p, face.left + 1, face.top + 1, face.right - 1, face.bottom - 1);
    // Takes back the margin added to the face: for edges 27 and 72 it is 41 pixels wide, just
    // enough for that 41-pixel caption without an ellipsis.
    const QRect area(face.left + 2, face.top + 2, (face.right - 2) - (face.left + 2),
                     (face.bottom - 2) - (face.top + 2));
    if (cell.Text.isEmpty() || area.width() <= 0 || area.height() <= 0) return;
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.setPen(color);
    p.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
               metrics.elidedText(cell.Text, Qt::ElideRight, area.width()));
    p.restore();
}

// Copies one glyph from the sheet, centred in the cell's content area. The height is not cut here;
// in a low row DrawCell's clip does that.
void LattixPainter::DrawCheckBox(QPainter& p, const IntRect& rect, bool checked, bool disabled) {
    IntRect glyph{0, 0, kGlyphSize - 1, kGlyphSize - 1};
    CenterRectIn(rect, glyph);
    int32_t left = glyph.left;
    int32_t width = kGlyphSize;
    // A cell narrower than the glyph shows the glyph's left part.
    if (left < rect.left) {
        left = rect.left;
        width = rect.right - rect.left + 1;
    }
    // An icon can push the content's left edge past its right one, which leaves no width.
    if (width <= 0) return;
    p.drawImage(QPoint(left, glyph.top), CheckGlyphSheet(),
                QRect(checked ? kGlyphSize : 0, disabled ? kGlyphSize : 0, width, kGlyphSize));
}

// Gives the width of the content alone, without the margins DrawCellText leaves at the sides, and
// 0 for a column with nothing to measure. Bold cells are measured in the bold font, as DrawCell
// draws them.
int16_t LattixPainter::ColumnFitWidth(int16_t column) const {
    const QFontMetrics normal(grid_.Font(), &reference_);
    const QFontMetrics bold(grid_.BoldFont(), &reference_);
    const std::shared_ptr<ImageList>& icons = grid_.Icons();
    int32_t widest = 0;
    for (int16_t r = 1; r <= grid_.RowTable().RowCount(); ++r) {
        const GridRow& row = grid_.RowTable().RowAt(r);
        if (column < 1 || column > static_cast<int>(row.Cells.size())) continue;
        const GridCell& cell = row.Cells[column - 1];
        int32_t width = 0;
        if (cell.EditType == lxCheckBox) {
            width = 45;
        } else if (!cell.Text.isEmpty()) {
            // The measured rectangle's right - left + 1, over every line of the text.
            width = (cell.Bold ? bold : normal).boundingRect(QRect(), Qt::AlignLeft, cell.Text).width() + 1;
        }
        // The same icon room as DrawCell reserves.
        if (icons && cell.Icon != 0) width += icons->IconSize().width() + 4;
        widest = std::max(widest, width);
    }
    // Stopping 4 short of the 16-bit limit lets a caller add a margin of up to 4 without overflow.
    return static_cast<int16_t>(std::min<int32_t>(widest, std::numeric_limits<int16_t>::max() - 4));
}
