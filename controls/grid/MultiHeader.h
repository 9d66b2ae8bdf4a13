#pragma once
// The grid's multi-level column header: a tree of headers whose leaves, left to
// right, are the grid's columns. Header 0 is the invisible root; headers keep the
// index they were added with until all are cleared. The tree is laid out in bands
// of 24 pixels, one per level; a header shallower than the tree stretches down so
// that every leaf reaches the bottom band. The divider at a leaf's right edge
// resizes it. Positions are pixels of the control, origin at its top-left corner.
//
// This class holds the layout and the mouse state; a window shows it through
// MultiHeaderView and paints it with PaintMultiHeader.
#include "GridApi.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

struct HeaderNode {
    IntRect Bounds;     // set by the layout; Right < Left for a header of no width
    int32_t Width = 0;  // a leaf's own width; a group's is the sum of its children's
    QString Text;
    int32_t Alignment = 0;  // 0 left, 1 centred, 2 right
    QString Key;
    int32_t State = 0;  // 0 normal, 1 pressed
    int16_t Parent = 0;
    std::vector<int16_t> Children;  // left to right; empty for a leaf
};

// Events the header raises to the grid.
class MultiHeaderEvents {
public:
    virtual ~MultiHeaderEvents() = default;
    // A header was pressed and released without the pointer leaving it.
    virtual void HeaderClick(int16_t /*intHeaderIndex*/) {}
    // A divider drag changed a leaf's width: after every move and once more at the release.
    virtual void HeaderResize(int16_t /*intHeaderIndex*/, int32_t /*lngNewWidth*/) {}
    virtual void HeaderResizeFinished(int16_t /*intHeaderIndex*/) {}
    // A double click on the divider at the right edge of that leaf.
    virtual void DividerDblClick(int16_t /*intHeaderIndex*/) {}
};

// What the header asks of the window that shows it.
class MultiHeaderView {
public:
    virtual ~MultiHeaderView() = default;
    virtual void geometryChanged() {}  // size or left edge
    virtual void invalidate() {}       // repaint soon
    virtual void paintNow() {}         // repaint at once
    virtual void setResizeCursor(bool /*shown*/) {}
    virtual void setMouseCapture(bool /*captured*/) {}
};

class MultiHeader {
public:
    static constexpr int16_t LevelHeight = 24;

    MultiHeader();

    void setEvents(MultiHeaderEvents* events) { events_ = events; }
    void setView(MultiHeaderView* view) { view_ = view; }

    // The control's own size and left edge in its parent.
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Left() const { return left_; }
    void setLeft(int32_t left);

    // Values of 0 or less are ignored.
    void setMinimumWidth(int32_t lngMinWidth);
    int32_t MinimumWidth() const { return minimumWidth_; }
    void setFont(const QFont& objFont);
    const QFont& Font() const { return font_; }
    bool HasFont() const { return hasFont_; }
    // Disabling ends a press or divider drag in progress and restores the cursor.
    void setEnabled(bool bEnabled);
    bool Enabled() const { return enabled_; }

    // Indexes outside 0..HeaderCount raise the subscript error (9).
    void setHeaderWidth(int16_t intHeader, int32_t lngNewWidth);
    int32_t HeaderWidth(int16_t intHeader) const;
    void setHeaderText(int16_t intHeader, const QString& strText);
    QString HeaderText(int16_t intHeader) const;
    void setHeaderTextAlignment(int16_t intHeader, int32_t lngAlignment);
    int32_t HeaderTextAlignment(int16_t intHeader) const;
    int16_t HeaderParent(int16_t intHeader) const;
    int16_t HeaderColumnIndex(int16_t intHeader) const;
    QString HeaderKey(int16_t intHeader) const;

    void Refresh();
    // The first header whose key equals strKey exactly (case counts); 0 when none.
    int16_t getHeaderFromKey(const QString& strKey) const;
    void ClearHeaders();
    // The new header's index, or 0 when a non-empty key is already used (case
    // ignored). A parent index outside 0..HeaderCount raises 9 and adds nothing.
    int16_t AddHeader(int16_t intParentIndex, int16_t intInsertChildIndex, const QString& strKey,
                      const QString& strText, int32_t lngWidth, int32_t lngAlignment);
    std::vector<int16_t> ChildHeaders(int16_t intParent) const;
    // The width of every column; a width beyond 16 bits raises the overflow error.
    std::vector<int16_t> ColumnWidths() const;
    // The leaves under a header, in column order.
    std::vector<int16_t> Columns(int16_t intParent) const;
    int16_t WidthPixels() const;

    int16_t HeaderCount() const { return static_cast<int16_t>(nodes_.size() - 1); }
    int16_t LevelCount() const { return static_cast<int16_t>(SubtreeDepth(0) - 1); }
    const HeaderNode& Node(int16_t intHeader) const;

    // The first header containing the point (edges included); 0 when none.
    int16_t HeaderAtPoint(int32_t x, int32_t y) const;
    // The leaf whose divider zone (8 pixels either side of a right edge) holds the
    // point; a group's edge resizes its last column. 0 when none.
    int16_t DividerAtPoint(int32_t x, int32_t y) const;

    // Mouse input in control pixels; any button counts.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y, bool buttonDown);
    void MouseUp(int32_t x, int32_t y);
    void DoubleClick();
    // The pointer left the control: a hover ends as a move away from every divider.
    void MouseLeave();

    bool ResizeCursorShown() const { return resizeCursorShown_; }
    bool MouseCaptured() const { return mouseCaptured_; }
    bool Resizing() const { return resizing_; }
    int16_t PressedHeader() const { return pressedHeader_; }

private:
    HeaderNode& node(int16_t intHeader);
    void CheckIndex(int16_t intHeader) const;
    void ResetHeaders();
    bool HeaderKeyIsFree(const QString& key) const;
    int32_t SumGroupWidths(int16_t h);
    void LayoutHeaders();
    void LayoutHeader(int16_t h, int32_t top, int32_t left, int32_t depth, int32_t levels);
    int32_t SubtreeDepth(int16_t h) const;
    void LeafHeaders(int16_t h, std::vector<int16_t>& leaves) const;
    int16_t LastLeaf(int16_t h) const;
    int16_t PickDividerCandidate(int16_t h, const std::vector<bool>& candidate) const;
    void FitControlWidth();
    void InvalidateAll();
    void setSize(int32_t width, int32_t height);
    int32_t ResizeByDrag(int16_t h, int32_t x);
    void ButtonReleased(bool clickAllowed);
    void ShowResizeCursor(bool show);
    void Capture(bool capture);

    std::vector<HeaderNode> nodes_;
    MultiHeaderEvents* events_ = nullptr;
    MultiHeaderView* view_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = LevelHeight;
    int32_t left_ = 0;
    int32_t minimumWidth_ = 0;
    bool enabled_ = true;
    QFont font_;
    bool hasFont_ = false;
    int16_t pressedHeader_ = 0;
    int16_t resizeHeader_ = 0;
    bool mouseIsDown_ = false;
    bool resizing_ = false;
    bool mouseCaptured_ = false;
    int32_t lastMouseX_ = 0;
    int32_t lastUpX_ = 0;
    int32_t lastUpY_ = 0;
    bool resizeCursorShown_ = false;
};
