#pragma once
// The grid Lattix: rows of cells under a multi-level header, with selection,
// highlighting, sorting and hit testing. This class holds every fact of the grid
// and needs no window; a window shows it through LattixSurface and hands it its
// size, its scroll bars and its mouse. Callers reach rows, cells and headers
// through the handle objects of LattixHandles.h, which keep the grid alive.
//
// Rows are addressed by a stable 32-bit row id (never reused); every access turns
// the id into the row's current position, so handles follow their rows through
// inserts, removals, swaps and sorts. Columns are the header's leaves, 1-based.
#include "GridApi.h"
#include "GridScrollBar.h"
#include "LattixTypes.h"
#include "MultiHeader.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class PropertyBag;
class Rows;
class Row;
class Cell;
class CellList;
class Headers;
class Header;
class LattixRowTable;

// The grid's events. Cell and Header arguments are new handles; arguments passed
// by reference may be changed by the handler.
class LattixEvents {
public:
    virtual ~LattixEvents() = default;
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void MouseUp(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*x*/, float& /*y*/) {}
    virtual void MouseDown(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*x*/, float& /*y*/) {}
    virtual void MouseMove(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*x*/, float& /*y*/) {}
    virtual void KeyPress(int16_t& /*KeyAscii*/) {}
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void HeaderClick(const Header& /*header*/) {}
    virtual void HeaderResizeFinished(const Header& /*header*/) {}
    virtual void ItemCheck(const Cell& /*cell*/) {}
    virtual void BeforeEdit(const Cell& /*cell*/, bool& /*Cancel*/) {}
    virtual void AfterEdit(const Cell& /*cell*/, QString& /*NewString*/, bool& /*Cancel*/) {}
    virtual void AfterDateEdit(const Cell& /*cell*/, double& /*TheDate*/, bool& /*Cancel*/) {}
    virtual void ItemClick(const Cell& /*cell*/) {}
    virtual void CellGotFocus(const Cell& /*cell*/) {}
    virtual void CellLostFocus(const Cell& /*cell*/) {}
};

// What the grid asks of the window that shows it. Without a window every request
// does nothing.
class LattixSurface {
public:
    virtual ~LattixSurface() = default;
    // One paint pass at these offsets: every cell in view with all, else the dirty
    // ones in view (clearing their Dirty flags).
    virtual void PaintCells(int32_t /*vpos*/, int32_t /*hpos*/, bool /*all*/) {}
    // Moves the pixels already drawn by (dx, dy); returns the strips of the client
    // area left uncovered, in client pixels with edges included.
    virtual std::vector<IntRect> ScrollPixels(int32_t /*dx*/, int32_t /*dy*/) { return {}; }
    // Ends every open in-place editor; cancel drops its text, repaint redraws after.
    virtual void EndAllEdits(bool /*cancel*/, bool /*repaint*/) {}
    // Opens the in-place editor of an enabled, unlocked editable cell.
    virtual void OpenEditor(const CellPos& /*pos*/) {}
    virtual bool EditorOpen() const { return false; }
    // A character typed on the grid whose key opened the editor goes on to that editor.
    virtual void TypeIntoEditor(int16_t /*keyAscii*/) {}
    virtual bool WindowHasFocus() const { return false; }
    // Widest content of a column, for a double click on its divider.
    virtual int16_t ColumnFitWidth(int16_t /*column*/) { return 0; }
    // A persisted property changed (its saved name).
    virtual void PropertyChanged(const QString& /*name*/) {}
};

class Lattix : public std::enable_shared_from_this<Lattix>, private MultiHeaderEvents {
public:
    static constexpr int16_t kMinimumRowsHeight = 20;

    static std::shared_ptr<Lattix> Create();
    ~Lattix() override;
    Lattix(const Lattix&) = delete;
    Lattix& operator=(const Lattix&) = delete;

    void setEventSink(LattixEvents* events) { events_ = events; }
    LattixEvents* eventSink() const { return events_; }
    void setSurface(LattixSurface* surface) { surface_ = surface; }
    // Replaces the two scroll bars (a window gives its own); they report through onChange.
    void setScrollBars(std::unique_ptr<GridScrollBar> vertical, std::unique_ptr<GridScrollBar> horizontal);

