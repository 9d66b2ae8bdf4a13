#pragma once
// The window of a Lattix grid: it owns the grid, places the header at its top and
// the two scroll bars on its right and bottom edges, draws the grid's body on a
// backing image, turns its keys, mouse and focus into the grid's calls (Tab moves
// within the row and passes the focus on only at its ends), hosts the in-place
// editors, and watches its top-level window so that moving or sizing that window
// ends an open in-place editor without keeping its text.
#include "Lattix.h"
#include "LattixEditors.h"
#include "LattixPainter.h"
#include "MultiHeaderWidget.h"
#include "PropertyBag.h"
#include "ScrollBarControl.h"
#include "WindowSubclass.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class LattixWidget : public QWidget, public LattixSurface, private ISubclass {
public:
    explicit LattixWidget(QWidget* parent = nullptr);
    ~LattixWidget() override;

    const std::shared_ptr<Lattix>& grid() const { return grid_; }
    MultiHeaderWidget* headerWidget() const { return headerWidget_; }
    LattixEditors& editors() { return *editors_; }
    ScrollBarControl& verticalScrollBar() { return *vertical_; }
    ScrollBarControl& horizontalScrollBar() { return *horizontal_; }
    // What the body looks like: the client area (the header lies over its top rows).
    const QImage& BackingImage() const { return backing_; }
    // The window less the scroll bars shown on its edges.
    QSize ClientSize() const { return clientSize_; }

    // A new grid on a form: the form's font and the defaults of a new control.
    void InitProperties();
    // A grid loaded with the properties its form stores for it; ends with ReDraw on.
    void ReadProperties(const PropertyBag& bag);

    // LattixSurface: what the window does for the grid.
    void PaintCells(int32_t vpos, int32_t hpos, bool all) override;
    std::vector<IntRect> ScrollPixels(int32_t dx, int32_t dy) override;
    void EndAllEdits(bool cancel, bool repaint) override;
    void OpenEditor(const CellPos& pos) override;
    bool EditorOpen() const override;
    bool WindowHasFocus() const override;
    int16_t ColumnFitWidth(int16_t column) override;
    void TypeIntoEditor(int16_t keyAscii) override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The top-level window's moves and size changes arrive here (message 70), before
    // the window's own handling: in a layout that handling resizes this window,
    // whose own resize would keep an open edit rather than drop it.
    EMsgResponse MsgResponse() const override { return emrPostProcess; }
    void setMsgResponse(EMsgResponse) override {}
    int32_t WindowProc(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam) override;

    // Places the bars and, when the client area changed, resizes the grid.
    void LayoutFrame();
    void TabKey(int32_t message, int16_t shift);
    void PassFocusOn(bool next);
    void MouseDownAt(const QMouseEvent& event);

    std::shared_ptr<Lattix> grid_;
    MultiHeaderWidget* headerWidget_ = nullptr;
    ScrollBarControl* vertical_ = nullptr;    // owned by the grid
    ScrollBarControl* horizontal_ = nullptr;  // owned by the grid
    std::unique_ptr<LattixPainter> painter_;
    std::unique_ptr<LattixEditors> editors_;
    QImage backing_;
    QSize clientSize_{-1, -1};
    int layoutDepth_ = 0;
    bool afterDoubleClick_ = false;
    QPointer<QWidget> hookedWindow_;
};
