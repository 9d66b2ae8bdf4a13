/*
 * Ties the model's range, page and position to a Qt scroll bar on a window. An action on the bar
 * goes to BarAction, which sends it as a scroll message; the window's subclass hook hands that to
 * WindowProc, which works out the new position and calls setValue. The model is the authority:
 * SyncBar copies it onto the bar, and the bar's own position is read only for a thumb drag.
 */
#include "ScrollBarControl.h"

#include "EventGuard.h"

#include <QAbstractSlider>
#include <algorithm>
#include <limits>

ScrollBarControl::~ScrollBarControl() {
    // Detach comes first, while the window and orientation it needs are still held. If the window
    // has already destroyed its child bar, the QPointer is null and the delete does nothing.
    Detach();
    delete scrollBar_;
}

int32_t ScrollBarControl::Message() const {
    return bar_ == kVertical ? WindowMessage::VScroll : WindowMessage::HScroll;
}

void ScrollBarControl::Initialize(QWidget* hWndA, int32_t eOrientation) {
    // The old binding is undone before bar_ changes, because Detach asks Message() which message
    // to leave.
    Detach();
    delete scrollBar_;
    hWnd_ = hWndA;
    bar_ = eOrientation == kVertical ? kVertical : kHorizontal;
    if (hWnd_) {
        scrollBar_ = new QScrollBar(bar_ == kVertical ? Qt::Vertical : Qt::Horizontal, hWnd_);
        scrollBar_->setFocusPolicy(Qt::NoFocus);
        scrollBar_->setVisible(Visible());
        QObject::connect(scrollBar_, &QAbstractSlider::actionTriggered, scrollBar_,
                         [this](int action) { RunGuarded([&] { BarAction(action); }); });
        // The end of a thumb drag, as the window reports it.
        QObject::connect(scrollBar_, &QAbstractSlider::sliderReleased, scrollBar_, [this] {
            if (!hWnd_) return;
            RunGuarded([&] {
                SendWindowMessage(hWnd_, Message(), ScrollRequest::ThumbPosition, 0);
                SendWindowMessage(hWnd_, Message(), ScrollRequest::EndScroll, 0);
            });
        });
        SyncBar();
    }
    Attach();
}

void ScrollBarControl::Attach() {
    if (!hWnd_) return;
    AttachMessage(this, hWnd_, Message());
    // Set only after AttachMessage returns, so an attach that throws leaves nothing for Detach to
    // undo.
    attached_ = true;
}

void ScrollBarControl::Detach() {
    if (hWnd_ && attached_) DetachMessage(this, hWnd_, Message());
    hWnd_ = nullptr;
    attached_ = false;
}

void ScrollBarControl::SyncBar() {
    if (!scrollBar_) return;
    // Range goes before value, because QScrollBar limits a value to its current range. Nothing
    // here listens to valueChanged, so these calls don't come back as requests.
    scrollBar_->setRange(Min(), clamped(std::numeric_limits<int32_t>::max()));
    scrollBar_->setPageStep(std::max(PageSize(), 1));
    scrollBar_->setSingleStep(std::max(SmallChange(), 1));
    scrollBar_->setValue(Value());
}

// Runs when Qt has moved the slider position but not yet the value. The message is delivered
// before SendWindowMessage returns, so the SyncBar after it puts the model's result in place of
// the position Qt worked out.
void ScrollBarControl::BarAction(int action) {
    if (!hWnd_) return;
    int32_t request = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: request = ScrollRequest::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: request = ScrollRequest::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: request = ScrollRequest::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: request = ScrollRequest::PageDown; break;
    case QAbstractSlider::SliderToMinimum: request = ScrollRequest::Top; break;
    case QAbstractSlider::SliderToMaximum: request = ScrollRequest::Bottom; break;
    case QAbstractSlider::SliderMove: request = ScrollRequest::ThumbTrack; break;
    default: return;
    }
    SendWindowMessage(hWnd_, Message(), request, 0);
    // The bar shows where the request really took the position.
    SyncBar();
}

int32_t ScrollBarControl::WindowProc(QWidget*, int32_t, intptr_t wParam, intptr_t) {
    const int32_t request = static_cast<int32_t>(wParam & 0xFFFF);
    switch (request) {
    // A step stops at the end of the range: from 3 with SmallChange 5 and Min 0, max(-2, 0) gives
    // 0.
    case ScrollRequest::LineUp: setValue(std::max(Value() - SmallChange(), Min())); break;
    case ScrollRequest::LineDown: setValue(std::min(Value() + SmallChange(), Max())); break;
    case ScrollRequest::PageUp: setValue(std::max(Value() - LargeChange(), Min())); break;
    case ScrollRequest::PageDown: setValue(std::min(Value() + LargeChange(), Max())); break;
    // The position comes from the bar, since BarAction sends none in wParam.
    case ScrollRequest::ThumbTrack: setValue(scrollBar_ ? scrollBar_->sliderPosition() : Value()); break;
    case ScrollRequest::Top: setValue(Min()); break;
    case ScrollRequest::Bottom: setValue(Max()); break;
    case ScrollRequest::EndScroll: break;
    default: return 0;
    }
    // Change (a thumb track) and Scroll are alike to the grid: a position not yet reported.
    reportChange();
    return 0;
}

void ScrollBarControl::setVisible(bool visible) {
    // Compared before the model changes; afterwards the two would be equal and onFrameChanged
    // would not run.
    const bool changed = visible != Visible();
    ScrollBarModel::setVisible(visible);
    if (scrollBar_) scrollBar_->setVisible(visible);
    if (changed && onFrameChanged) onFrameChanged();
}

void ScrollBarControl::setEnabled(bool enabled) {
    ScrollBarModel::setEnabled(enabled);
    if (scrollBar_) scrollBar_->setEnabled(enabled);
}

void ScrollBarControl::setSmallChange(int32_t step) {
    ScrollBarModel::setSmallChange(step);
    SyncBar();
}

void ScrollBarControl::setLargeChange(int32_t step) {
    ScrollBarModel::setLargeChange(step);
    SyncBar();
}

void ScrollBarControl::setMax(int32_t contentSize) {
    ScrollBarModel::setMax(contentSize);
    SyncBar();
}

void ScrollBarControl::setPageSize(int32_t page) {
    ScrollBarModel::setPageSize(page);
    SyncBar();
}

void ScrollBarControl::setValue(int32_t value) {
    if (value == Value()) return;
    setPosition(value);
    // The bar shows the position before the grid hears of it.
    SyncBar();
    reportChange();
}
