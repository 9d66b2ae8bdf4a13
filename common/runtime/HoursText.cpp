/*
 * Wraps FormatNumber and Val so that hours text follows Qt's default locale without group
 * separators.
 */
#include "HoursText.h"

#include "VbFormat.h"

#include <QLocale>

namespace {
// FormatNumber follows the locale for the decimal point; hours carry no grouping.
QString WithoutGrouping(QString text) {
    const QString group = QLocale().groupSeparator();
    // If both separators were the same, removing one would also delete the decimal point. With "."
    // for groups, "1.234,5" becomes "1234,5".
    if (!group.isEmpty() && group != QLocale().decimalPoint()) text.remove(group);
    return text;
}
}  // namespace

QString HoursText(double value, const QString& pattern) { return WithoutGrouping(FormatNumber(value, pattern)); }

QString HoursText(float value, const QString& pattern) { return WithoutGrouping(FormatNumber(value, pattern)); }

double HoursValue(const QString& text) {
    const QString point = QLocale().decimalPoint();
    if (point.isEmpty() || point == QStringLiteral(".")) return Val(text);
    QString readable = text;
    // "12,5" becomes "12.5" for Val, and a typed "12.5" passes unchanged.
    readable.replace(point, QStringLiteral("."));
    return Val(readable);
}

float HoursToSave(const QString& shownText, const FilledHours& filled) {
    if (shownText == filled.Text) return filled.Value;
    return static_cast<float>(HoursValue(shownText));
}
