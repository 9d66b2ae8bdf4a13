/*
 * Shows one year in a line edit with a spin box beside it; the line edit's text is the value
 * callers read. A typed edit runs check() directly, while a step goes through type(), which writes
 * the year first. check() keeps the text or, after the message, puts today's year in its place,
 * and then emits yearChanged(). setText() changes both controls without a check or a signal.
 */
#include "YearBox.h"

#include "DateSerial.h"
#include "Prompts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <cmath>

bool YearTextAcceptable(const QString& text) {
    // The pattern has no minus sign or exponent, so "-5", "2e3" and an empty text fail, while "
    // +2024 " and "12.5" pass.
    static const QRegularExpression number(QStringLiteral("^\\s*\\+?\\d+(\\.\\d*)?\\s*$"));
    if (!number.match(text).hasMatch()) return false;
    return text.trimmed().toDouble() <= 32000;
}

bool YearHoldsDates(int year) { return year >= 100 && year <= 9999; }

int YearOfText(const QString& text) { return static_cast<int>(std::nearbyint(text.trimmed().toDouble())); }

YearBox::YearBox(const QString& refusal, const QString& refusalTitle, QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      upDown_(new QSpinBox(this)),
      refusal_(refusal),
      refusalTitle_(refusalTitle) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_->setAlignment(Qt::AlignRight);
    upDown_->setRange(1980, 2200);
    upDown_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    upDown_->setFixedWidth(18);
    upDown_->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
    row->addWidget(edit_);
    row->addWidget(upDown_);
    connect(edit_, &QLineEdit::textEdited, this, [this] { check(); });
    connect(upDown_, &QSpinBox::valueChanged, this, [this](int year) {
        if (filling_) return;
        type(QString::number(year));
    });
}

QString YearBox::text() const { return edit_->text(); }

void YearBox::setText(const QString& text) {
    // Without the flag, setValue() below would come back through type(): "1500" is clamped to 1980
    // in the spin box, and the text would then become "1980" too.
    filling_ = true;
    edit_->setText(text);
    if (YearTextAcceptable(text)) upDown_->setValue(std::clamp(YearOfText(text), 1980, 2200));
    filling_ = false;
}

void YearBox::type(const QString& text) {
    edit_->setText(text);
    check();
}

void YearBox::stepBy(int steps) { upDown_->stepBy(steps); }

void YearBox::check() {
    if (!YearTextAcceptable(edit_->text())) {
        ShowMessage(refusal_, mbInformation, refusalTitle_);
        setText(QString::number(DateFromSerial(Clock::todaySerial()).year()));
    } else {
        setText(edit_->text());
    }
    emit yearChanged();
}
