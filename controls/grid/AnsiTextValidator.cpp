/*
 * Passes or refuses the whole text, with no Intermediate state.
 */
#include "AnsiTextValidator.h"

#include "AnsiText.h"

QValidator::State AnsiTextValidator::validate(QString& input, int&) const {
    return IsAnsiText(input) ? Acceptable : Invalid;
}
