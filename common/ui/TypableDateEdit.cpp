#include "TypableDateEdit.h"

#include "DateSerial.h"
#include "Prompts.h"
#include "VbFormat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>

std::optional<QDate> TypedDate(const QString& typed, const QDate& shown) {
    const QString text = typed.trimmed();
    double serial = 0;
    if (ParseDateText(text, &serial)) return DateFromSerial(serial);
    static const QRegularExpression dayAlone(QStringLiteral("^(\\d{1,2})$"));
    if (const auto m = dayAlone.match(text); m.hasMatch()) {
        const QDate date(shown.year(), shown.month(), m.captured(1).toInt());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    // Day and month in the locale's order, the shown year after them.
    static const QRegularExpression dayAndMonth(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2?$"));
    if (const auto m = dayAndMonth.match(text); m.hasMatch()) {
        const QString separator = m.captured(2);
        if (ParseDateText(m.captured(1) + separator + m.captured(3) + separator + QString::number(shown.year()),
                          &serial))
            return DateFromSerial(serial);
    }
    return std::nullopt;
}

namespace {

bool IsModifierKey(int key) {
    return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
}

// A key that gives a command rather than editing the text: a shortcut or a function
// key (Ctrl pressed on its own is not yet one).
bool IsCommandKey(const QKeyEvent& key) {
    if (IsModifierKey(key.key())) return false;
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
           (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35);
}

}  // namespace

TypableDateEdit::TypableDateEdit(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

TypableDateEdit::~TypableDateEdit() {
    if (typing_) qApp->removeEventFilter(this);
}

bool TypableDateEdit::event(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !typing_) return QDateEdit::event(event);
    // The text keeps the keys it edits with (Ctrl+V, Ctrl+Z …); a command key reads the typed date first.
    const bool handled = QDateEdit::event(event);
    if (!event->isAccepted() && IsCommandKey(*static_cast<QKeyEvent*>(event)) && !confirmTyping()) event->accept();
    return handled;
}

bool TypableDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress && !typing_)
            clickedCaret_ = lineEdit()->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A click into a picker that has the focus already selects the whole date too.
        if (event->type() == QEvent::MouseButtonRelease && !typing_) selectWholeDateSoon();
        return QDateEdit::eventFilter(watched, event);
    }
    // Watching the whole program while a date is typed.
    if (typing_ && event->type() == QEvent::MouseButtonPress && !takeTypingBefore(watched)) return true;
    return QDateEdit::eventFilter(watched, event);
}

bool TypableDateEdit::takeTypingBefore(QObject* target) {
    const auto* widget = qobject_cast<QWidget*>(target);
    // A press that gives another control the focus has already taken the date through focusOut.
    if (!widget || widget == this || isAncestorOf(widget) || widget->window() != window()) return true;
    return confirmTyping();
}

void TypableDateEdit::selectWholeDateSoon() {
    // After the click has placed the caret.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && !typing_) selectAll();
    });
}

bool TypableDateEdit::wholeTextSelected() const {
    const QLineEdit* edit = lineEdit();
    return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

void TypableDateEdit::focusInEvent(QFocusEvent* event) {
    // A click gives the focus before it reaches the text, which then notes where it landed.
    clickedCaret_ = -1;
    QDateEdit::focusInEvent(event);
    selectWholeDateSoon();
}

void TypableDateEdit::focusOutEvent(QFocusEvent* event) {
    if (typing_) {
        // A window being closed is never held up by what was typed into it.
        if (window()->isVisible())
            confirmTyping();
        else
            cancelTyping();
    }
    QDateEdit::focusOutEvent(event);
}

void TypableDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!typing_ && printable && wholeTextSelected()) startTyping();
    if (!typing_) {
        const bool steps = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                           event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
        // The whole date selected by a click: the part clicked is the one stepped, as Qt's picker steps it.
        if (steps && clickedCaret_ >= 0 && wholeTextSelected()) lineEdit()->setCursorPosition(clickedCaret_);
        QDateEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape: cancelTyping(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Taken first; the key then does what it does in the picker (Enter also reaches the window).
        // Text that is no date stops the key: Enter would accept a dialog with the shown date.
        if (confirmTyping()) QDateEdit::keyPressEvent(event);
        return;
    default:
        // The typed text is the line edit's own while it is typed: Qt's date parsing stays out of it.
        lineEdit()->event(event);
        event->accept();
        return;
    }
}

bool TypableDateEdit::focusNextPrevChild(bool next) {
    if (!typing_) return QDateEdit::focusNextPrevChild(next);
    confirmTyping();
    // After a whole date Tab goes on to the next control, not to the date's next section.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the date edit's own override steps sections
    return QWidget::focusNextPrevChild(next);
}

void TypableDateEdit::startTyping() {
    typing_ = true;
    QLineEdit* edit = lineEdit();
    validator_ = edit->validator();
    edit->blockSignals(true);
    edit->setValidator(nullptr);
    // Clicks on controls that take no focus (a toolbar's buttons) are seen too.
    qApp->installEventFilter(this);
}

void TypableDateEdit::endTyping() {
    typing_ = false;
    qApp->removeEventFilter(this);
    QLineEdit* edit = lineEdit();
    edit->setValidator(validator_);
    edit->blockSignals(false);
}

bool TypableDateEdit::confirmTyping() {
    const QString typed = lineEdit()->text();
    const std::optional<QDate> taken = TypedDate(typed, date());
    const bool inRange = taken && *taken >= minimumDate() && *taken <= maximumDate();
    endTyping();
    // Setting the date rewrites the text in the picker's format, a date the same as before too.
    setDate(inRange ? *taken : date());
    if (inRange) return true;
    // Selected whole again, to be typed over.
    if (hasFocus()) selectAll();
    tellRefusedSoon(typed.trimmed(), taken.has_value());
    return false;
}

void TypableDateEdit::tellRefusedSoon(const QString& typed, bool aDate) {
    const QString text =
        aDate ? QStringLiteral("%1 is outside the dates this box takes. The date shown is kept.").arg(typed)
              : QStringLiteral("\"%1\" is not a date. The date shown is kept.").arg(typed);
    // Told once the event that ended the typing is done, and only while the window is open.
    QTimer::singleShot(0, this, [this, text] {
        if (window()->isVisible()) ShowMessage(text, mbExclamation, window()->windowTitle());
    });
}

void TypableDateEdit::cancelTyping() {
    endTyping();
    setDate(date());
    selectAll();
}
