#pragma once
// The window of a Lattix grid: it owns the grid, places the header at its top,
// reports its size to the grid, and watches its top-level window so that moving or
// sizing that window ends an open in-place editor without keeping its text.
#include "Lattix.h"
#include "MultiHeaderWidget.h"
#include "WindowSubclass.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class LattixWidget : public QWidget, public LattixSurface, private ISubclass {
public:
    explicit LattixWidget(QWidget* parent = nullptr);
    ~LattixWidget() override;

    const std::shared_ptr<Lattix>& grid() const { return grid_; }
    MultiHeaderWidget* headerWidget() const { return headerWidget_; }

    // LattixSurface: what the window does for the grid.
    void PaintCells(int32_t vpos, int32_t hpos, bool all) override;
    bool WindowHasFocus() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The top-level window's moves and size changes arrive here (message 70).
    EMsgResponse MsgResponse() const override { return emrPreprocess; }
    void setMsgResponse(EMsgResponse) override {}
    int32_t WindowProc(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam) override;

    std::shared_ptr<Lattix> grid_;
    MultiHeaderWidget* headerWidget_ = nullptr;
    QPointer<QWidget> hookedWindow_;
};