    // ---- Published members -------------------------------------------------
    // While False, every repaint request does nothing; Refresh still paints.
    bool ReDraw() const { return reDraw_; }
    void setReDraw(bool value) { reDraw_ = value; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool AllowRowReOrder() const { return allowRowReOrder_; }
    void setAllowRowReOrder(bool value) { allowRowReOrder_ = value; }
    int32_t HighlightMode() const { return highlightMode_; }
    void setHighlightMode(int32_t value) { highlightMode_ = value; }
    int32_t HighlightStyle() const { return highlightStyle_; }
    void setHighlightStyle(int32_t value);
    const QString& DateFormat() const { return dateFormat_; }
    void setDateFormat(const QString& value);
    // An ImageList; anything else raises lxErrorImageListRequired and changes nothing.
    void setIcons(const VariantValue& value);
    ::Headers Headers();
    // The grid window has the focus, or an in-place editor is open.
    bool HasFocus() const;
    const QFont& Font() const { return font_; }
    void setFont(const QFont& font);
    std::optional<::Row> SelectedRow();
    std::optional<::Cell> SelectedCell();
    // Selects the cell (CellLostFocus, then CellGotFocus); nothing clears the selection.
    // A cell whose row is gone raises before anything changes.
    void setSelectedCell(const std::optional<::Cell>& cell);
    bool GridLines() const { return gridLines_; }
    void setGridLines(bool value);
    int32_t GridLinesColor() const { return gridLinesColor_; }
    void setGridLinesColor(int32_t value);
    ::Rows Rows();
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t value);
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t value);
    // Paints every row in view, also while ReDraw is False, then the header.
    void Refresh();
    // The library's about window, modal.
    void ShowAboutBox();
    bool StartEdit(const ::Cell& objCell);
    // Commits any open in-place editor.
    void EndEdit();
    // The cell under a point of the client area, or nothing.
    std::optional<::Cell> HitTest(int32_t lngX, int32_t lngY);
    // Orders the rows by the texts of the header's column; equal rows keep their order.
    void Sort(const ::Header& objHeader, int32_t eSortOrder = lxAscending, int32_t eType = lxSortText);
    int16_t RowsHeight() const { return rowsHeight_; }
    // Below 20 raises lxErrorInvalidRowHeight and changes nothing.
    void setRowsHeight(int16_t value);

    // ---- Row table ------------------------------------------------------------
    // The rows and cells the handles reach. Its operations belong to the library
    // alone (internal/LattixRowTable.h); callers go through Rows, Row and Cell.
    LattixRowTable& RowTable() { return *rowTable_; }
    const LattixRowTable& RowTable() const { return *rowTable_; }

    // ---- Geometry, scrolling and repainting --------------------------------------
    // The size of the grid's client area, as its window reports it.
    void Resize(int32_t width, int32_t height);
    int32_t ClientHeight() const;
    int32_t ClientWidth() const { return controlWidth_; }
    std::vector<int16_t> GetColumnWidths() const { return header_.ColumnWidths(); }
    // The closed content rectangle of a cell.
    IntRect CellRect(int16_t rowIndex, int16_t column, const std::vector<int16_t>& widths) const;
    // First and last row in view; last is 0 when no row is.
    std::pair<int16_t, int16_t> VisibleRowRange() const;
    CellPos HitTestCell(int32_t x, int32_t y) const;
    void EnsureCellVisible(int16_t rowIndex, int16_t column);
    GridScrollBar& VerticalBar() { return *verticalBar_; }
    GridScrollBar& HorizontalBar() { return *horizontalBar_; }
    void UpdateVerticalScrollBar(bool reset);
    void UpdateHorizontalScrollBar(bool reset);
    int32_t VerticalOffset() const;
    int32_t HorizontalOffset() const;
    void AlignHeaderToScroll();
    // Scrolls the drawn content to new offsets and repaints what was uncovered.
    void ScrollContent(int32_t x, int32_t y);
    int32_t LastVerticalOffset() const { return lastVerticalOffset_; }
    int32_t LastHorizontalOffset() const { return lastHorizontalOffset_; }
    // The repaint request: a paint pass of the dirty cells, or all, unless ReDraw is False.
    void RepaintCells(bool all);
    MultiHeader& HeaderControl() { return header_; }
    const QFont& BoldFont() const { return boldFont_; }
    const std::shared_ptr<ImageList>& Icons() const { return imageList_; }

    // ---- Selection, highlight and editing ------------------------------------------
    const CellPos& SelectedCellPos() const { return selectedCellPos_; }
    const CellPos& HighlightAnchor() const { return highlightAnchor_; }
    // Rows collected by Shift and Ctrl in multi-row mode, in the order collected;
    // nothing while no collection exists.
    std::optional<std::vector<int32_t>> HighlightedRows() const;
    void MoveSelection(const CellPos& target, int16_t shift);
    void MarkSelectedDirty();
    CellPos& EditCellPos() { return editCellPos_; }
    bool StartCellEdit(const CellPos& pos);
    // Raises BeforeEdit; True unless the handler cancelled.
    bool RaiseBeforeEdit(int32_t rowId, int16_t column);
    // Raises AfterEdit with Cancel False on entry.
    void RaiseAfterEdit(int32_t rowId, int16_t column, QString& text, bool& cancel);
    // Raises AfterDateEdit; True unless the handler cancelled.
    bool RaiseAfterDateEdit(int32_t rowId, int16_t column, double& theDate);
    // An editor's text goes into its cell as it stands (no MaxLength cut, no date
    // formatting); a row that is gone by now takes nothing.
    void StoreEditedText(int32_t rowId, int16_t column, const QString& text);
    // The cell is drawn plain, without highlight or focus mark, before an editor covers it.
    void UnhighlightForEditor(int16_t rowIndex, int16_t column);
    // Sets Dirty on every cell of the rows in view whose rectangle shares a point
    // with rect (content pixels).
    void MarkDirtyInRect(const IntRect& rect);

    // ---- Keyboard, mouse and focus -------------------------------------------------
    // Key codes are the desktop's virtual keys (VirtualKey), shift masks 1 Shift, 2 Ctrl,
    // 4 Alt, mouse buttons 1 left, 2 right, 4 middle; x and y are client pixels.
    // The navigation target of a key from pos; an empty pos first becomes the first
    // cell of the first row (callers pass the selection itself, which so moves there
    // without any event).
    CellPos NextCell(int16_t keyCode, int16_t shift, CellPos& pos) const;
    void KeyDown(int16_t& keyCode, int16_t& shift);
    void KeyPress(int16_t& keyAscii);
    void KeyUp(int16_t& keyCode, int16_t& shift);
    // The key that opened an in-place editor is kept from KeyDown, KeyPress and KeyUp
    // until the next key-up reaches the grid.
    bool KeyOpenedEditor() const { return keyOpenedEditor_; }
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    // Tab and Shift+Tab: 0 when the grid used the key (the selection moved within the
    // row, or a key-up or character of Tab), 1 when the focus should pass on.
    int32_t TranslateAccelerator(int32_t iMsg, int16_t iKeyCode, int16_t iShiftState);
    // A left press on a cell (or outside all cells, which commits any editor).
    void CellMouseDown(const CellPos& pos, int16_t shift);
    // Enter or Space, going down or coming up, on the selected cell.
    void CellKeyAction(int16_t keyCode, bool up);
    void RaiseItemCheck(int32_t rowId, int16_t column);
    void RaiseItemClick(int32_t rowId, int16_t column);

    // ---- Design-time properties ----------------------------------------------------
    // A new grid placed on a form: the container's font and the defaults of a new control.
    void InitProperties(const QFont& ambientFont);
    // A grid loaded with saved properties; a missing key reads as its default.
    void ReadProperties(const PropertyBag& bag);
    // Only values that differ from their defaults are stored.
    void WriteProperties(PropertyBag& bag) const;
    // "MS Sans Serif" 8, drawn here with its metric twin.
    static QFont DefaultFont();

