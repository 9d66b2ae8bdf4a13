#pragma once
// The one instance of a tool window: loaded hidden on demand for the session, owned
// by its main window, and unloaded by deleting it. The session holds one slot per
// tool window of the main window.
#include <QPointer>

template <typename Window>
class ToolWindowSlot {
public:
    Window* loaded() const { return window_; }
    template <typename Session>
    Window& load(Session& session) {
        if (!window_) window_ = new Window(session, session.MainWidget());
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
