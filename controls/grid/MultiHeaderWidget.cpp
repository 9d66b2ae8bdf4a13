/*
 * Connects a MultiHeader to a Qt widget in both directions: mouse events go in as whole pixels,
 * and the header's requests for geometry, repainting and cursor come back through the private
 * MultiHeaderView interface. The widget does not own the header, which must outlive it because the
 * destructor still calls it.
 */
#include "MultiHeaderWidget.h"

#include "EventGuard.h"
#include "MultiHeaderPainter.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
int32_t Pixel(double v) { return static_cast<int32_t>(std::lround(v)); }
}  // namespace

MultiHeaderWidget::MultiHeaderWidget(MultiHeader& header, QWidget* parent) : QWidget(parent), header_(header) {
    setObjectName(QStringLiteral("MHHeader"));
    // Without tracking, Qt reports moves only while a button is down. The header needs hover moves
    // for the divider cursor and for the x from which a drag is measured.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    header_.setView(this);
    // Picks up the size and left edge the header already had, as setView sends no notice of them.
    geometryChanged();
}

// Stops the header from calling a destroyed window.
MultiHeaderWidget::~MultiHeaderWidget() { header_.setView(nullptr); }

QCursor MultiHeaderWidget::ResizeCursor() {
    QImage shape(32, 32, QImage::Format_Mono);
    shape.fill(0);
    QImage mask(32, 32, QImage::Format_Mono);
    mask.fill(0);
    const auto ink = [&](int x, int y) {
        // Each pixel is set in both images so that shape and mask always match.
        shape.setPixel(x, y, 1);
        mask.setPixel(x, y, 1);
    };
    for (int y = 4; y <= 24; ++y) {
        ink(14, y);
        ink(16, y);
    }
    for (int x = 5; x <= 25; ++x)
        if (x < 14 || x > 16) ink(x, 14);
    for (int k = 1; k <= 4; ++k) {
        ink(5 + k, 14 - k);
        ink(5 + k, 14 + k);
        ink(25 - k, 14 - k);
        ink(25 - k, 14 + k);
    }
    return QCursor(QBitmap::fromImage(shape), QBitmap::fromImage(mask), 15, 14);
}

void MultiHeaderWidget::geometryChanged() { setGeometry(header_.Left(), 0, header_.Width(), header_.Height()); }

void MultiHeaderWidget::invalidate() { update(); }

// Paints before returning, so columns follow the pointer during a drag; update only queues a
// paint.
void MultiHeaderWidget::paintNow() { repaint(); }

void MultiHeaderWidget::setResizeCursor(bool shown) {
    if (shown)
        setCursor(ResizeCursor());
    else
        unsetCursor();
}

void MultiHeaderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget is marked opaque, so Qt does not clear it first and every pixel must be covered
    // here.
    painter.fillRect(rect(), OleColorToQColor(OleSystemColor(SystemColor::ButtonFace)));
    PaintMultiHeader(painter, header_, IntRect{0, 0, width() - 1, height() - 1});
}

void MultiHeaderWidget::mousePressEvent(QMouseEvent* event) {
    const int32_t x = Pixel(event->position().x());
    const int32_t y = Pixel(event->position().y());
    // The header can raise runtime errors, and Qt does not support exceptions leaving an event
    // handler, hence the guard.
    RunGuarded([&] { header_.MouseDown(x, y); });
}

void MultiHeaderWidget::mouseMoveEvent(QMouseEvent* event) {
    const int32_t x = Pixel(event->position().x());
    const int32_t y = Pixel(event->position().y());
    const bool buttonDown = event->buttons() != Qt::NoButton;
    RunGuarded([&] { header_.MouseMove(x, y, buttonDown); });
}

void MultiHeaderWidget::mouseReleaseEvent(QMouseEvent* event) {
    const int32_t x = Pixel(event->position().x());
    const int32_t y = Pixel(event->position().y());
    RunGuarded([&] { header_.MouseUp(x, y); });
}

void MultiHeaderWidget::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends this in place of the second press, so a double click on a divider starts no new
    // drag.
    RunGuarded([&] { header_.DoubleClick(); });
}

void MultiHeaderWidget::leaveEvent(QEvent*) {
    RunGuarded([&] { header_.MouseLeave(); });
}
