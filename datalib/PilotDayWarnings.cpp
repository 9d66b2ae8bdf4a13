/*
 * Both methods empty the list before looking at it, so Item refuses every index before it reaches
 * the element access.
 */
#include "PilotDayWarnings.h"

#include "OrvError.h"

PilotDayWarning PilotDayWarnings::Item(int16_t intIndex) {
    warnings_.clear();
    if (intIndex < 1 || intIndex > static_cast<int>(warnings_.size())) RaiseRuntimeError(RuntimeError::InvalidCall);
    return warnings_[static_cast<size_t>(intIndex - 1)];
}

int16_t PilotDayWarnings::Count() {
    warnings_.clear();
    return static_cast<int16_t>(warnings_.size());
}
