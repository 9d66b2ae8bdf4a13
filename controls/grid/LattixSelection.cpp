// The selected cell and the highlight that follows it: one cell, one row, or in
// multi-row mode a set of rows built with Shift (ranges from an anchor) and Ctrl
// (single rows toggled).
#include "Lattix.h"
#include "LattixHandles.h"
#include "internal/LattixRowTable.h"

#include <algorithm>

// No value and an empty list are different answers. The flag is set by the first UpdateHighlight
// with a highlight mode on, so in cell mode the caller gets an empty list rather than nothing.
std::optional<std::vector<int32_t>> Lattix::HighlightedRows() const {
    if (!hasHighlightedRows_) return std::nullopt;
    return highlightedRows_;
}

void Lattix::MarkSelectedDirty() { rowTable_->SetCellDirty(selectedCellPos_.RowId, selectedCellPos_.Column); }

// Positions run from 1 to RowCount. With 5 rows, row 1 marks only row 2 and row 5 marks only row
// 4.
void Lattix::MarkNeighbourRowsDirty(int16_t rowIndex) {
    if (rowIndex - 1 > 0) rowTable_->MarkRowDirty(static_cast<int16_t>(rowIndex - 1));
    if (rowIndex + 1 <= rowTable_->RowCount()) rowTable_->MarkRowDirty(static_cast<int16_t>(rowIndex + 1));
}

// Collected ids can outlast their rows, so ids that no longer have a position are skipped. The
// list and the set stay filled; the caller has to clear both.
void Lattix::UnhighlightCollected() {
    for (const int32_t rowId : highlightedRows_)
        if (rowTable_->RowIndexOfId(rowId) > 0) rowTable_->SetRowHighlighted(rowId, false);
}

void Lattix::MoveSelection(const CellPos& target, int16_t shift) {
    // The highlight is updated before the test for an unchanged cell, so a Ctrl press on the cell
    // already selected still toggles its row, although no focus event follows.
    UpdateHighlight(selectedCellPos_, target, shift);
    if (target.RowId == selectedCellPos_.RowId && target.Column == selectedCellPos_.Column) return;

    // The copy is needed because selectedCellPos_ is overwritten before CellLostFocus reports the
    // old cell.
    const CellPos previous = selectedCellPos_;
    const bool previousExists = rowTable_->RowIndexOfId(previous.RowId) > 0;
    if (previousExists) rowTable_->SetCellDirty(previous.RowId, previous.Column);

    selectedCellPos_ = target;
    if (target.RowId > 0) {
        rowTable_->SetCellDirty(target.RowId, target.Column);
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
        // A RowId of 0 means no anchor. After a plain move to row 3, Shift on row 6 anchors at row
        // 3 and collects rows 3 to 6; Shift on row 2 then keeps that anchor and collects rows 2 to
        // 3.
        if (highlightAnchor_.RowId == 0) highlightAnchor_ = previous;
        int16_t outlineRow = 0;
        if (shift & kShiftMask) {
            // Shift alone replaces the collected rows. Ctrl+Shift gives 1 | 2 = 3, fails this test
            // and adds its range to them.
            if (shift == kShiftMask) {
                UnhighlightCollected();
                highlightedRows_.clear();
                highlightedRowSet_.clear();
            }
            // Without an anchor that still exists the range starts at the target.
            if (rowTable_->RowIndexOfId(highlightAnchor_.RowId) == 0) highlightAnchor_ = target;
            // The anchor is looked up again by id, because the RowIndex stored in it is only the
            // position at the time it was made.
            const int16_t a = rowTable_->RowIndexOfId(highlightAnchor_.RowId);
            const int16_t b = rowTable_->RowIndexOfId(target.RowId);
            if (a > 0 && b > 0) {
                for (int16_t i = std::min(a, b); i <= std::max(a, b); ++i) {
                    const int32_t rowId = rowTable_->RowAt(i).RowId;
                    // The set decides whether a row is new, which keeps duplicates out of the list
                    // where ranges overlap.
                    if (highlightedRowSet_.insert(rowId).second) {
                        highlightedRows_.push_back(rowId);
                        rowTable_->SetRowHighlighted(rowId, fill);
                    } else if (!fill) {
                        rowTable_->MarkRowDirty(i);
                    }
                }
            }
            if (fill) return;
            outlineRow = rowTable_->RowIndexOfId(highlightAnchor_.RowId);
        } else {
            // The toggled row becomes the anchor even when it is being switched off, so a
            // following Shift range starts from it.
            highlightAnchor_ = target;
            if (previous.RowId > 0) rowTable_->SetCellDirty(previous.RowId, previous.Column);
            if (target.RowId <= 0 || rowTable_->RowIndexOfId(target.RowId) == 0) return;
            if (highlightedRowSet_.erase(target.RowId) > 0) {
                // The result of find is erased unchecked, which relies on the set and the list
                // holding the same ids. Change them together.
                highlightedRows_.erase(std::find(highlightedRows_.begin(), highlightedRows_.end(), target.RowId));
                rowTable_->SetRowHighlighted(target.RowId, false);
            } else {
                highlightedRowSet_.insert(target.RowId);
                highlightedRows_.push_back(target.RowId);
                rowTable_->SetRowHighlighted(target.RowId, true);
            }
            if (fill) return;
            outlineRow = rowTable_->RowIndexOfId(target.RowId);
        }
        // The outline is drawn only on edges not shared with a highlighted neighbour.
        MarkNeighbourRowsDirty(outlineRow);
        return;
    }

    // A plain move forgets the anchor, so the next Shift or Ctrl press sets a new one.
    highlightAnchor_.RowId = 0;
    if (previous.RowId > 0) {
        if (highlightMode_ == lxHighlightCell) {
            const int16_t position = rowTable_->RowIndexOfId(previous.RowId);
            // Column is 1-based and Cells is 0-based, and the remembered column may lie beyond the
            // row's cells.
            if (position > 0 && previous.Column >= 1 &&
                previous.Column <= static_cast<int>(rowTable_->RowAt(position).Cells.size())) {
                GridCell& cell = rowTable_->RowAt(position).Cells[previous.Column - 1];
                cell.Highlighted = false;
                cell.Dirty = true;
            }
        } else {
            // The row highlighted by a plain move is never put in highlightedRows_, so it has to
            // be switched off separately from the collected ones.
            if (rowTable_->RowIndexOfId(previous.RowId) > 0) rowTable_->SetRowHighlighted(previous.RowId, false);
            UnhighlightCollected();
            highlightedRows_.clear();
            highlightedRowSet_.clear();
            hasHighlightedRows_ = false;
        }
    }
    const int16_t position = rowTable_->RowIndexOfId(target.RowId);
    // A move to no cell ends here, with the old highlight already removed. RowAt below needs a
    // position of at least 1.
    if (target.RowId <= 0 || position == 0) return;
    if (highlightMode_ == lxHighlightCell) {
        if (target.Column >= 1 && target.Column <= static_cast<int>(rowTable_->RowAt(position).Cells.size())) {
            GridCell& cell = rowTable_->RowAt(position).Cells[target.Column - 1];
            cell.Highlighted = true;
            cell.Dirty = true;
        }
    } else {
        rowTable_->SetRowHighlighted(target.RowId, true);
    }
}
