#include "Shutdown.h"

#include "DayEntry.h"
#include "FeatureWindowLinks.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotFiles.h"
#include "frmMain.h"
#include "frmPilotSum.h"

#include <QPointer>

namespace {

QPointer<frmPilotSum>& LoadedPilotList() {
    static QPointer<frmPilotSum> window;
    return window;
}

// Closes and deletes the window once control is back in the event loop, so a
// window whose own close handler led here is not deleted under it.
void UnloadWindow(QWidget* window) {
    if (!window) return;
    window->close();
    window->deleteLater();
}

}  // namespace

frmPilotSum* PilotListWindow() { return LoadedPilotList(); }

void SetPilotListWindow(frmPilotSum* window) { LoadedPilotList() = window; }

void ShowPilotListWindow() {
    if (frmPilotSum* list = PilotListWindow()) {
        list->show();
        list->raise();
        list->activateWindow();
    }
}

void EndProgram(DayEntrySession& session) {
    if (session.Window) HideMainWindow(session);

    // Taken before it closes: its close handler enters here again and must not unload it twice.
    QPointer<frmPilotSum> list = LoadedPilotList();
    LoadedPilotList() = nullptr;
    UnloadWindow(list);
    UnloadWindow(session.Window);
    UnloadCurrencyChecksWindow(session.FeatureWindows);

    if (OptionLists().BackupStepDone) return;
    OptionLists().BackupStepDone = true;
    const QString folder = DataFolder();
    if (ListPilotNames(folder).isEmpty()) return;
    RunAutomaticBackup(session.FeatureWindows, folder, OrvDatabase().Options().AutomaticBackupFolder());
}
