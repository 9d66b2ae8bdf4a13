#pragma once
// The grid's row table: the rows in display order, each with a stable id, a key, a
// tag and one cell record per column. Only the library includes this header: the
// handles of LattixHandles.h, the painter, the editors and the grid itself read and
// change the table through it; a program reaches rows and cells through the handles.
//
// A row id that is gone or a column outside the columns makes every operation but
// RowIndexOfId fail with lxErrorIndexOutOfBounds before anything changes.
#ifndef ORV_GRID_LIBRARY
#error "LattixRowTable.h belongs to the grid library; programs reach rows and cells through LattixHandles.h"
#endif
#include "Lattix.h"
#include "LattixTypes.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class LattixRowTable {
public:
    explicit LattixRowTable(Lattix& grid) : grid_(grid) {}
    LattixRowTable(const LattixRowTable&) = delete;
    LattixRowTable& operator=(const LattixRowTable&) = delete;

    int16_t RowCount() const { return static_cast<int16_t>(rows_.size()); }
    bool Empty() const { return rows_.empty(); }
    int32_t LastRowId() const { return lastRowId_; }
    // The current position of a row id; 0 when no row has it.
    int16_t RowIndexOfId(int32_t rowId) const;
    // The same, raising lxErrorIndexOutOfBounds when no row has it.
    int16_t RowPosition(int32_t rowId) const;
    ::Row AddRow(int16_t insertIndex, const QString& key);
    void RemoveRow(const VariantValue& index);
    void ClearRows();
    void SwapRows(int32_t rowId1, int32_t rowId2);
    // A key (text, case counts) or a 1-based position (16/32-bit) as a row index.
    int16_t RowIndexFromArgument(const VariantValue& index) const;
    int32_t RowIdAt(int16_t rowIndex) const;
    int16_t FindRowByKey(const QString& key) const;
    bool KeyIsFree(const QString& key) const;
    QString GetRowKey(int32_t rowId) const;
    QString GetRowTag(int32_t rowId) const;
    void SetRowTag(int32_t rowId, const QString& tag);
    void SetRowHighlighted(int32_t rowId, bool highlighted);
    void ClearHighlightedRows();
    void SetRowEnabled(int32_t rowId, bool enabled);
    bool GetRowEnabled(int32_t rowId) const;
    void SetRowBackColor(int32_t rowId, int32_t color);
    void MarkRowDirty(int16_t rowIndex);
    void AddColumnCells();
    static void InitCell(GridCell& cell);
    // The row at a 1-based position, for painting; no checks.
    const GridRow& RowAt(int16_t rowIndex) const { return rows_[rowIndex - 1]; }
    GridRow& RowAt(int16_t rowIndex) { return rows_[rowIndex - 1]; }
    int16_t ColumnCount() const;

    // Cells by (row id, column). A row id that is gone or a column outside the
    // columns raises lxErrorIndexOutOfBounds.
    const GridCell& CellAt(int32_t rowId, int16_t column) const;
    QString GetCellText(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Text; }
    void SetCellText(int32_t rowId, int16_t column, const QString& text);
    int32_t GetCellBackColor(int32_t rowId, int16_t column) const { return CellAt(rowId, column).BackColor; }
    void SetCellBackColor(int32_t rowId, int16_t column, int32_t color);
    int32_t GetCellForeColor(int32_t rowId, int16_t column) const { return CellAt(rowId, column).ForeColor; }
    void SetCellForeColor(int32_t rowId, int16_t column, int32_t color);
    int32_t GetCellAlignment(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Alignment; }
    void SetCellAlignment(int32_t rowId, int16_t column, int32_t alignment);
    int32_t GetCellEditType(int32_t rowId, int16_t column) const { return CellAt(rowId, column).EditType; }
    void SetCellEditType(int32_t rowId, int16_t column, int32_t editType);
    bool GetCellChecked(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Checked; }
    void SetCellChecked(int32_t rowId, int16_t column, bool checked);
    bool GetCellBold(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Bold; }
    void SetCellBold(int32_t rowId, int16_t column, bool bold);
    bool GetCellEnabled(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Enabled; }
    void SetCellEnabled(int32_t rowId, int16_t column, bool enabled);
    bool GetCellHighlighted(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Highlighted; }
    void SetCellHighlighted(int32_t rowId, int16_t column, bool highlighted);
    int16_t GetCellMaxLength(int32_t rowId, int16_t column) const { return CellAt(rowId, column).MaxLength; }
    void SetCellMaxLength(int32_t rowId, int16_t column, int16_t maxLength);
    bool GetCellLocked(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Locked; }
    void SetCellLocked(int32_t rowId, int16_t column, bool locked);
    int32_t GetCellIcon(int32_t rowId, int16_t column) const { return CellAt(rowId, column).Icon; }
    void SetCellIcon(int32_t rowId, int16_t column, int32_t icon);
    int32_t GetCellListSortType(int32_t rowId, int16_t column) const { return CellAt(rowId, column).ListSortType; }
    void SetCellListSortType(int32_t rowId, int16_t column, int32_t sortType);
    int32_t GetCellListSortOrder(int32_t rowId, int16_t column) const { return CellAt(rowId, column).ListSortOrder; }
    void SetCellListSortOrder(int32_t rowId, int16_t column, int32_t sortOrder);
    std::shared_ptr<CollectionEx> GetCellList(int32_t rowId, int16_t column);
    void SetCellList(int32_t rowId, int16_t column, std::shared_ptr<CollectionEx> list);
    void AddCellListItem(int32_t rowId, int16_t column, const QString& text);
    // Puts the rows in this order of their current 0-based positions; rows that
    // moved are marked for repainting. False when no row moved.
    bool Reorder(const std::vector<size_t>& order);
    void SetCellDirty(int32_t rowId, int16_t column);

private:
    GridCell& MutableCell(int32_t rowId, int16_t column);
    void ReindexFrom(size_t first);

    Lattix& grid_;
    std::vector<GridRow> rows_;
    std::unordered_map<int32_t, int32_t> positionOfId_;  // row id -> 0-based position
    QHash<QString, int32_t> idOfFoldedKey_;              // non-empty key, case folded -> row id
    int32_t lastRowId_ = 0;
};
