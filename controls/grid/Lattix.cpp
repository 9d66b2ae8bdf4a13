// The grid's published members, sorting, hit testing, geometry and scroll bars.
#include "Lattix.h"
#include "LattixHandles.h"
#include "internal/LattixRowTable.h"

#include "CheckedInt.h"
#include "SortFunctions.h"

#include <algorithm>
#include <numeric>

// Stores the grid's published settings, sorts its rows and turns client pixels into cells and
// back, handing all drawing to an optional surface. Most changes end in RepaintCells, which
// reaches the surface only while ReDraw is on. Geometry reads the live offsets from the scroll
// bars, while lastVerticalOffset_ and lastHorizontalOffset_ remember where the content was last
// drawn; ScrollContent moves the pixels by the difference. Any path that repaints everything after
// a range change must therefore record the offsets as well. Grids are made through a shared
// pointer because the row, cell and header handles are built with shared_from_this.
std::shared_ptr<Lattix> Lattix::Create() { return std::shared_ptr<Lattix>(new Lattix); }

// Plain ScrollBarModel bars are installed at once, so the offset and geometry methods can
// dereference both bars before any window supplies its own.
Lattix::Lattix() : rowTable_(std::make_unique<LattixRowTable>(*this)) {
    header_.setEvents(this);
    setScrollBars(std::make_unique<ScrollBarModel>(), std::make_unique<ScrollBarModel>());
    boldFont_ = font_;
    boldFont_.setWeight(QFont::Bold);
}

// The header holds a raw pointer to this grid as its event receiver, so it is cleared before the
// members are destroyed.
Lattix::~Lattix() { header_.setEvents(nullptr); }

// Both bars must be non-null, since they are used here and later without a check. The grid owns
// them, so the captured this in onChange stays valid as long as the grid keeps the bar. Clearing
// the shown flags makes the next update treat each bar as newly shown, setting its page and
// starting it at 0.
void Lattix::setScrollBars(std::unique_ptr<GridScrollBar> vertical, std::unique_ptr<GridScrollBar> horizontal) {
    verticalBar_ = std::move(vertical);
    horizontalBar_ = std::move(horizontal);
    for (GridScrollBar* bar : {verticalBar_.get(), horizontalBar_.get()}) {
        bar->setSmallChange(20);
        bar->onChange = [this] { ScrollBarMoved(); };
    }
    verticalShown_ = false;
    horizontalShown_ = false;
}

void Lattix::EndAllEdits(bool cancel, bool repaint) {
    if (surface_) surface_->EndAllEdits(cancel, repaint);
}

void Lattix::NotifyPropertyChanged(const QString& name) {
    if (surface_) surface_->PropertyChanged(name);
}

::Cell Lattix::MakeCell(int32_t rowId, int16_t column) { return ::Cell(shared_from_this(), rowId, column); }

::Header Lattix::MakeHeader(int16_t index) { return ::Header(shared_from_this(), index); }

// ---- Published members ----------------------------------------------------------

void Lattix::setEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    header_.setEnabled(value);
    verticalBar_->setEnabled(value);
    horizontalBar_->setEnabled(value);
    RepaintCells(true);
    NotifyPropertyChanged(QStringLiteral("Enabled"));
}

void Lattix::setHighlightStyle(int32_t value) {
    highlightStyle_ = value;
    RepaintCells(true);
}

void Lattix::setDateFormat(const QString& value) {
    dateFormat_ = value;
    RepaintCells(true);
    NotifyPropertyChanged(QStringLiteral("DateFormat"));
}

void Lattix::setIcons(const VariantValue& value) {
    // The type name check is what justifies the unchecked pointer cast on the next line.
    if (!value.isObject() || value.object()->typeName() != QLatin1String("ImageList")) RaiseGridError(12);
    imageList_ = std::static_pointer_cast<ImageList>(value.object());
}

::Headers Lattix::Headers() { return ::Headers(shared_from_this(), 0, false); }

