/*
 * Turns the calls on the grid's handles into calls on its row table and header control. Row and
 * cell handles pass their stored row id, so a position is worked out only when one is needed,
 * while header handles pass a header index. Type and range checks that belong to the calling
 * interface are made here, before the grid's data is touched, and they rely on RaiseGridError not
 * returning. Some operations also refresh the grid or adjust its scroll bar and rows, so the order
 * of calls inside a method matters.
 */
#include "LattixHandles.h"
#include "internal/LattixRowTable.h"

#include "CheckedInt.h"

#include <algorithm>

// ---- Rows -------------------------------------------------------------------------

::Row Rows::Add(int16_t intInsertIndex, const QString& strKey) {
    return grid_->RowTable().AddRow(intInsertIndex, strKey);
}

::Row Rows::Item(const VariantValue& vIndex) const {
    // The key or position is turned into a position first and then into the row's id. Only the id
    // goes into the handle, so moving the row later does not make the handle point at another row.
    return ::Row(grid_, grid_->RowTable().RowIdAt(grid_->RowTable().RowIndexFromArgument(vIndex)));
}

void Rows::Clear() {
    grid_->RowTable().ClearRows();
    grid_->Refresh();
}

void Rows::Remove(const VariantValue& vIndex) { grid_->RowTable().RemoveRow(vIndex); }

int16_t Rows::Count() const { return grid_->RowTable().RowCount(); }

void Rows::ClearHighlighted() {
    grid_->RowTable().ClearHighlightedRows();
    grid_->Refresh();
}

// Ids are passed rather than positions, so handles obtained before earlier moves still name the
// intended rows.
void Rows::Swap(const ::Row& objRow, const ::Row& objRow2) {
    grid_->RowTable().SwapRows(objRow.RowIdOf(), objRow2.RowIdOf());
}

// ---- Row --------------------------------------------------------------------------

::Cell Row::Cell(int16_t intIndex) const { return ::Cell(grid_, rowId_, intIndex); }

// A missing row gives 0 here instead of an error, so this is the call with which to test whether a
// handle still has its row.
int16_t Row::Index() const { return grid_->RowTable().RowIndexOfId(rowId_); }

QString Row::Key() const { return grid_->RowTable().GetRowKey(rowId_); }

QString Row::Tag() const { return grid_->RowTable().GetRowTag(rowId_); }

void Row::setTag(const QString& tag) { grid_->RowTable().SetRowTag(rowId_, tag); }

bool Row::Enabled() const { return grid_->RowTable().GetRowEnabled(rowId_); }

void Row::setEnabled(bool enabled) { grid_->RowTable().SetRowEnabled(rowId_, enabled); }

void Row::EnsureVisible() {
    grid_->RowTable().GetRowKey(rowId_);  // a row that is gone fails here
    // Without the lookup above, a missing row would arrive here as position 0. Column 0 names no
    // cell, as columns count from 1.
    grid_->EnsureCellVisible(grid_->RowTable().RowIndexOfId(rowId_), 0);
}

void Row::setHighlighted(bool highlighted) {
    grid_->RowTable().SetRowHighlighted(rowId_, highlighted);
    grid_->Refresh();
}

void Row::setBackColor(int32_t color) { grid_->RowTable().SetRowBackColor(rowId_, color); }

// ---- Cell -------------------------------------------------------------------------

bool Cell::Enabled() const { return grid_->RowTable().GetCellEnabled(rowId_, column_); }
void Cell::setEnabled(bool enabled) { grid_->RowTable().SetCellEnabled(rowId_, column_, enabled); }
bool Cell::Highlighted() const { return grid_->RowTable().GetCellHighlighted(rowId_, column_); }
void Cell::setHighlighted(bool highlighted) { grid_->RowTable().SetCellHighlighted(rowId_, column_, highlighted); }
void Cell::setIcon(int32_t icon) { grid_->RowTable().SetCellIcon(rowId_, column_, icon); }
bool Cell::Locked() const { return grid_->RowTable().GetCellLocked(rowId_, column_); }
void Cell::setLocked(bool locked) { grid_->RowTable().SetCellLocked(rowId_, column_, locked); }

::Header Cell::ParentHeader() const {
    // Parent 0 is the root, and Columns() turns its direct children into the leaf headers, which
    // are what cell columns count. The view starts as the plain one, so Columns() has a value to
    // dereference. The column goes in as a number, so Item takes it as a position and not as a
    // key.
    return ::Headers(grid_, 0, false).Columns()->Item(VariantValue(static_cast<int16_t>(column_)));
}

