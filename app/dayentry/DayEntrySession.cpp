/*
 * Guards access to the session's main window, which is null while none is loaded.
 */
#include "DayEntrySession.h"

#include "AppErrors.h"
#include "frmMain.h"

frmMain& DayEntrySession::RequireWindow() const {
    if (!Window) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    return *Window;
}

QWidget* DayEntrySession::MainWidget() const { return Window; }
