// The selected cell and the highlight that follows it: one cell, one row, or in
// multi-row mode a set of rows built with Shift (ranges from an anchor) and Ctrl
// (single rows toggled).
#include "Lattix.h"
#include "LattixHandles.h"

#include <algorithm>

std::optional<std::vector<int32_t>> Lattix::HighlightedRows() const {
    if (!hasHighlightedRows_) return std::nullopt;
    return highlightedRows_;
}

void Lattix::SetCellDirty(int32_t rowId, int16_t column) {
    const int16_t position = RowIndexOfId(rowId);
    if (position == 0) return;
    std::vector<GridCell>& cells = rows_[position - 1].Cells;
    if (column >= 1 && column <= static_cast<int>(cells.size())) cells[column - 1].Dirty = true;
}

void Lattix::MarkSelectedDirty() { SetCellDirty(selectedCellPos_.RowId, selectedCellPos_.Column); }

void Lattix::MarkNeighbourRowsDirty(int16_t rowIndex) {
    if (rowIndex - 1 > 0) MarkRowDirty(static_cast<int16_t>(rowIndex - 1));
    if (rowIndex + 1 <= RowCount()) MarkRowDirty(static_cast<int16_t>(rowIndex + 1));
}

void Lattix::UnhighlightCollected() {
    for (const int32_t rowId : highlightedRows_)
        if (RowIndexOfId(rowId) > 0) SetRowHighlighted(rowId, false);
}

void Lattix::MoveSelection(const CellPos& target, int16_t shift) {
    UpdateHighlight(selectedCellPos_, target, shift);
    if (target.RowId == selectedCellPos_.RowId && target.Column == selectedCellPos_.Column) return;

    const CellPos previous = selectedCellPos_;
    const bool previousExists = RowIndexOfId(previous.RowId) > 0;
    if (previousExists) SetCellDirty(previous.RowId, previous.Column);

    selectedCellPos_ = target;
    if (target.RowId > 0) {
        SetCellDirty(target.RowId, target.Column);
        EnsureCellVisible(target.RowIndex, target.Column);
    }
    // Both events come after the move: during CellLostFocus SelectedCell is already the new cell.
    if (previousExists && events_) events_->CellLostFocus(MakeCell(previous.RowId, previous.Column));
    if (target.RowId != 0 && events_) events_->CellGotFocus(MakeCell(target.RowId, target.Column));
}

void Lattix::UpdateHighlight(const CellPos& previous, const CellPos& target, int16_t shift) {
    if (highlightMode_ == lxHighlightNone) return;
    hasHighlightedRows_ = true;
    const bool fill = highlightStyle_ == lxHighlightFill;

    if (highlightMode_ == lxHighlightMultiRow && (shift & (kShiftMask | kCtrlMask))) {
        if (highlightAnchor_.RowId == 0) highlightAnchor_ = previous;
        int16_t outlineRow = 0;
        if (shift & kShiftMask) {
            if (shift == kShiftMask) {
                UnhighlightCollected();
                highlightedRows_.clear();
                highlightedRowSet_.clear();
            }
            // Without an anchor that still exists the range starts at the target.
            if (RowIndexOfId(highlightAnchor_.RowId) == 0) highlightAnchor_ = target;
            const int16_t a = RowIndexOfId(highlightAnchor_.RowId);
            const int16_t b = RowIndexOfId(target.RowId);
            if (a > 0 && b > 0) {
                for (int16_t i = std::min(a, b); i <= std::max(a, b); ++i) {
                    const int32_t rowId = rows_[i - 1].RowId;
                    if (highlightedRowSet_.insert(rowId).second) {
                        highlightedRows_.push_back(rowId);
                        SetRowHighlighted(rowId, fill);
                    } else if (!fill) {
                        MarkRowDirty(i);
                    }
                }
            }
            if (fill) return;
            outlineRow = RowIndexOfId(highlightAnchor_.RowId);
        } else {
            highlightAnchor_ = target;
            if (previous.RowId > 0) SetCellDirty(previous.RowId, previous.Column);
            if (target.RowId <= 0 || RowIndexOfId(target.RowId) == 0) return;
            if (highlightedRowSet_.erase(target.RowId) > 0) {
                highlightedRows_.erase(std::find(highlightedRows_.begin(), highlightedRows_.end(), target.RowId));
                SetRowHighlighted(target.RowId, false);
            } else {
                highlightedRowSet_.insert(target.RowId);
                highlightedRows_.push_back(target.RowId);
                SetRowHighlighted(target.RowId, true);
            }
            if (fill) return;
            outlineRow = RowIndexOfId(target.RowId);
        }
        // The outline is drawn only on edges not shared with a highlighted neighbour.
        MarkNeighbourRowsDirty(outlineRow);
        return;
    }

    highlightAnchor_.RowId = 0;
    if (previous.RowId > 0) {
        if (highlightMode_ == lxHighlightCell) {
            const int16_t position = RowIndexOfId(previous.RowId);
            if (position > 0 && previous.Column >= 1 && previous.Column <= static_cast<int>(rows_[position - 1].Cells.size())) {
                GridCell& cell = rows_[position - 1].Cells[previous.Column - 1];
                cell.Highlighted = false;
                cell.Dirty = true;
            }
        } else {
            if (RowIndexOfId(previous.RowId) > 0) SetRowHighlighted(previous.RowId, false);
            UnhighlightCollected();
            highlightedRows_.clear();
            highlightedRowSet_.clear();
            hasHighlightedRows_ = false;
        }
    }
    const int16_t position = RowIndexOfId(target.RowId);
    if (target.RowId <= 0 || position == 0) return;
    if (highlightMode_ == lxHighlightCell) {
        if (target.Column >= 1 && target.Column <= static_cast<int>(rows_[position - 1].Cells.size())) {
            GridCell& cell = rows_[position - 1].Cells[target.Column - 1];
            cell.Highlighted = true;
            cell.Dirty = true;
        }
    } else {
        SetRowHighlighted(target.RowId, true);
    }
}