bool Cell::Bold() const { return grid_->RowTable().GetCellBold(rowId_, column_); }
void Cell::setBold(bool bold) { grid_->RowTable().SetCellBold(rowId_, column_, bold); }
::Row Cell::ParentRow() const { return ::Row(grid_, rowId_); }
bool Cell::Checked() const { return grid_->RowTable().GetCellChecked(rowId_, column_); }

void Cell::setChecked(bool checked) {
    // Button cells use the same Checked flag for their pressed look, so this setter refuses them
    // along with the other types; reading the flag has no such limit.
    if (grid_->RowTable().GetCellEditType(rowId_, column_) != lxCheckBox) RaiseGridError(10);
    grid_->RowTable().SetCellChecked(rowId_, column_, checked);
}

int32_t Cell::EditType() const { return grid_->RowTable().GetCellEditType(rowId_, column_); }
void Cell::setEditType(int32_t editType) { grid_->RowTable().SetCellEditType(rowId_, column_, editType); }
int16_t Cell::MaxLength() const { return grid_->RowTable().GetCellMaxLength(rowId_, column_); }

void Cell::setMaxLength(int16_t maxLength) {
    const int32_t type = grid_->RowTable().GetCellEditType(rowId_, column_);
    // This is a range test, so the four text and list types must keep neighbouring values. A new
    // type numbered between them would be accepted here too.
    if (type < lxEdit || type > lxListBox) RaiseGridError(9);
    grid_->RowTable().SetCellMaxLength(rowId_, column_, maxLength);
}

QString Cell::Text() const { return grid_->RowTable().GetCellText(rowId_, column_); }
void Cell::setText(const QString& text) { grid_->RowTable().SetCellText(rowId_, column_, text); }
int32_t Cell::BackColor() const { return grid_->RowTable().GetCellBackColor(rowId_, column_); }
void Cell::setBackColor(int32_t color) { grid_->RowTable().SetCellBackColor(rowId_, column_, color); }
int32_t Cell::ForeColor() const { return grid_->RowTable().GetCellForeColor(rowId_, column_); }
void Cell::setForeColor(int32_t color) { grid_->RowTable().SetCellForeColor(rowId_, column_, color); }
int32_t Cell::Alignment() const { return grid_->RowTable().GetCellAlignment(rowId_, column_); }
void Cell::setAlignment(int32_t alignment) { grid_->RowTable().SetCellAlignment(rowId_, column_, alignment); }

bool Cell::Selected() const {
    // RowIndex is left out of the comparison because it can be out of date once rows move; the id
    // and column are enough to identify the cell.
    const CellPos& selected = grid_->SelectedCellPos();
    return selected.RowId == rowId_ && selected.Column == column_;
}

// False clears the grid's selection even when a different cell holds it.
void Cell::setSelected(bool selected) {
    if (selected)
        grid_->setSelectedCell(*this);
    else
        grid_->setSelectedCell(std::nullopt);
}

void Cell::RequireListType() const {
    const int32_t type = grid_->RowTable().GetCellEditType(rowId_, column_);
    if (type != lxComboBox && type != lxListBox) RaiseGridError(5);
}

void Cell::setList(std::shared_ptr<CollectionEx> list) {
    RequireListType();
    grid_->RowTable().SetCellList(rowId_, column_, std::move(list));
}

::CellList Cell::List() const {
    // The type is checked first because the CellList constructor fetches the cell's list at once.
    RequireListType();
    return ::CellList(grid_, rowId_, column_);
}

void Cell::EnsureVisible() {
    grid_->RowTable().CellAt(rowId_, column_);  // a cell that is gone fails here
    grid_->EnsureCellVisible(grid_->RowTable().RowIndexOfId(rowId_), column_);
}

// ---- CellList ---------------------------------------------------------------------

CellList::CellList(std::shared_ptr<Lattix> grid, int32_t rowId, int16_t column)
    : grid_(std::move(grid)), rowId_(rowId), column_(column), list_(grid_->RowTable().GetCellList(rowId, column)) {}

// Adding goes through the row table by cell address, so that the cell's sort settings can place
// the item. Item, Count and Clear work directly on the list fetched when this handle was made.
void CellList::Add(const QString& strItem) { grid_->RowTable().AddCellListItem(rowId_, column_, strItem); }

QString CellList::Item(int16_t intIndex) const {
    // Positions count from 1 and reach valueAt unchanged: with three items, 1 to 3 pass, while 0
    // and 4 raise error 1 with the index as its detail.
    if (intIndex < 1 || intIndex > list_->Count()) RaiseGridError(1, QString::number(intIndex));
    return list_->valueAt(intIndex).toText();
}

