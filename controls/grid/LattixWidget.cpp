/*
 * Joins a Lattix grid to its Qt window in both directions. Key, mouse, focus and size events are
 * translated into calls on grid_, made inside RunGuarded, while the grid calls back through
 * LattixSurface to paint, scroll pixels and open or end editors. Painting has two stages:
 * PaintCells draws into backing_ and requests an update, and paintEvent copies that image to the
 * window. LayoutFrame keeps the bars, clientSize_ and backing_ in step, and the bars'
 * onFrameChanged can enter it again while it runs. The painter, editors and bars must exist before
 * the grid is given its surface, and the destructor removes the editors before it takes the
 * surface away.
 */
#include "LattixWidget.h"

#include "EventGuard.h"
#include "KeyCodes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QWheelEvent>

namespace {
// Nested layouts settle in a step or two; more would be bars that keep toggling.
constexpr int kMaxLayoutDepth = 4;
}  // namespace

LattixWidget::LattixWidget(QWidget* parent) : QWidget(parent), grid_(Lattix::Create()) {
    // The window takes the focus itself on a press on its body; a press on the header
    // or a scroll bar leaves an editor its focus.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, Qt sends move events only while a button is held, and the grid's MouseMove
    // would miss plain hovering.
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent has to cover every pixel itself, including
    // the corner between the two bars.
    setAttribute(Qt::WA_OpaquePaintEvent);
    headerWidget_ = new MultiHeaderWidget(grid_->HeaderControl(), this);
    painter_ = std::make_unique<LattixPainter>(*grid_);
    editors_ = std::make_unique<LattixEditors>(*this, *grid_);

    auto vertical = std::make_unique<ScrollBarControl>();
    auto horizontal = std::make_unique<ScrollBarControl>();
    vertical->Initialize(this, ScrollBarControl::kVertical);
    horizontal->Initialize(this, ScrollBarControl::kHorizontal);
    vertical->onFrameChanged = [this] { LayoutFrame(); };
    horizontal->onFrameChanged = [this] { LayoutFrame(); };
    // The plain pointers are taken before ownership moves to the grid. They are valid only as long
    // as the grid keeps these bars, which ends in the destructor.
    vertical_ = vertical.get();
    horizontal_ = horizontal.get();
    grid_->setScrollBars(std::move(vertical), std::move(horizontal));

    backing_ = LattixPainter::NewBackingImage(size());
    // Set last, so that whatever the grid asks of its surface finds the painter, the editors and a
    // backing image in place.
    grid_->setSurface(this);
}

LattixWidget::~LattixWidget() {
    // hookedWindow_ is a QPointer and turns null when the top-level window is destroyed first;
    // then there is nothing to detach from.
    if (hookedWindow_) DetachMessage(this, hookedWindow_, WindowMessage::WindowPosChanging);
    // The editors hold references to this window and to the grid, so they go while both are
    // intact. The null checks in EndAllEdits, OpenEditor, EditorOpen and TypeIntoEditor cover
    // calls that come after this.
    editors_.reset();
    grid_->setSurface(nullptr);
    // Handles may keep the grid alive longer: it goes on with bars of its own.
    grid_->setScrollBars(std::make_unique<ScrollBarModel>(), std::make_unique<ScrollBarModel>());
    // The header was built on the grid's HeaderControl. Left to the QWidget destructor, it would
    // be deleted only after grid_ had been released.
    delete headerWidget_;
}

void LattixWidget::InitProperties() { grid_->InitProperties(parentWidget() ? parentWidget()->font() : font()); }

void LattixWidget::ReadProperties(const PropertyBag& bag) { grid_->ReadProperties(bag); }

// ---- Surface ---------------------------------------------------------------------

void LattixWidget::PaintCells(int32_t vpos, int32_t hpos, bool all) {
    painter_->PaintCells(backing_, vpos, hpos, all, WindowHasFocus());
    update();
}

// Shifts the body's pixels and returns the strips left to redraw, with inclusive corners. For a
// 200 x 100 image under a header 20 high, dy = -30 moves the body up and returns {0, 70, 199, 99}.
// A diagonal scroll returns two strips that overlap in a corner.
std::vector<IntRect> LattixWidget::ScrollPixels(int32_t dx, int32_t dy) {
    const int32_t top = grid_->HeaderControl().Height();
    const int32_t width = backing_.width();
    const int32_t height = backing_.height();
    const QRect body(0, top, width, std::max(0, height - top));
    if (body.isEmpty()) return {};
    update();
    // A shift as large as the body leaves no pixel to reuse, so the whole body is returned.
    if (std::abs(dx) >= body.width() || std::abs(dy) >= body.height()) return {IntRect{0, top, width - 1, height - 1}};
    {
        // The body is copied first because source and destination overlap in the same image.
        const QImage moved = backing_.copy(body);
        QPainter p(&backing_);
        // The clip keeps a body moved upwards from being drawn over the rows beneath the header.
        p.setClipRect(body);
        p.drawImage(body.topLeft() + QPoint(dx, dy), moved);
    }
    std::vector<IntRect> uncovered;
    if (dx > 0)
        uncovered.push_back(IntRect{0, top, dx - 1, height - 1});
    else if (dx < 0)
        uncovered.push_back(IntRect{width + dx, top, width - 1, height - 1});
    if (dy > 0)
        uncovered.push_back(IntRect{0, top, width - 1, top + dy - 1});
    else if (dy < 0)
        uncovered.push_back(IntRect{0, height + dy, width - 1, height - 1});
    return uncovered;
}