::Rows Lattix::Rows() { return ::Rows(shared_from_this()); }

bool Lattix::HasFocus() const { return surface_ && (surface_->WindowHasFocus() || surface_->EditorOpen()); }

void Lattix::setFont(const QFont& font) {
    font_ = font;
    header_.setFont(font);
    // The bold font is derived afresh from the new font, so the two differ in weight alone.
    boldFont_ = font;
    boldFont_.setWeight(QFont::Bold);
    RepaintCells(true);
}

std::optional<::Row> Lattix::SelectedRow() {
    // Row id 0 marks an empty position, here meaning that nothing is selected.
    if (selectedCellPos_.RowId == 0) return std::nullopt;
    return ::Row(shared_from_this(), selectedCellPos_.RowId);
}

std::optional<::Cell> Lattix::SelectedCell() {
    if (selectedCellPos_.RowId == 0) return std::nullopt;
    return MakeCell(selectedCellPos_.RowId, selectedCellPos_.Column);
}

void Lattix::setSelectedCell(const std::optional<::Cell>& cell) {
    CellPos target;
    if (cell) {
        // Everything is checked before the selection moves.
        target.RowIndex = rowTable_->RowPosition(cell->RowIdOf());
        target.Column = cell->ParentHeader().Column();
        target.RowId = cell->RowIdOf();
    }
    // Without a cell, target is still the empty position. Shift 0 says that neither Shift nor Ctrl
    // is held.
    MoveSelection(target, 0);
    RepaintCells(false);
}

template <typename T>
void Lattix::SetLookProperty(T& field, const T& value, const QString& name) {
    // Setting an equal value neither repaints nor reports a change.
    if (value == field) return;
    field = value;
    RepaintCells(true);
    NotifyPropertyChanged(name);
}

void Lattix::setGridLines(bool value) { SetLookProperty(gridLines_, value, QStringLiteral("GridLines")); }

void Lattix::setGridLinesColor(int32_t value) {
    SetLookProperty(gridLinesColor_, value, QStringLiteral("GridLinesColor"));
}

void Lattix::setForeColor(int32_t value) { SetLookProperty(foreColor_, value, QStringLiteral("ForeColor")); }

void Lattix::setBackColor(int32_t value) { SetLookProperty(backColor_, value, QStringLiteral("BackColor")); }

void Lattix::Refresh() {
    if (surface_) surface_->PaintCells(VerticalOffset(), HorizontalOffset(), true);
    header_.Refresh();
}

bool Lattix::StartEdit(const ::Cell& objCell) {
    return StartCellEdit(CellPos{objCell.RowIdOf(), objCell.ColumnOf(), 0});
}

// Tells whether the cell can be edited in place, and opens its editor when a surface exists and no
// editor is open. True can therefore come back without a new editor. With no editor open,
// editCellPos_ takes the requested position even if the cell is then refused.
bool Lattix::StartCellEdit(const CellPos& pos) {
    // An open editor commits to the edited cell, so that cell stays the edited one
    // until the editor closes; no second editor opens beside it.
    const bool editorOpen = EditorOpen();
    CellPos target = pos;
    target.RowIndex = rowTable_->RowIndexOfId(pos.RowId);
    if (!editorOpen) editCellPos_ = target;
    // Index 0 means the id no longer belongs to a row; RowAt counts from 1.
    if (target.RowIndex == 0) return false;
    const GridRow& row = rowTable_->RowAt(target.RowIndex);
    if (pos.Column < 1 || pos.Column > static_cast<int>(row.Cells.size())) return false;
    const GridCell& cell = row.Cells[pos.Column - 1];
    if (!cell.Enabled || cell.Locked) return false;
    switch (cell.EditType) {
    case lxEdit:
    case lxEditMultiLine:
    case lxComboBox:
    case lxListBox:
    case lxDate:
        if (surface_ && !editorOpen) surface_->OpenEditor(editCellPos_);
        return true;
    default: return false;
    }
}