int16_t CellList::Count() const { return list_->Count(); }
int32_t CellList::SortType() const { return grid_->RowTable().GetCellListSortType(rowId_, column_); }
void CellList::setSortType(int32_t sortType) { grid_->RowTable().SetCellListSortType(rowId_, column_, sortType); }
int32_t CellList::SortOrder() const { return grid_->RowTable().GetCellListSortOrder(rowId_, column_); }
void CellList::setSortOrder(int32_t sortOrder) { grid_->RowTable().SetCellListSortOrder(rowId_, column_, sortOrder); }
void CellList::Clear() { list_->Clear(); }

// ---- Headers ----------------------------------------------------------------------

std::vector<int16_t> Headers::List() const {
    MultiHeader& header = grid_->HeaderControl();
    // The result holds header indexes, not positions, and is built anew on each call, so it
    // follows headers added or removed since the handle was made.
    return columnsView_ ? header.Columns(parent_) : header.ChildHeaders(parent_);
}

::Header Headers::Add(int16_t intIndex, const QString& strKey, const QString& strText, int16_t intWidth,
                      int32_t eAlignment) {
    const int16_t added = grid_->HeaderControl().AddHeader(parent_, intIndex, strKey, strText, intWidth, eAlignment);
    // Index 0 stands for the root, so it can signal a refused header. Raising here leaves the
    // scroll bar and the rows' cells untouched.
    if (added == 0) RaiseGridError(3, strKey);
    grid_->UpdateHorizontalScrollBar(false);
    grid_->RowTable().AddColumnCells();
    return ::Header(grid_, added);
}

::Header Headers::Item(const VariantValue& vIndex) const {
    const std::vector<int16_t> list = List();
    using Kind = VariantValue::Kind;
    if (vIndex.isText()) {
        const int16_t found = grid_->HeaderControl().getHeaderFromKey(vIndex.text());
        // The key lookup covers the whole header control, so the result must also be in this
        // collection. The key of a leaf two levels down fails on the root's plain view but is
        // found through its Columns().
        if (found == 0 || std::find(list.begin(), list.end(), found) == list.end()) RaiseGridError(1, vIndex.text());
        return ::Header(grid_, found);
    }
    if (vIndex.kind() == Kind::Integer || vIndex.kind() == Kind::Long) {
        const int32_t position = vIndex.toLong();
        // The position is compared at 32 bits, before it is used as an index. With three headers,
        // 3 reads list[2], while 0 and 4 raise error 1.
        if (position < 1 || position > static_cast<int32_t>(list.size())) RaiseGridError(1, vIndex.toText());
        return ::Header(grid_, list[position - 1]);
    }
    // A value that is neither text, Integer nor Long is refused rather than converted.
    RaiseGridError(4);
    return ::Header(grid_, 0);
}

std::optional<::Headers> Headers::Columns() const {
    if (columnsView_) return std::nullopt;
    return ::Headers(grid_, parent_, true);
}

// The count depends on the view: a root with two groups of three leaves each gives 2, and its
// Columns() gives 6.
int16_t Headers::Count() const { return static_cast<int16_t>(List().size()); }

void Headers::Clear() {
    // Only the parent is tested, so the root's Columns() view may clear as well, and it too
    // removes the whole header tree.
    if (parent_ != 0) RaiseGridError(11);
    grid_->HeaderControl().ClearHeaders();
    grid_->RowTable().ClearRows();
}

// ---- Header -----------------------------------------------------------------------

QString Header::Text() const { return grid_->HeaderControl().HeaderText(index_); }
void Header::setText(const QString& text) { grid_->HeaderControl().setHeaderText(index_, text); }
QString Header::Key() const { return grid_->HeaderControl().HeaderKey(index_); }

std::optional<::Header> Header::Parent() const {
    const int16_t parent = grid_->HeaderControl().HeaderParent(index_);
    // The root has no handle of its own, so a parent index of 0 becomes an empty result instead of
    // a Header that names nothing.
    if (parent <= 0) return std::nullopt;
    return ::Header(grid_, parent);
}

int32_t Header::Alignment() const { return grid_->HeaderControl().HeaderTextAlignment(index_); }
void Header::setAlignment(int32_t alignment) { grid_->HeaderControl().setHeaderTextAlignment(index_, alignment); }
int16_t Header::Width() const { return ToInt16(grid_->HeaderControl().HeaderWidth(index_)); }
void Header::setWidth(int16_t width) { grid_->HeaderControl().setHeaderWidth(index_, width); }
::Headers Header::Children() const {
    grid_->HeaderControl().Node(index_);  // a header that is gone fails here
    return ::Headers(grid_, index_, false);
}
int16_t Header::Column() const { return grid_->HeaderControl().HeaderColumnIndex(index_); }