private:
    Lattix();

    void UpdateScrollBar(GridScrollBar& bar, bool& shown, int32_t page, int32_t size, bool reset);
    // After the scroll range changed under the drawn content, the pixels follow the
    // offsets that hit testing and the mouse now use.
    void AlignDrawnOffsets();
    bool EditorOpen() const;
    GridCell* CellAtPos(int32_t rowId, int16_t column);
    void ScrollBarMoved();
    void NotifyPropertyChanged(const QString& name);
    // A property that changes the look of every cell: stored, repainted and reported when it changes.
    template <typename T>
    void SetLookProperty(T& field, const T& value, const QString& name);
    void EndAllEdits(bool cancel, bool repaint);
    ::Cell MakeCell(int32_t rowId, int16_t column);
    ::Header MakeHeader(int16_t index);

    void UpdateHighlight(const CellPos& previous, const CellPos& target, int16_t shift);
    void UnhighlightCollected();
    void MarkNeighbourRowsDirty(int16_t rowIndex);

    // Events of the header control, turned into the grid's own.
    void HeaderClick(int16_t intHeaderIndex) override;
    void HeaderResize(int16_t intHeaderIndex, int32_t lngNewWidth) override;
    void HeaderResizeFinished(int16_t intHeaderIndex) override;
    void DividerDblClick(int16_t intHeaderIndex) override;

    LattixEvents* events_ = nullptr;
    LattixSurface* surface_ = nullptr;
    MultiHeader header_;
    std::unique_ptr<GridScrollBar> verticalBar_;
    std::unique_ptr<GridScrollBar> horizontalBar_;
    bool verticalShown_ = false;
    bool horizontalShown_ = false;
    int32_t lastVerticalOffset_ = 0;
    int32_t lastHorizontalOffset_ = 0;
    int32_t controlWidth_ = 0;
    int32_t controlHeight_ = 0;
    bool resizing_ = false;
    bool keyOpenedEditor_ = false;

    // Its operations change the selection and call the grid's repaints and editors.
    friend class LattixRowTable;
    std::unique_ptr<LattixRowTable> rowTable_;

    bool reDraw_ = false;
    bool enabled_ = true;
    bool allowRowReOrder_ = false;
    int32_t highlightMode_ = lxHighlightNone;
    int32_t highlightStyle_ = lxHighlightOutline;
    QString dateFormat_ = QStringLiteral("dd/MM/yy");
    int16_t rowsHeight_ = 20;
    bool gridLines_ = true;
    int32_t gridLinesColor_ = static_cast<int32_t>(OleSystemColor(SystemColor::ButtonFace));
    int32_t foreColor_ = static_cast<int32_t>(OleSystemColor(SystemColor::WindowText));
    int32_t backColor_ = static_cast<int32_t>(OleSystemColor(SystemColor::Window));
    QFont font_;
    QFont boldFont_;
    std::shared_ptr<ImageList> imageList_;

    CellPos selectedCellPos_;
    CellPos editCellPos_;
    CellPos highlightAnchor_;
    bool hasHighlightedRows_ = false;
    std::vector<int32_t> highlightedRows_;
    std::unordered_set<int32_t> highlightedRowSet_;
};
