// The grid's row table: rows with stable ids and keys, and the fields of their cells.
#include "internal/LattixRowTable.h"

#include "LattixHandles.h"

#include "CheckedInt.h"
#include "DateSerial.h"
#include "SortFunctions.h"
#include "VbFormat.h"

#include <algorithm>
#include <limits>

// The offset picks the text and is added to the base to form the error number. Offsets 1, 3, 7 and
// 8 put the detail into the text; the others ignore it. A number outside 1 to 12 returns without
// throwing, so a caller that relies on not coming back must pass a listed one.
void RaiseGridError(int32_t offset, const QString& detail) {
    QString description;
    switch (offset) {
    case 1: description = QStringLiteral("Invalid index: ") + detail; break;
    case 2: description = QStringLiteral("A column must be added before adding a row"); break;
    case 3: description = QStringLiteral("Duplicate key: ") + detail; break;
    case 4: description = QStringLiteral("A string or integer/long is required"); break;
    case 5:
        description = QStringLiteral("The cell must be lxComboBox or lxListBox to acess this property/method");
        break;
    case 6: description = QStringLiteral("Invalid object; object is Nothing"); break;
    case 7: description = QStringLiteral("Index: ") + detail + QStringLiteral(" out of bounds"); break;
    case 8: description = QStringLiteral("Invalid row height: ") + detail; break;
    case 9: description = QStringLiteral("The lxEdit or lxComboBox edit types are required."); break;
    case 10: description = QStringLiteral("The lxCheckBox edit type is required."); break;
    case 11: description = QStringLiteral("This property/method can only be called via the root header object"); break;
    case 12: description = QStringLiteral("Expected either an ImageList control or ImageList handle."); break;
    default: return;
    }
    throw OrvError(kAppErrorBase + offset, description);
}

namespace {
// The key index is stored under this form, so keys that differ just in case, such as "Abc" and
// "ABC", take the same place.
QString FoldedKey(const QString& key) { return key.toCaseFolded(); }

// Stores a changed value and marks the cell for the next repaint of dirty cells.
template <typename T>
bool StoreChanged(GridCell& cell, T GridCell::*field, const T& value) {
    // An equal value leaves the cell unmarked, and the false result lets the caller skip the
    // repaint.
    if (cell.*field == value) return false;
    cell.*field = value;
    cell.Dirty = true;
    return true;
}
}  // namespace

// The index holds positions from 0, while callers count rows from 1, hence the + 1. The answer 0
// means there is no such row.
int16_t LattixRowTable::RowIndexOfId(int32_t rowId) const {
    if (rowId <= 0) return 0;
    const auto found = positionOfId_.find(rowId);
    return found == positionOfId_.end() ? int16_t{0} : static_cast<int16_t>(found->second + 1);
}

// The strict form of RowIndexOfId: an unknown id raises error 7, so callers may use the result
// minus 1 as an index without a test of their own.
int16_t LattixRowTable::RowPosition(int32_t rowId) const {
    const int16_t position = RowIndexOfId(rowId);
    if (position == 0) RaiseGridError(7, QStringLiteral("Row Id ") + QString::number(rowId));
    return position;
}

// Both the row id and the column are checked before the access; columns count from 1.
const GridCell& LattixRowTable::CellAt(int32_t rowId, int16_t column) const {
    const GridRow& row = rows_[RowPosition(rowId) - 1];
    if (column < 1 || column > static_cast<int>(row.Cells.size()))
        RaiseGridError(7, QStringLiteral("Column ") + QString::number(column));
    return row.Cells[column - 1];
}

// Shares CellAt's checks; the cast is allowed because this table is not const here. The reference
// lasts until rows are added, removed or reordered or the cells are resized.
GridCell& LattixRowTable::MutableCell(int32_t rowId, int16_t column) {
    return const_cast<GridCell&>(CellAt(rowId, column));
}

// The header decides the number of columns, so the answer is right even while there are no rows.
int16_t LattixRowTable::ColumnCount() const { return static_cast<int16_t>(grid_.header_.Columns(0).size()); }

// Must follow each insertion or removal, starting at the first row that moved; rows before it keep
// their positions. It does not drop the ids of removed rows, which the caller has to erase.
void LattixRowTable::ReindexFrom(size_t first) {
    for (size_t i = first; i < rows_.size(); ++i) positionOfId_[rows_[i].RowId] = static_cast<int32_t>(i);
}

