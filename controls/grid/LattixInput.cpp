// The grid's keyboard, mouse and focus handling, keyboard navigation, Tab within a
// row, and the events the editors raise. The window translates its events into
// these calls; everything here works without a window.
#include "Lattix.h"
#include "LattixHandles.h"
#include "internal/LattixRowTable.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsNavigationKey(int16_t key) {
    switch (key) {
    case VirtualKey::Right:
    case VirtualKey::Left:
    case VirtualKey::Up:
    case VirtualKey::Down:
    case VirtualKey::Home:
    case VirtualKey::End:
    case VirtualKey::PageUp:
    case VirtualKey::PageDown: return true;
    default: return false;
    }
}

// Keys that never start an edit, whatever the shift state.
bool KeepsEditorClosed(int16_t key) {
    switch (key) {
    // A modifier pressed alone types nothing; the X server sends its press without its own flag.
    case VirtualKey::Shift:
    case VirtualKey::Control:
    case VirtualKey::Alt:
    case VirtualKey::Meta:
    case VirtualKey::Escape:
    case VirtualKey::Insert:
    case VirtualKey::Delete:
    case VirtualKey::NumLock:
    case VirtualKey::Tab:
    case VirtualKey::CapsLock: return true;
    default: return key >= VirtualKey::F1 && key <= VirtualKey::F16;
    }
}

bool OpensEditorOnEnter(int32_t editType) {
    switch (editType) {
    case lxEdit:
    case lxEditMultiLine:
    case lxComboBox:
    case lxListBox:
    case lxDate: return true;
    default: return false;
    }
}

bool SameCell(const CellPos& a, const CellPos& b) { return a.RowId == b.RowId && a.Column == b.Column; }
}  // namespace

bool Lattix::EditorOpen() const { return surface_ && surface_->EditorOpen(); }

GridCell* Lattix::CellAtPos(int32_t rowId, int16_t column) {
    const int16_t position = rowTable_->RowIndexOfId(rowId);
    if (position == 0) return nullptr;
    std::vector<GridCell>& cells = rowTable_->RowAt(position).Cells;
    if (column < 1 || column > static_cast<int>(cells.size())) return nullptr;
    return &cells[column - 1];
}

// ---- Editors' events -------------------------------------------------------------

bool Lattix::RaiseBeforeEdit(int32_t rowId, int16_t column) {
    bool cancel = false;
    if (events_) events_->BeforeEdit(MakeCell(rowId, column), cancel);
    return !cancel;
}

void Lattix::RaiseAfterEdit(int32_t rowId, int16_t column, QString& text, bool& cancel) {
    cancel = false;
    if (events_) events_->AfterEdit(MakeCell(rowId, column), text, cancel);
}

bool Lattix::RaiseAfterDateEdit(int32_t rowId, int16_t column, double& theDate) {
    bool cancel = false;
    if (events_) events_->AfterDateEdit(MakeCell(rowId, column), theDate, cancel);
    return !cancel;
}

void Lattix::StoreEditedText(int32_t rowId, int16_t column, const QString& text) {
    if (GridCell* cell = CellAtPos(rowId, column)) {
        cell->Text = text;
        cell->Dirty = true;
    }
}

void Lattix::UnhighlightForEditor(int16_t rowIndex, int16_t column) {
    const int32_t rowId = rowTable_->RowIdAt(rowIndex);
    GridCell* cell = CellAtPos(rowId, column);
    if (!cell || !cell->Highlighted) return;
    selectedCellPos_.RowId = 0;
    cell->Highlighted = false;
    cell->Dirty = true;
    RepaintCells(false);
    // The flag comes back without a repaint: the editor hides the plain cell.
    cell->Highlighted = true;
    selectedCellPos_.RowId = rowId;
}

void Lattix::MarkDirtyInRect(const IntRect& rect) {
    const std::vector<int16_t> widths = GetColumnWidths();
    const auto [first, last] = VisibleRowRange();
    for (int16_t r = first; r >= 1 && r <= last; ++r) {
        std::vector<GridCell>& cells = rowTable_->RowAt(r).Cells;
        for (size_t c = 0; c < cells.size(); ++c)
            if (RectsOverlap(CellRect(r, static_cast<int16_t>(c + 1), widths), rect)) cells[c].Dirty = true;
    }
}

// ---- Navigation ------------------------------------------------------------------

