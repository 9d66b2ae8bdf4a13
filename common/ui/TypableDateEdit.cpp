#include "TypableDateEdit.h"

#include "DateSerial.h"
#include "VbFormat.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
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

TypableDateEdit::TypableDateEdit(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

bool TypableDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // A click into a picker that has the focus already selects the whole date too.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !typing_) selectWholeDateSoon();
    return QDateEdit::eventFilter(watched, event);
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
    QDateEdit::focusInEvent(event);
    selectWholeDateSoon();
}

void TypableDateEdit::focusOutEvent(QFocusEvent* event) {
    if (typing_) confirmTyping();
    QDateEdit::focusOutEvent(event);
}

void TypableDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!typing_ && printable && wholeTextSelected()) startTyping();
    if (!typing_) {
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
        confirmTyping();
        QDateEdit::keyPressEvent(event);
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
}

void TypableDateEdit::endTyping() {
    typing_ = false;
    QLineEdit* edit = lineEdit();
    edit->setValidator(validator_);
    edit->blockSignals(false);
}

void TypableDateEdit::confirmTyping() {
    const std::optional<QDate> taken = TypedDate(lineEdit()->text(), date());
    endTyping();
    // Setting the date rewrites the text in the picker's format, a date the same as before too.
    setDate(taken && *taken >= minimumDate() && *taken <= maximumDate() ? *taken : date());
}

void TypableDateEdit::cancelTyping() {
    endTyping();
    setDate(date());
    selectAll();
}
