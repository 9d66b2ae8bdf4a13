#pragma once
// How the setup window reads its boxes back into the pilot's configuration: the
// whole numbers of the limit and notice boxes, and the default names of the GPS units.
#include <QString>
#include <cstdint>

// The number a box starts with (0 without one), rounded half to even.
int16_t WholeNumberOf(const QString& text);

// An hour limit as loaded and as its box showed it: a limit too wide or negative for
// its mask is shown cut, so a box left as shown keeps the loaded value.
int16_t LimitFromBox(const QString& text, const QString& shownText, int16_t loadedValue);

// Days of notice before a currency check is due; none or a negative number means the default.
int16_t CurrencyAdvanceDaysFrom(const QString& text);

// The name unit 1 takes once the GPS names are left: a blank unit 1 is named "RNAV"
// when it is the only unit and "GPS Unit1" beside a named unit 2, and a default name
// that no longer fits is swapped for the other.
QString DefaultGPSName1(const QString& unit1, const QString& unit2);
