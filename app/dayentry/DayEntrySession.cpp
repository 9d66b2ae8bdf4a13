#include "DayEntrySession.h"

#include "AppErrors.h"

frmMain& DayEntrySession::RequireWindow() const {
    if (!Window) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    return *Window;
}
