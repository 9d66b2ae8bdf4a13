/*
 * Changes the numeric category alone; the C library's other locale categories stay.
 */
#include "NumericLocale.h"

#include <clocale>

void PinNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