void LattixWidget::EndAllEdits(bool cancel, bool repaint) {
    if (editors_) editors_->EndAllEdits(cancel, repaint);
}

void LattixWidget::OpenEditor(const CellPos& pos) {
    if (editors_) editors_->OpenEditor(pos);
}

bool LattixWidget::EditorOpen() const { return editors_ && editors_->AnyOpen(); }

bool LattixWidget::WindowHasFocus() const { return hasFocus(); }

int16_t LattixWidget::ColumnFitWidth(int16_t column) { return painter_->ColumnFitWidth(column); }

void LattixWidget::TypeIntoEditor(int16_t keyAscii) {
    if (editors_) editors_->TypeIntoEditor(keyAscii);
}

// ---- Frame and painting ----------------------------------------------------------

void LattixWidget::LayoutFrame() {
    // Resizing the grid can show or hide a bar, whose onFrameChanged calls this method again
    // before the outer call has finished.
    if (layoutDepth_ >= kMaxLayoutDepth) return;
    ++layoutDepth_;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A visible bar takes its extent off the other direction: a window 300 wide with a vertical
    // bar of 17 leaves a client width of 283.
    const int clientWidth = std::max(0, width() - (vertical_->Visible() ? extent : 0));
    const int clientHeight = std::max(0, height() - (horizontal_->Visible() ? extent : 0));
    if (QScrollBar* bar = vertical_->Bar()) bar->setGeometry(clientWidth, 0, extent, clientHeight);
    if (QScrollBar* bar = horizontal_->Bar()) bar->setGeometry(0, clientHeight, clientWidth, extent);
    // clientSize_ starts at -1 x -1, which no computed size can equal, so the first layout always
    // resizes the grid.
    if (QSize(clientWidth, clientHeight) != clientSize_) {
        // The size and the image are replaced before Resize. A nested layout then compares with
        // the new size, and anything the grid paints meanwhile lands on an image that fits.
        clientSize_ = QSize(clientWidth, clientHeight);
        backing_ = LattixPainter::NewBackingImage(clientSize_);
        RunGuarded([&] { grid_->Resize(clientWidth, clientHeight); });
    }
    --layoutDepth_;
    update();
}

void LattixWidget::resizeEvent(QResizeEvent*) { LayoutFrame(); }

void LattixWidget::showEvent(QShowEvent*) {
    if (hookedWindow_) return;
    QWidget* topLevel = TopLevelWindow(this);
    RunGuarded([&] {
        AttachMessage(this, topLevel, WindowMessage::WindowPosChanging);
        // Recorded only after AttachMessage has returned, so an attach that throws leaves the
        // pointer null and a later show tries again.
        hookedWindow_ = topLevel;
    });
}

void LattixWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, backing_);
    // With both bars shown, neither they nor the backing image cover the bottom right corner.
    if (vertical_->Visible() && horizontal_->Visible())
        painter.fillRect(QRect(clientSize_.width(), clientSize_.height(), width() - clientSize_.width(),
                               height() - clientSize_.height()),
                         OleColorToQColor(OleSystemColor(SystemColor::ButtonFace)));
}

int32_t LattixWidget::WindowProc(QWidget*, int32_t iMsg, intptr_t, intptr_t) {
    if (iMsg == WindowMessage::WindowPosChanging) RunGuarded([&] { EndAllEdits(true, true); });
    return 0;
}

// ---- Keyboard --------------------------------------------------------------------

