#include "HoursBoxes.h"

#include "HoursText.h"

#include <QLineEdit>
#include <QVariant>

namespace {
// The filled value travels with the box, so every reader of the box sees the same figure.
constexpr char kFilledValue[] = "orvFilledHours";
constexpr char kFilledText[] = "orvFilledHoursText";
}  // namespace

void FillHoursBox(QLineEdit* box, double hours, const QString& pattern) {
    const QString text = HoursText(hours, pattern);
    // Kept before the text changes: the box's change handlers read it. A double, as the
    // page's figures are: the flight split compares totals in hundredths.
    box->setProperty(kFilledValue, hours);
    box->setProperty(kFilledText, text);
    box->setText(text);
}

double HoursInBox(const QLineEdit* box) {
    const QVariant filled = box->property(kFilledValue);
    if (filled.isValid() && box->text() == box->property(kFilledText).toString()) return filled.toDouble();
    return HoursValue(box->text());
}
