#pragma once
// The handles through which callers reach a grid's content. A handle holds the
// grid and an address (a row id, a column, a header index) and nothing else, so it
// always shows the current content; a Row or Cell handle follows its row wherever
// it moves and fails with the grid's errors once the row is gone. Only the grid
// and other handles make handles.
#include "Lattix.h"

#include <memory>
#include <optional>

class Rows {
public:
    // A new row at intInsertIndex (outside 1..Count appends); "" is no key.
    ::Row Add(int16_t intInsertIndex = 0, const QString& strKey = {});
    // By key (case counts) or 1-based position.
    ::Row Item(const VariantValue& vIndex) const;
    void Clear();
    void Remove(const VariantValue& vIndex);
    int16_t Count() const;
    void ClearHighlighted();
    void Swap(const ::Row& objRow, const ::Row& objRow2);

private:
    friend class Lattix;
    explicit Rows(std::shared_ptr<Lattix> grid) : grid_(std::move(grid)) {}
    std::shared_ptr<Lattix> grid_;
};

class Row {
public:
    // A handle for column intIndex of this row; the column is checked on use.
    ::Cell Cell(int16_t intIndex) const;
    // The row's current position; 0 once it is gone.
    int16_t Index() const;
    QString Key() const;
    QString Tag() const;
    void setTag(const QString& tag);
    bool Enabled() const;
    void setEnabled(bool enabled);
    void EnsureVisible();
    void setHighlighted(bool highlighted);
    void setBackColor(int32_t color);

    int32_t RowIdOf() const { return rowId_; }

private:
    friend class Lattix;
    friend class LattixRowTable;
    friend class Rows;
    friend class Cell;
    Row(std::shared_ptr<Lattix> grid, int32_t rowId) : grid_(std::move(grid)), rowId_(rowId) {}
    std::shared_ptr<Lattix> grid_;
    int32_t rowId_;
};

class Cell {
public:
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Highlighted() const;
    void setHighlighted(bool highlighted);
    // Needs an image list on the grid (lxErrorImageListRequired).
    void setIcon(int32_t icon);
    bool Locked() const;
    void setLocked(bool locked);
    // The header of the cell's column.
    ::Header ParentHeader() const;
    bool Bold() const;
    void setBold(bool bold);
    ::Row ParentRow() const;
    bool Checked() const;
    // Only on an lxCheckBox cell (lxErrorCheckBoxTypeRequired).
    void setChecked(bool checked);
    int32_t EditType() const;
    void setEditType(int32_t editType);
    int16_t MaxLength() const;
    // Only on lxEdit, lxEditMultiLine, lxComboBox and lxListBox cells (lxErrorEditComboTypeRequired).
    void setMaxLength(int16_t maxLength);
    QString Text() const;
    void setText(const QString& text);
    int32_t BackColor() const;
    void setBackColor(int32_t color);
    int32_t ForeColor() const;
    void setForeColor(int32_t color);
    int32_t Alignment() const;
    void setAlignment(int32_t alignment);
    // Whether this is the grid's selected cell; True selects it, False clears the selection.
    bool Selected() const;
    void setSelected(bool selected);
    // Only on lxComboBox and lxListBox cells (lxErrorListTypeRequired). The cell
    // shares the caller's collection and sorts it by its list sort settings.
    void setList(std::shared_ptr<CollectionEx> list);
    ::CellList List() const;
    void EnsureVisible();

    int32_t RowIdOf() const { return rowId_; }
    int16_t ColumnOf() const { return column_; }

private:
    friend class Lattix;
    friend class Row;
    Cell(std::shared_ptr<Lattix> grid, int32_t rowId, int16_t column)
        : grid_(std::move(grid)), rowId_(rowId), column_(column) {}
    void RequireListType() const;
    std::shared_ptr<Lattix> grid_;
    int32_t rowId_;
    int16_t column_;
};

class CellList {
public:
    // Appended, or placed by the cell's list sort settings.
    void Add(const QString& strItem);
    QString Item(int16_t intIndex) const;
    int16_t Count() const;
    int32_t SortType() const;
    // Changing the sort settings does not reorder the items already there.
    void setSortType(int32_t sortType);
    int32_t SortOrder() const;
    void setSortOrder(int32_t sortOrder);
    void Clear();

private:
    friend class Cell;
    CellList(std::shared_ptr<Lattix> grid, int32_t rowId, int16_t column);
    std::shared_ptr<Lattix> grid_;
    int32_t rowId_;
    int16_t column_;
    std::shared_ptr<CollectionEx> list_;
};

class Headers {
public:
    // A new header under this collection's parent at child position intIndex
    // (0 or outside the children appends); a used key raises lxErrorDuplicateKey.
    ::Header Add(int16_t intIndex = 0, const QString& strKey = {}, const QString& strText = {}, int16_t intWidth = 100,
                 int32_t eAlignment = lxAlignLeft);
    // By key (case counts; only headers of this collection) or 1-based position.
    ::Header Item(const VariantValue& vIndex) const;
    // The leaf headers under the parent; nothing when this is already that view.
    std::optional<::Headers> Columns() const;
    int16_t Count() const;
    // Only on the root collection: removes every header and then every row.
    void Clear();

private:
    friend class Lattix;
    friend class Header;
    friend class Cell;
    Headers(std::shared_ptr<Lattix> grid, int16_t parent, bool columnsView)
        : grid_(std::move(grid)), parent_(parent), columnsView_(columnsView) {}
    std::vector<int16_t> List() const;
    std::shared_ptr<Lattix> grid_;
    int16_t parent_;
    bool columnsView_;
};

class Header {
public:
    QString Text() const;
    void setText(const QString& text);
    QString Key() const;
    // Nothing for a header directly under the root.
    std::optional<::Header> Parent() const;
    int32_t Alignment() const;
    void setAlignment(int32_t alignment);
    int16_t Width() const;
    void setWidth(int16_t width);
    ::Headers Children() const;
    int16_t Column() const;

    int16_t IndexOf() const { return index_; }

private:
    friend class Lattix;
    friend class Headers;
    Header(std::shared_ptr<Lattix> grid, int16_t index) : grid_(std::move(grid)), index_(index) {}
    std::shared_ptr<Lattix> grid_;
    int16_t index_;
};
