/*
 * Puts a day count into words, so that 2 gives "2 days".
 */
#include "DaysDueText.h"

QString DaysDueText(int days) {
    if (days < 0) return QStringLiteral("Now");
    if (days == 0) return QStringLiteral("Today");
    if (days == 1) return QStringLiteral("Tomorrow");
    return QString::number(days) + QStringLiteral(" days");
}
