#pragma once
// The window of the grid's header: shows a MultiHeader, passes it the mouse, and
// follows its size, left edge and resize cursor.
#include "MultiHeader.h"

#include <QCursor>
#include <QWidget>

class MultiHeaderWidget : public QWidget, private MultiHeaderView {
public:
    MultiHeaderWidget(MultiHeader& header, QWidget* parent);
    ~MultiHeaderWidget() override;

    MultiHeader& header() { return header_; }

    // The 32 x 32 cursor of a divider drag: a vertical bar with arrows to the left
    // and right, hot spot (15, 14).
    static QCursor ResizeCursor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void geometryChanged() override;
    void invalidate() override;
    void paintNow() override;
    void setResizeCursor(bool shown) override;

    MultiHeader& header_;
};