void Lattix::EndEdit() { EndAllEdits(false, true); }

std::optional<::Cell> Lattix::HitTest(int32_t lngX, int32_t lngY) {
    const CellPos pos = HitTestCell(lngX, lngY);
    if (pos.RowId == 0) return std::nullopt;
    return MakeCell(pos.RowId, pos.Column);
}

// Sorts positions, not rows: order[k] is the zero-based old position of the row that goes to place
// k. Texts b, a, c sorted ascending give 1, 0, 2, which Reorder then applies to the table.
void Lattix::Sort(const ::Header& objHeader, int32_t eSortOrder, int32_t eType) {
    if (eType == lxSortNone) return;
    const int16_t column = objHeader.Column();
    // This has to precede the column check, which reads the first row to learn how many columns
    // there are.
    if (rowTable_->Empty()) return;
    if (column < 1 || column > static_cast<int>(rowTable_->RowAt(1).Cells.size()))
        RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);

    // Each text is turned into its sort key once; the stable sort then gives the
    // order of a bubble sort that swaps only neighbours comparing above 0.
    const int16_t count = rowTable_->RowCount();
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (int16_t r = 1; r <= count; ++r)
        keys.emplace_back(eType, VariantValue(rowTable_->RowAt(r).Cells[column - 1].Text));
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].compare(eSortOrder, keys[b]) < 0; });
    if (rowTable_->Reorder(order)) RepaintCells(true);
}

void Lattix::setRowsHeight(int16_t value) {
    // The minimum also keeps this setter from storing 0, by which VisibleRowRange divides.
    if (value < kMinimumRowsHeight) RaiseGridError(8, QString::number(value));
    rowsHeight_ = value;
    RepaintCells(true);
    NotifyPropertyChanged(QStringLiteral("RowsHeight"));
}

// ---- Geometry, scrolling and repainting ------------------------------------------

void Lattix::Resize(int32_t width, int32_t height) {
    // Open editors commit without a repaint of their own, because the whole view is painted
    // further down.
    EndAllEdits(false, false);
    // A bar that appears or goes changes the client area and resizes again inside.
    struct ResizeScope {
        bool& flag;
        // Initialised before the constructor body sets the flag, so it is true for the outermost
        // call alone. A nested resize leaves resizing_ set, and the outermost scope clears it even
        // when an exception leaves the method.
        bool outer = !flag;
        explicit ResizeScope(bool& f) : flag(f) { flag = true; }
        ~ResizeScope() {
            if (outer) flag = false;
        }
    } scope(resizing_);
    controlWidth_ = width;
    controlHeight_ = height;
    // The vertical bar goes first because showing or hiding it can change the client width. The
    // header's minimum width and the horizontal bar then read the width left by any nested resize.
    UpdateVerticalScrollBar(true);
    header_.setMinimumWidth(ClientWidth());
    UpdateHorizontalScrollBar(true);
    AlignHeaderToScroll();
    RepaintCells(true);
    // AlignDrawnOffsets does nothing during a resize, so the offsets just painted are recorded
    // here.
    lastVerticalOffset_ = VerticalOffset();
    lastHorizontalOffset_ = HorizontalOffset();
}

int32_t Lattix::ClientHeight() const { return controlHeight_ - header_.Height(); }

// Edges are inclusive. With widths 50 and 80 and rows 20 high, row 3, column 2 gives left 50, top
// 40, right 129, bottom 59. A column out of range gets width 0, so its right edge lies one pixel
// before its left.
IntRect Lattix::CellRect(int16_t rowIndex, int16_t column, const std::vector<int16_t>& widths) const {
    int32_t left = 0;
    for (int c = 1; c < column && c <= static_cast<int>(widths.size()); ++c) left += widths[c - 1];
    const int32_t width = column >= 1 && column <= static_cast<int>(widths.size()) ? widths[column - 1] : 0;
    const int32_t top = rowsHeight_ * (rowIndex - 1);
    return IntRect{left, top, left + width - 1, top + rowsHeight_ - 1};
}

