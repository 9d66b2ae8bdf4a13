#include "ProgramWindows.h"

#include "DateSerial.h"
#include "DayEntry.h"
#include "DayEntrySession.h"
#include "ProgramState.h"
#include "frmMain.h"
#include "frmPilotSum.h"

namespace {

// Closes and deletes the window once control is back in the event loop, so a
// window whose own close handler led here is not deleted under it.
void UnloadWindow(QWidget* window) {
    if (!window) return;
    window->close();
    window->deleteLater();
}

}  // namespace

void InstallProgramWindowLinks(DayEntrySession& session) {
    PilotWindowLinks& links = session.Program.Links.Pilots;
    links.ShowPilotList = [&session] {
        if (frmPilotSum* list = session.PilotList) {
            list->show();
            list->raise();
            list->activateWindow();
        }
    };
    // Today before the list exists.
    links.PilotListWorkDate = [&session] {
        return session.PilotList ? session.PilotList->WorkDate() : Clock::todaySerial();
    };
    links.PilotListOwner = [&session]() -> QWidget* { return session.PilotList; };
    links.CloseMainWindows = [&session] {
        if (session.Window) HideMainWindow(session);
        // Taken before it closes: its close handler ends the program again and must not unload it twice.
        QPointer<frmPilotSum> list = session.PilotList;
        session.PilotList = nullptr;
        UnloadWindow(list);
        UnloadWindow(session.Window);
    };
}