CellPos Lattix::NextCell(int16_t keyCode, int16_t shift, CellPos& pos) const {
    if (rowTable_->Empty()) return CellPos{};
    // A position whose row is gone starts over at the first cell, like an empty one.
    if (pos.RowId == 0 || rowTable_->RowIndexOfId(pos.RowId) == 0) pos = CellPos{rowTable_->RowAt(1).RowId, 1, 1};
    const int32_t count = rowTable_->RowCount();
    int32_t r = rowTable_->RowIndexOfId(pos.RowId);
    int32_t c = pos.Column;
    const int32_t n = rowTable_->ColumnCount();
    const int32_t page = ClientHeight() / rowsHeight_;
    switch (keyCode) {
    case VirtualKey::Home:
        if (shift == kCtrlMask)
            r = 1;
        else
            c = 1;
        break;
    case VirtualKey::End:
        if (shift == kCtrlMask)
            r = count;
        else
            c = n;
        break;
    case VirtualKey::PageUp: r = r - page - 1; break;
    case VirtualKey::PageDown: r = r + page - 1; break;
    case VirtualKey::Right:
        if (c + 1 <= n) ++c;
        break;
    case VirtualKey::Left:
        if (c > 1) --c;
        break;
    case VirtualKey::Up: --r; break;
    case VirtualKey::Down: ++r; break;
    default: break;
    }
    // A client area shorter than a row would page outside the rows.
    r = std::clamp<int32_t>(r, 1, count);
    return CellPos{rowTable_->RowAt(static_cast<int16_t>(r)).RowId, static_cast<int16_t>(c), static_cast<int16_t>(r)};
}

// ---- Keyboard --------------------------------------------------------------------

void Lattix::KeyDown(int16_t& keyCode, int16_t& shift) {
    if (!enabled_) return;
    if (IsNavigationKey(keyCode)) {
        MoveSelection(NextCell(keyCode, shift, selectedCellPos_), shift);
    } else if (keyCode == VirtualKey::Enter || keyCode == VirtualKey::Space) {
        CellKeyAction(keyCode, false);
    } else if (keyCode != 0 && !KeepsEditorClosed(keyCode) &&
               (shift == 0 || (shift == kShiftMask && keyCode != VirtualKey::Shift))) {
        // BeforeEdit may cancel: then no editor is open and the key is an ordinary key.
        if (StartCellEdit(selectedCellPos_) && EditorOpen()) keyOpenedEditor_ = true;
    }
    RepaintCells(false);
    if (!keyOpenedEditor_ && events_) events_->KeyDown(keyCode, shift);
}

void Lattix::KeyPress(int16_t& keyAscii) {
    if (!enabled_) return;
    if (keyOpenedEditor_ && EditorOpen()) {
        surface_->TypeIntoEditor(keyAscii);
        return;
    }
    if (events_) events_->KeyPress(keyAscii);
}

void Lattix::KeyUp(int16_t& keyCode, int16_t& shift) {
    const bool keyOpenedEditor = keyOpenedEditor_;
    keyOpenedEditor_ = false;
    if (!enabled_ || keyOpenedEditor) return;
    if (keyCode == VirtualKey::Enter || keyCode == VirtualKey::Space) CellKeyAction(keyCode, true);
    if (events_) events_->KeyUp(keyCode, shift);
}

void Lattix::CellKeyAction(int16_t keyCode, bool up) {
    const CellPos pos = selectedCellPos_;
    GridCell* cell = CellAtPos(pos.RowId, pos.Column);
    if (!cell || !cell->Enabled || cell->Locked) return;
    bool itemCheck = false;
    bool itemClick = false;
    if (cell->EditType == lxCheckBox) {
        if (!up) {
            cell->Checked = !cell->Checked;
            cell->Dirty = true;
            itemCheck = true;
        }
    } else if (cell->EditType == lxCommandButton) {
        // The pressed look follows the key: one press clicks going down and coming up.
        if (cell->Checked != !up) {
            cell->Checked = !up;
            cell->Dirty = true;
            itemClick = true;
        }
    } else if (keyCode == VirtualKey::Enter && !up && OpensEditorOnEnter(cell->EditType)) {
        StartCellEdit(selectedCellPos_);
    }
    // BeforeEdit may have changed the rows: the cell is looked up again.
    cell = CellAtPos(pos.RowId, pos.Column);
    if (cell && cell->Dirty) RepaintCells(false);
    if (itemCheck) RaiseItemCheck(pos.RowId, pos.Column);
    if (itemClick) RaiseItemClick(pos.RowId, pos.Column);
}