// -1 means the cell has no colour of its own and is painted in the grid's. The Dirty mark makes
// the next pass draw a new cell.
void LattixRowTable::InitCell(GridCell& cell) {
    cell.BackColor = -1;
    cell.ForeColor = -1;
    cell.Dirty = true;
    cell.Enabled = true;
}

::Row LattixRowTable::AddRow(int16_t insertIndex, const QString& key) {
    // An open editor is closed before rows move under it. The checks that follow come before the
    // first change to the table, so a refused row leaves rows, ids and keys as they were.
    grid_.EndAllEdits(true, false);
    const int16_t columns = ColumnCount();
    if (columns == 0) RaiseGridError(2);
    const int count = RowCount();
    // An index outside the existing rows appends: with 3 rows, 0 and 4 both give position 4, while
    // 2 puts the new row before the second.
    const int position = (insertIndex < 1 || insertIndex > count) ? count + 1 : insertIndex;
    if (!KeyIsFree(key)) RaiseGridError(3, key);
    // Row positions are 16-bit numbers, so the table ends at 32767 rows.
    if (count + 1 > std::numeric_limits<int16_t>::max()) RaiseRuntimeError(RuntimeError::Overflow);
    // Ids count upwards, and neither RemoveRow nor ClearRows sets the counter back, so the id of a
    // removed row does not come to mean another one.
    const int32_t rowId = AddInt32(lastRowId_, 1);

    GridRow row;
    row.RowId = rowId;
    row.Key = key;
    row.Cells.resize(columns);
    for (GridCell& cell : row.Cells) InitCell(cell);
    rows_.insert(rows_.begin() + (position - 1), std::move(row));
    lastRowId_ = rowId;
    // The new row and those behind it have new positions.
    ReindexFrom(position - 1);
    if (!key.isEmpty()) idOfFoldedKey_.insert(FoldedKey(key), rowId);

    grid_.UpdateVerticalScrollBar(true);
    grid_.header_.setMinimumWidth(grid_.ClientWidth());
    grid_.UpdateHorizontalScrollBar(true);

    // The rows behind the new one moved down a place and must be redrawn there; the new row's
    // cells are already marked by InitCell.
    for (int i = position + 1; i <= RowCount(); ++i) MarkRowDirty(static_cast<int16_t>(i));
    grid_.RepaintCells(false);
    // The handle carries the id and not the position, so it still finds its row after a sort. The
    // grid must be owned by a shared_ptr for shared_from_this to work.
    return ::Row(grid_.shared_from_this(), rowId);
}

void LattixRowTable::RemoveRow(const VariantValue& index) {
    const int16_t position = RowIndexFromArgument(index);
    const GridRow& row = rows_[position - 1];
    // The selection and an open editor are let go while the row is still in the table, so that
    // ending the edit can still find its cell.
    if (grid_.selectedCellPos_.RowId == row.RowId) grid_.selectedCellPos_ = CellPos{};
    if (grid_.editCellPos_.RowId == row.RowId) grid_.EndAllEdits(true, false);

    // Both indexes are cleared before the erase, because row refers into rows_ and would
    // afterwards stand for the following row or for none.
    positionOfId_.erase(row.RowId);
    if (!row.Key.isEmpty()) idOfFoldedKey_.remove(FoldedKey(row.Key));
    rows_.erase(rows_.begin() + (position - 1));
    ReindexFrom(position - 1);

    grid_.UpdateVerticalScrollBar(false);
    grid_.UpdateHorizontalScrollBar(true);
    // The rows below moved up without being marked dirty, so the repaint has to cover them all.
    grid_.RepaintCells(true);
}

// The id counter is kept, so rows added later get fresh ids. The selection loses its row but keeps
// its column.
void LattixRowTable::ClearRows() {
    grid_.EndAllEdits(true, false);
    grid_.selectedCellPos_.RowId = 0;
    rows_.clear();
    positionOfId_.clear();
    idOfFoldedKey_.clear();
    grid_.UpdateVerticalScrollBar(false);
    grid_.RepaintCells(true);
}

// Ids travel with their rows and just the positions change hands. With id 7 in position 2 and id 9
// in position 5, the index afterwards holds 4 for 7 and 1 for 9, counted from 0. Both ids are
// looked up before the swap, so an unknown one changes nothing.
void LattixRowTable::SwapRows(int32_t rowId1, int32_t rowId2) {
    const int16_t first = RowPosition(rowId1);
    const int16_t second = RowPosition(rowId2);
    std::swap(rows_[first - 1], rows_[second - 1]);
    positionOfId_[rowId1] = second - 1;
    positionOfId_[rowId2] = first - 1;
    MarkRowDirty(first);
    MarkRowDirty(second);
    grid_.RepaintCells(true);
}

