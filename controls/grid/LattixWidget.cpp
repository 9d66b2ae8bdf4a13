#include "LattixWidget.h"

#include "EventGuard.h"

#include <QPainter>
#include <QResizeEvent>

LattixWidget::LattixWidget(QWidget* parent) : QWidget(parent), grid_(Lattix::Create()) {
    setFocusPolicy(Qt::StrongFocus);
    headerWidget_ = new MultiHeaderWidget(grid_->HeaderControl(), this);
    grid_->setSurface(this);
}

LattixWidget::~LattixWidget() {
    if (hookedWindow_) DetachMessage(this, hookedWindow_, WindowMessage::WindowPosChanging);
    grid_->setSurface(nullptr);
    // The header window goes with this one; handles may keep the grid alive longer.
    delete headerWidget_;
}

void LattixWidget::PaintCells(int32_t, int32_t, bool) { update(); }

bool LattixWidget::WindowHasFocus() const { return hasFocus(); }

void LattixWidget::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    RunGuarded([&] { grid_->Resize(size.width(), size.height()); });
}

void LattixWidget::showEvent(QShowEvent*) {
    if (hookedWindow_) return;
    QWidget* topLevel = TopLevelWindow(this);
    RunGuarded([&] {
        AttachMessage(this, topLevel, WindowMessage::WindowPosChanging);
        hookedWindow_ = topLevel;
    });
}

void LattixWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), OleColorToQColor(static_cast<uint32_t>(grid_->BackColor())));
}

int32_t LattixWidget::WindowProc(QWidget*, int32_t iMsg, intptr_t, intptr_t) {
    if (iMsg == WindowMessage::WindowPosChanging) RunGuarded([&] { EndAllEdits(true, true); });
    return 0;
}