int32_t Lattix::TranslateAccelerator(int32_t iMsg, int16_t iKeyCode, int16_t iShiftState) {
    if (iKeyCode != VirtualKey::Tab) return 1;
    // The key-up and character of Tab are used up here.
    if (iMsg != kKeyDownMessage) return 0;
    const int16_t direction = iShiftState == kShiftMask ? VirtualKey::Left : VirtualKey::Right;
    const CellPos target = NextCell(direction, 0, selectedCellPos_);
    int32_t result = 0;
    if (SameCell(target, selectedCellPos_)) {
        result = 1;
    } else {
        const CellPos remembered = selectedCellPos_;
        EndAllEdits(false, false);
        // An AfterEdit handler that moved the selection keeps its choice.
        if (SameCell(selectedCellPos_, remembered) && rowTable_->RowIndexOfId(target.RowId) > 0)
            MoveSelection(target, 0);
    }
    RepaintCells(false);
    return result;
}

// ---- Mouse -----------------------------------------------------------------------

void Lattix::MouseDown(int16_t button, int16_t shift, float x, float y) {
    if (!enabled_) return;
    const CellPos pos = HitTestCell(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
    if (events_) events_->MouseDown(button, shift, x, y);
    // A handler that changes Button keeps the click from the cells.
    if (button == 1) CellMouseDown(pos, shift);
}

void Lattix::CellMouseDown(const CellPos& target, int16_t shift) {
    if (target.RowId == 0) {
        EndAllEdits(false, true);
        return;
    }
    CellPos pos = target;
    pos.RowIndex = rowTable_->RowIndexOfId(pos.RowId);
    GridCell* cell = CellAtPos(pos.RowId, pos.Column);
    if (!cell) return;
    bool itemCheck = false;
    if ((cell->EditType == lxCheckBox || cell->EditType == lxCommandButton) && cell->Enabled && !cell->Locked) {
        cell->Checked = !cell->Checked;
        cell->Dirty = true;
        itemCheck = true;
    }
    if (SameCell(pos, selectedCellPos_)) {
        MoveSelection(pos, shift);
        StartCellEdit(pos);
    } else {
        EndAllEdits(false, false);
        // The AfterEdit of the editor just closed may have removed the row.
        pos.RowIndex = rowTable_->RowIndexOfId(pos.RowId);
        if (pos.RowIndex > 0) MoveSelection(pos, shift);
    }
    if (itemCheck && rowTable_->RowIndexOfId(pos.RowId) > 0) RaiseItemCheck(pos.RowId, pos.Column);
    RepaintCells(false);
}

void Lattix::MouseUp(int16_t button, int16_t shift, float x, float y) {
    if (!enabled_) return;
    // The release lets go of a pressed button cell wherever the pointer is; a locked
    // or disabled button was never pressed and clicks nothing.
    GridCell* cell = CellAtPos(selectedCellPos_.RowId, selectedCellPos_.Column);
    if (cell && cell->EditType == lxCommandButton && cell->Enabled && !cell->Locked) {
        cell->Checked = false;
        cell->Dirty = true;
        RepaintCells(false);
        RaiseItemClick(selectedCellPos_.RowId, selectedCellPos_.Column);
    }
    if (events_) events_->MouseUp(button, shift, x, y);
}

void Lattix::MouseMove(int16_t button, int16_t shift, float x, float y) {
    if (enabled_ && events_) events_->MouseMove(button, shift, x, y);
}

void Lattix::Click() {
    if (enabled_ && events_) events_->Click();
}

void Lattix::DblClick() {
    if (!enabled_) return;
    CellMouseDown(selectedCellPos_, 0);
    if (events_) events_->DblClick();
}

void Lattix::RaiseItemCheck(int32_t rowId, int16_t column) {
    if (events_) events_->ItemCheck(MakeCell(rowId, column));
}

void Lattix::RaiseItemClick(int32_t rowId, int16_t column) {
    if (events_) events_->ItemClick(MakeCell(rowId, column));
}

// ---- Focus -----------------------------------------------------------------------

void Lattix::GotFocus() {
    if (!enabled_) return;
    MarkSelectedDirty();
    RepaintCells(false);
}

void Lattix::LostFocus() {
    // The focus went to one of the grid's own editors.
    if (HasFocus()) return;
    MarkSelectedDirty();
    EndAllEdits(true, true);
    RepaintCells(false);
}