// Text is taken as a key and a number as a position, so the text "3" looks for a row with that key
// and not for the third row. Kinds other than text, Integer and Long raise error 4.
int16_t LattixRowTable::RowIndexFromArgument(const VariantValue& index) const {
    using Kind = VariantValue::Kind;
    if (index.isText()) {
        const int16_t position = FindRowByKey(index.text());
        if (position == 0) RaiseGridError(1, index.text());
        return position;
    }
    if (index.kind() == Kind::Integer || index.kind() == Kind::Long) {
        const int16_t position = ToInt16(index.toLong());
        if (position < 1 || position > RowCount()) RaiseGridError(7, QString::number(position));
        return position;
    }
    RaiseGridError(4);
    return 0;
}

// The way from a position to the stable id; positions count from 1, and one outside the table
// raises error 1.
int32_t LattixRowTable::RowIdAt(int16_t rowIndex) const {
    if (rowIndex < 1 || rowIndex > RowCount())
        RaiseGridError(1, QStringLiteral("Row Index: ") + QString::number(rowIndex));
    return rows_[rowIndex - 1].RowId;
}

int16_t LattixRowTable::FindRowByKey(const QString& key) const {
    if (key.isEmpty()) return 0;
    const auto found = idOfFoldedKey_.constFind(FoldedKey(key));
    if (found == idOfFoldedKey_.constEnd()) return 0;
    const int16_t position = RowIndexOfId(found.value());
    // The index ignores case, but a hit must also match exactly: with a row keyed "Abc", looking
    // for "ABC" gives 0, although KeyIsFree refuses "ABC" for a new row.
    return position > 0 && rows_[position - 1].Key == key ? position : int16_t{0};
}

// Rows without a key are not indexed, so there may be many of them.
bool LattixRowTable::KeyIsFree(const QString& key) const {
    return key.isEmpty() || !idOfFoldedKey_.contains(FoldedKey(key));
}

QString LattixRowTable::GetRowKey(int32_t rowId) const { return rows_[RowPosition(rowId) - 1].Key; }

QString LattixRowTable::GetRowTag(int32_t rowId) const { return rows_[RowPosition(rowId) - 1].Tag; }

// The tag is not drawn, so no cell is marked and nothing is repainted.
void LattixRowTable::SetRowTag(int32_t rowId, const QString& tag) { rows_[RowPosition(rowId) - 1].Tag = tag; }

// Marks the cells dirty but does not repaint; the caller has to start the pass, which lets it
// change several rows first.
void LattixRowTable::SetRowHighlighted(int32_t rowId, bool highlighted) {
    for (GridCell& cell : rows_[RowPosition(rowId) - 1].Cells) {
        cell.Highlighted = highlighted;
        cell.Dirty = true;
    }
}

void LattixRowTable::ClearHighlightedRows() {
    for (const GridRow& row : rows_) SetRowHighlighted(row.RowId, false);
}

void LattixRowTable::SetRowEnabled(int32_t rowId, bool enabled) {
    // StoreChanged marks the cells that really change, and one repaint after the loop draws them
    // together.
    for (GridCell& cell : rows_[RowPosition(rowId) - 1].Cells) StoreChanged(cell, &GridCell::Enabled, enabled);
    grid_.RepaintCells(false);
}

// One disabled cell is enough for the row to count as disabled.
bool LattixRowTable::GetRowEnabled(int32_t rowId) const {
    const GridRow& row = rows_[RowPosition(rowId) - 1];
    return std::all_of(row.Cells.begin(), row.Cells.end(), [](const GridCell& c) { return c.Enabled; });
}

void LattixRowTable::SetRowBackColor(int32_t rowId, int32_t color) {
    for (GridCell& cell : rows_[RowPosition(rowId) - 1].Cells) StoreChanged(cell, &GridCell::BackColor, color);
    grid_.RepaintCells(false);
}

void LattixRowTable::MarkRowDirty(int16_t rowIndex) {
    // Positions outside the table are ignored rather than raised as errors.
    if (rowIndex < 1 || rowIndex > RowCount()) return;
    for (GridCell& cell : rows_[rowIndex - 1].Cells) cell.Dirty = true;
}