bool LattixWidget::event(QEvent* event) {
    // QWidget::event would use Tab for moving the focus before keyPressEvent saw it. Catching it
    // here gives the grid both the press and the release.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            int16_t shift = ShiftMaskOf(key->modifiers());
            // Qt reports Shift+Tab as a key of its own, Backtab; the grid expects Tab with the
            // Shift bit set.
            if (key->key() == Qt::Key_Backtab) shift |= kShiftMask;
            TabKey(event->type() == QEvent::KeyPress ? kKeyDownMessage : kKeyUpMessage, shift);
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool LattixWidget::focusNextPrevChild(bool next) {
    // Tab or Shift+Tab in one of the grid's editors.
    TabKey(kKeyDownMessage, next ? 0 : kShiftMask);
    // True tells Qt the request is dealt with, even when the grid kept the focus.
    return true;
}

void LattixWidget::TabKey(int32_t message, int16_t shift) {
    int32_t result = 0;
    RunGuarded([&] { result = grid_->TranslateAccelerator(message, VirtualKey::Tab, shift); });
    // A nonzero result means the grid has no use for the Tab. Only the key going down passes the
    // focus on; otherwise one keystroke could move it twice.
    if (result != 0 && message == kKeyDownMessage) PassFocusOn(!(shift & kShiftMask));
}

void LattixWidget::PassFocusOn(bool next) {
    // From an editor the focus goes on from the grid, not from the editor's place.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus)) setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The base class is named explicitly, since the override would call TabKey and come back here.
    QWidget::focusNextPrevChild(next);
}

void LattixWidget::keyPressEvent(QKeyEvent* event) {
    int16_t keyCode = VirtualKeyOf(*event);
    int16_t shift = ShiftMaskOf(event->modifiers());
    int16_t keyAscii = KeyAsciiOf(*event);
    RunGuarded([&] { grid_->KeyDown(keyCode, shift); });
    // KeyPress follows KeyDown, and only for keys that yield a character; 0 stands for none.
    if (keyAscii != 0) RunGuarded([&] { grid_->KeyPress(keyAscii); });
    event->accept();
}

void LattixWidget::keyReleaseEvent(QKeyEvent* event) {
    // Accepted before the repeat test, so that ignored releases do not travel on to the parent
    // widget either.
    event->accept();
    // A held key repeats its key-down alone.
    if (event->isAutoRepeat()) return;
    int16_t keyCode = VirtualKeyOf(*event);
    int16_t shift = ShiftMaskOf(event->modifiers());
    RunGuarded([&] { grid_->KeyUp(keyCode, shift); });
}

// ---- Mouse -----------------------------------------------------------------------

void LattixWidget::MouseDownAt(const QMouseEvent& event) {
    const int16_t button = MouseButtonOf(event.button());
    const int16_t shift = ShiftMaskOf(event.modifiers());
    const QPointF at = event.position();
    RunGuarded([&] { grid_->MouseDown(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y())); });
}

void LattixWidget::mousePressEvent(QMouseEvent* event) {
    afterDoubleClick_ = false;
    // The focus is taken before the press is passed on, so the grid's GotFocus precedes its
    // MouseDown.
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    MouseDownAt(*event);
}

void LattixWidget::mouseReleaseEvent(QMouseEvent* event) {
    const int16_t button = MouseButtonOf(event->button());
    const int16_t shift = ShiftMaskOf(event->modifiers());
    const QPointF at = event->position();
    RunGuarded([&] { grid_->MouseUp(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y())); });
    // The release after a double click is no click of its own.
    if (event->button() == Qt::LeftButton && !afterDoubleClick_ && rect().contains(at.toPoint()))
        RunGuarded([&] { grid_->Click(); });
    afterDoubleClick_ = false;
}

void LattixWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Qt delivers the second quick press of any button as a double click. For the other
        // buttons it is passed on as an ordinary press, which pairs it with the release that
        // follows.
        MouseDownAt(*event);
        return;
    }
    // Qt's order is press, release, double click, release. The grid gets MouseDown, MouseUp and
    // Click, then DblClick, and for the last release MouseUp alone, because this flag holds back a
    // second Click.
    afterDoubleClick_ = true;
    RunGuarded([&] { grid_->DblClick(); });
}

void LattixWidget::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button of its own, so the set of buttons held down is passed instead.
    const int16_t buttons = MouseButtonsOf(event->buttons());
    const int16_t shift = ShiftMaskOf(event->modifiers());
    const QPointF at = event->position();
    RunGuarded([&] { grid_->MouseMove(buttons, shift, static_cast<float>(at.x()), static_cast<float>(at.y())); });
}

void LattixWidget::wheelEvent(QWheelEvent* event) {
    // The wheel turns the vertical bar, or the horizontal one when it is the only bar.
    ScrollBarControl* control = vertical_->Visible() ? vertical_ : horizontal_;
    if (control->Visible() && control->Bar()) QCoreApplication::sendEvent(control->Bar(), event);
    // Accepted even with no bar to turn, so the wheel does not scroll a widget around the grid.
    event->accept();
}

// ---- Focus -----------------------------------------------------------------------

void LattixWidget::focusInEvent(QFocusEvent*) {
    RunGuarded([&] { grid_->GotFocus(); });
}

void LattixWidget::focusOutEvent(QFocusEvent* event) {
    // A popup menu or another program taking the focus is no loss of focus to the form.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    RunGuarded([&] { grid_->LostFocus(); });
}