// With rows 20 high, offset 45 and client height 100, first is 45 / 20 + 1 = 3 and last is 5 + 3 +
// 1 = 9, cut to the row count. The added row covers partly visible rows at both edges.
std::pair<int16_t, int16_t> Lattix::VisibleRowRange() const {
    const int32_t first = VerticalOffset() / rowsHeight_ + 1;
    const int32_t last = std::min<int32_t>(ClientHeight() / rowsHeight_ + first + 1, rowTable_->RowCount());
    return {static_cast<int16_t>(std::min<int32_t>(first, std::numeric_limits<int16_t>::max())),
            static_cast<int16_t>(last)};
}

// The client point is moved into content pixels, where the first row starts at 0 below the header.
// With a header 20 high and offset 40, y 45 becomes 65, which lies in row 4 when rows are 20 high.
CellPos Lattix::HitTestCell(int32_t x, int32_t y) const {
    const int32_t contentX = x + HorizontalOffset();
    const int32_t contentY = y + VerticalOffset() - header_.Height();
    const std::vector<int16_t> widths = GetColumnWidths();
    const auto [first, last] = VisibleRowRange();
    // The test for r >= 1 ends the loop if r wraps to a negative value after 32767.
    for (int16_t r = first; r <= last && r >= 1; ++r) {
        const int16_t cells = static_cast<int16_t>(rowTable_->RowAt(r).Cells.size());
        for (int16_t c = 1; c <= cells; ++c)
            if (PointInRect(CellRect(r, c, widths), contentX, contentY))
                return CellPos{rowTable_->RowAt(r).RowId, c, r};
    }
    return CellPos{};
}

// Moves the bars only when the cell reaches outside the view. A column of 0 or less asks for the
// row alone; column 1 then merely stands in to compute the rectangle.
void Lattix::EnsureCellVisible(int16_t rowIndex, int16_t column) {
    const IntRect rect = CellRect(rowIndex, column > 0 ? column : int16_t{1}, GetColumnWidths());
    const int32_t v = VerticalOffset();
    const int32_t h = HorizontalOffset();
    const int32_t clientHeight = ClientHeight();
    const int32_t clientWidth = ClientWidth();
    if (column > 0) {
        if (rect.left < h)
            horizontalBar_->setValue(rect.left);
        else if (h + clientWidth - 1 < rect.right)
            horizontalBar_->setValue(rect.right - clientWidth);
    }
    if (rect.top < v)
        verticalBar_->setValue(rect.top);
    else if (v + clientHeight - 1 < rect.bottom)
        verticalBar_->setValue(rect.bottom + rowsHeight_ - clientHeight);
}

// Page and content size are in pixels. The page values are set when the bar first appears or on
// reset; otherwise only the maximum follows the content. The position returns to 0 only for a
// newly shown bar, so a resize does not send a scrolled grid back to the start.
void Lattix::UpdateScrollBar(GridScrollBar& bar, bool& shown, int32_t page, int32_t size, bool reset) {
    bar.setVisible(size > page);
    if (!bar.Visible()) {
        shown = false;
        return;
    }
    bar.setMax(size);
    if (!shown || reset) {
        bar.setLargeChange(page);
        bar.setPageSize(page);
        if (!shown) bar.setValue(0);
    }
    shown = true;
}

void Lattix::UpdateVerticalScrollBar(bool reset) {
    UpdateScrollBar(*verticalBar_, verticalShown_, ClientHeight(), MulInt32(rowTable_->RowCount(), rowsHeight_), reset);
    AlignDrawnOffsets();
}

void Lattix::UpdateHorizontalScrollBar(bool reset) {
    UpdateScrollBar(*horizontalBar_, horizontalShown_, ClientWidth(), header_.WidthPixels(), reset);
    AlignDrawnOffsets();
}