// To be called after the header has gained its columns. The first row's cell count stands for the
// whole table, which holds because rows are created and widened to the header's count. New cells
// go to the end, and a header with fewer columns removes nothing.
void LattixRowTable::AddColumnCells() {
    if (rows_.empty()) return;
    const size_t columns = grid_.header_.Columns(0).size();
    const size_t old = rows_.front().Cells.size();
    if (columns <= old) return;
    for (GridRow& row : rows_) {
        row.Cells.resize(columns);
        for (size_t c = old; c < columns; ++c) {
            row.Cells[c] = GridCell{};
            InitCell(row.Cells[c]);
        }
    }
    grid_.RepaintCells(false);
}

void LattixRowTable::SetCellText(int32_t rowId, int16_t column, const QString& text) {
    GridCell& cell = MutableCell(rowId, column);
    // Compares the text as given, before a date is formatted or the length is cut.
    if (text == cell.Text) return;
    QString stored = text;
    if (cell.EditType == lxDate) {
        double date = 0.0;
        // Text that is no date is replaced by the current date: "abc" in a date cell stores today
        // in the grid's date format.
        stored = FormatDate(ParseDateText(text, &date) ? date : Clock::nowSerial(), grid_.dateFormat_);
    }
    // The cut comes after the formatting, so it also shortens a formatted date. A MaxLength of 0
    // means no limit.
    if (cell.MaxLength > 0) stored = stored.left(cell.MaxLength);
    cell.Text = stored;
    cell.Dirty = true;
    grid_.RepaintCells(false);
}

void LattixRowTable::SetCellBackColor(int32_t rowId, int16_t column, int32_t color) {
    if (StoreChanged(MutableCell(rowId, column), &GridCell::BackColor, color)) grid_.RepaintCells(false);
}

void LattixRowTable::SetCellForeColor(int32_t rowId, int16_t column, int32_t color) {
    if (StoreChanged(MutableCell(rowId, column), &GridCell::ForeColor, color)) grid_.RepaintCells(false);
}

void LattixRowTable::SetCellAlignment(int32_t rowId, int16_t column, int32_t alignment) {
    // A value outside the range falls back to left instead of raising an error.
    if (alignment < lxAlignLeft || alignment > lxAlignRight) alignment = lxAlignLeft;
    if (StoreChanged(MutableCell(rowId, column), &GridCell::Alignment, alignment)) grid_.RepaintCells(false);
}

void LattixRowTable::SetCellEditType(int32_t rowId, int16_t column, int32_t editType) {
    // An unknown edit type turns the cell into a plain label.
    if (editType < lxLabel || editType > lxDate) editType = lxLabel;
    if (StoreChanged(MutableCell(rowId, column), &GridCell::EditType, editType)) grid_.RepaintCells(false);
}

void LattixRowTable::SetCellChecked(int32_t rowId, int16_t column, bool checked) {
    if (StoreChanged(MutableCell(rowId, column), &GridCell::Checked, checked)) grid_.RepaintCells(false);
}

void LattixRowTable::SetCellBold(int32_t rowId, int16_t column, bool bold) {
    if (StoreChanged(MutableCell(rowId, column), &GridCell::Bold, bold)) grid_.RepaintCells(false);
}

void LattixRowTable::SetCellEnabled(int32_t rowId, int16_t column, bool enabled) {
    if (StoreChanged(MutableCell(rowId, column), &GridCell::Enabled, enabled)) grid_.RepaintCells(false);
}

void LattixRowTable::SetCellHighlighted(int32_t rowId, int16_t column, bool highlighted) {
    GridCell& cell = MutableCell(rowId, column);
    // Marked and repainted even when the value stays the same, unlike the setters that go through
    // StoreChanged.
    cell.Highlighted = highlighted;
    cell.Dirty = true;
    grid_.RepaintCells(false);
}

void LattixRowTable::SetCellMaxLength(int32_t rowId, int16_t column, int16_t maxLength) {
    GridCell& cell = MutableCell(rowId, column);
    // A negative length counts as 0, which lifts the limit. Text that an earlier limit cut off
    // does not come back.
    cell.MaxLength = std::max<int16_t>(maxLength, 0);
    if (cell.MaxLength == 0) return;
    cell.Text = cell.Text.left(cell.MaxLength);
    cell.Dirty = true;
    grid_.RepaintCells(false);
}

