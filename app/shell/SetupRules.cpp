/*
 * Turns the text of setup boxes into 16-bit numbers and picks the default name of GPS unit 1, with
 * each result depending on the arguments alone.
 */
#include "SetupRules.h"

#include "CheckedInt.h"
#include "TextHelpers.h"
#include "VbFormat.h"

namespace {
constexpr int16_t kDefaultAdvanceDays = 21;
}

int16_t WholeNumberOf(const QString& text) { return RealToInt16(Val(text)); }

int16_t LimitFromBox(const QString& text, const QString& shownText, int16_t loadedValue) {
    return text == shownText ? loadedValue : WholeNumberOf(text);
}

int16_t CurrencyAdvanceDaysFrom(const QString& text) {
    const int16_t advance = WholeNumberOf(text);
    return advance > 0 ? advance : kDefaultAdvanceDays;
}

// Default names are matched without regard to case: "rnav" beside a named unit 2 becomes "GPS
// Unit1". A name of the user's own comes back unchanged.
QString DefaultGPSName1(const QString& unit1, const QString& unit2) {
    QString gpsUnit1 = QStringLiteral("GPS Unit1");
    QString rnav = QStringLiteral("RNAV");
    QString name = unit1;
    if (IsBlankText(name)) name = IsBlankText(unit2) ? rnav : gpsUnit1;
    if (IsBlankText(unit2) && name.compare(gpsUnit1, Qt::CaseInsensitive) == 0) return rnav;
    if (!IsBlankText(unit2) && name.compare(rnav, Qt::CaseInsensitive) == 0) return gpsUnit1;
    return name;
}