void Lattix::AlignDrawnOffsets() {
    // A resize repaints everything and takes the offsets itself.
    if (resizing_) return;
    // The window clamps a position into a smaller range, and a hidden bar reads 0,
    // without telling anyone.
    const int32_t x = HorizontalOffset();
    const int32_t y = VerticalOffset();
    if (x != lastHorizontalOffset_ || y != lastVerticalOffset_) ScrollContent(x, y);
}

int32_t Lattix::VerticalOffset() const { return verticalBar_->Visible() ? verticalBar_->Value() : 0; }

int32_t Lattix::HorizontalOffset() const { return horizontalBar_->Visible() ? horizontalBar_->Value() : 0; }

void Lattix::AlignHeaderToScroll() { header_.setLeft(-HorizontalOffset()); }

// The editor's text is committed before the content moves from under it.
void Lattix::ScrollBarMoved() {
    EndAllEdits(false, false);
    ScrollContent(HorizontalOffset(), VerticalOffset());
}

void Lattix::ScrollContent(int32_t x, int32_t y) {
    if (x == lastHorizontalOffset_ && y == lastVerticalOffset_) return;
    std::vector<IntRect> uncovered;
    // The shift is old minus new: going from offset 0 to 20 moves the pixels by -20, that is,
    // upwards.
    if (surface_) uncovered = surface_->ScrollPixels(lastHorizontalOffset_ - x, lastVerticalOffset_ - y);
    // Strips arrive in client pixels, but cells are marked in content pixels, hence the same
    // conversion as in HitTestCell.
    for (IntRect& strip : uncovered) MarkDirtyInRect(MoveRect(strip, x, y - header_.Height()));
    // Compared before the stored offset is overwritten; the header needs moving only for a
    // sideways scroll.
    const bool horizontal = x != lastHorizontalOffset_;
    lastVerticalOffset_ = y;
    lastHorizontalOffset_ = x;
    RepaintCells(false);
    if (horizontal) {
        AlignHeaderToScroll();
        header_.Refresh();
    }
}

// ReDraw starts False and setReDraw paints nothing itself, so a caller who turns it on must still
// ask for a paint.
void Lattix::RepaintCells(bool all) {
    if (reDraw_ && surface_) surface_->PaintCells(VerticalOffset(), HorizontalOffset(), all);
}

// ---- Header events ---------------------------------------------------------------

void Lattix::HeaderClick(int16_t intHeaderIndex) {
    EndAllEdits(false, true);
    if (events_) events_->HeaderClick(MakeHeader(intHeaderIndex));
}

// Unlike a header click, which commits, a width change cancels the open edit. The new width is not
// taken from the arguments, since the scroll range and cell rectangles read the header directly.
void Lattix::HeaderResize(int16_t, int32_t) {
    EndAllEdits(true, true);
    UpdateHorizontalScrollBar(false);
    AlignHeaderToScroll();
    RepaintCells(true);
    lastVerticalOffset_ = VerticalOffset();
    lastHorizontalOffset_ = HorizontalOffset();
}

void Lattix::HeaderResizeFinished(int16_t intHeaderIndex) {
    if (events_) events_->HeaderResizeFinished(MakeHeader(intHeaderIndex));
}

void Lattix::DividerDblClick(int16_t intHeaderIndex) {
    EndAllEdits(true, true);
    // The header index is first turned into the leaf column that the surface measures. A content
    // width of 60 makes the header 64 wide; without a surface the fit is 0 and the width 4.
    const int16_t fit = surface_ ? surface_->ColumnFitWidth(header_.HeaderColumnIndex(intHeaderIndex)) : int16_t{0};
    header_.setHeaderWidth(intHeaderIndex, fit + 4);
    UpdateHorizontalScrollBar(false);
    AlignHeaderToScroll();
    RepaintCells(true);
}