void LattixRowTable::SetCellLocked(int32_t rowId, int16_t column, bool locked) {
    // The painter does not show this state, so no repaint is needed.
    MutableCell(rowId, column).Locked = locked;
}

void LattixRowTable::SetCellIcon(int32_t rowId, int16_t column, int32_t icon) {
    GridCell& cell = MutableCell(rowId, column);
    // Tested after the cell lookup, so an unknown row or column raises error 7 before a missing
    // image list raises error 12.
    if (!grid_.imageList_) RaiseGridError(12);
    cell.Icon = icon;
}

void LattixRowTable::SetCellListSortType(int32_t rowId, int16_t column, int32_t sortType) {
    // Just stored: a list already in the cell keeps its order until SetCellList sorts one, and
    // AddCellListItem uses the type for the next item.
    MutableCell(rowId, column).ListSortType = sortType;
}

void LattixRowTable::SetCellListSortOrder(int32_t rowId, int16_t column, int32_t sortOrder) {
    MutableCell(rowId, column).ListSortOrder = sortOrder;
}

// Creates the list on first use, so the result is not null. The caller shares it with the cell,
// and items added through it belong to the cell at once.
std::shared_ptr<CollectionEx> LattixRowTable::GetCellList(int32_t rowId, int16_t column) {
    GridCell& cell = MutableCell(rowId, column);
    if (!cell.List) cell.List = std::make_shared<CollectionEx>();
    return cell.List;
}

void LattixRowTable::SetCellList(int32_t rowId, int16_t column, std::shared_ptr<CollectionEx> list) {
    GridCell& cell = MutableCell(rowId, column);
    if (!list) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    cell.List = std::move(list);
    // The cell keeps the caller's own list and not a copy, so this sort also reorders the list the
    // caller still holds.
    cell.List->Sort(static_cast<CollectionExSortOrderEnum>(cell.ListSortOrder),
                    static_cast<CollectionExSortTypeEnum>(cell.ListSortType));
}

// Finds the place for the new item by comparing from the end, which counts on the list already
// being in the cell's sort order. The text is cut to MaxLength first, so the shortened form is
// what gets compared.
void LattixRowTable::AddCellListItem(int32_t rowId, int16_t column, const QString& text) {
    const std::shared_ptr<CollectionEx> list = GetCellList(rowId, column);
    const GridCell& cell = CellAt(rowId, column);
    const QString item = cell.MaxLength > 0 ? text.left(cell.MaxLength) : text;
    if (cell.ListSortType == lxSortNone) {
        list->Add(item);
        return;
    }
    // After the last item the new text sorts after; first when there is none.
    const SortKey key(cell.ListSortType, item);
    int16_t position = 1;
    // Adding "b" in ascending order to "a", "c", "d" passes "d" and "c", stops at "a" and gives
    // position 2. An equal item does not stop the search, so the new text goes before it.
    for (int16_t i = list->Count(); i >= 1; --i) {
        if (key.compare(cell.ListSortOrder, SortKey(cell.ListSortType, list->valueAt(i))) == 1) {
            position = static_cast<int16_t>(i + 1);
            break;
        }
    }
    list->Add(item, QString(), position);
}

// order[i] names the old index of the row that comes to place i, counted from 0: {2, 0, 1} brings
// the third row to the front. It must hold each index exactly once, because rows are moved out of
// the old table: one left out would be lost and one repeated would arrive empty. The caller
// repaints if the result is true.
bool LattixRowTable::Reorder(const std::vector<size_t>& order) {
    bool moved = false;
    std::vector<GridRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows_[order[i]]));
        if (order[i] != i) {
            moved = true;
            for (GridCell& cell : sorted.back().Cells) cell.Dirty = true;
        }
    }
    // Needed even when no row changed its place, since the loop has emptied the old rows.
    rows_ = std::move(sorted);
    if (moved) ReindexFrom(0);
    return moved;
}

// Ignores an unknown row or column, where MutableCell would raise an error, so it can be called
// for a cell that may be gone.
void LattixRowTable::SetCellDirty(int32_t rowId, int16_t column) {
    const int16_t position = RowIndexOfId(rowId);
    if (position == 0) return;
    std::vector<GridCell>& cells = rows_[position - 1].Cells;
    if (column >= 1 && column <= static_cast<int>(cells.size())) cells[column - 1].Dirty = true;
}
