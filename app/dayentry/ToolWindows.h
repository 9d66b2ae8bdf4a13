#pragma once
// What the main window's small modeless tool windows share: one loaded instance
// each, owned by the main window, and their fonts and value labels.
#include "DayEntrySession.h"
#include "frmMain.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <Qt>

class QLabel;

// The tool windows' font, 8.25 points.
QFont ToolWindowFont(const QString& family = QStringLiteral("Tahoma"), bool bold = false, bool underline = false);
// Unloads the earliest sign-on, late-nights and check captains windows.
void UnloadDayEntryToolWindows(DayEntrySession& session);
// A figure the window shows: white, single border, aligned as given.
void StyleAsValueLabel(QLabel* label, Qt::Alignment alignment);

// The one instance of a tool window: loaded hidden on demand for the session, owned
// by its main window, and unloaded by deleting it.
template <typename Window>
class ToolWindowSlot {
public:
    Window* loaded() const { return window_; }
    Window& load(DayEntrySession& session) {
        if (!window_) window_ = new Window(session, session.Window);
        return *window_;
    }
    void unload() {
        if (!window_) return;
        // Hiding saves the window's place for the pilot.
        window_->hide();
        delete window_;
    }

private:
    QPointer<Window> window_;
};
