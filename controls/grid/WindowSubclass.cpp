/*
 * Lets objects take part in a window's messages through a hook object that is a child of the
 * window. Move and resize events reach the hook's eventFilter and other messages come through
 * SendWindowMessage; both go to dispatch, which calls the attached objects from newest to oldest
 * and runs the window's own handling through callOld. AttachMessage creates the hook on first use
 * and DetachMessage retires it with the last attachment.
 */
#include "WindowSubclass.h"

#include "AppErrors.h"
#include "OrvError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <map>
#include <vector>

namespace {

const QString kHookName = QStringLiteral("OrvSubclassHook");

int32_t& CurrentMessageValue() {
    static int32_t value = 0;
    return value;
}

// Lives on the subclassed window as a child, so everything the subclassing needs
// stays with the window and goes with it. It watches the program's events rather
// than the window's own: those reach it before the window's layout moves and
// sizes the children, as a window's messages reach a subclass before anything else.
class SubclassHook : public QObject {
public:
    explicit SubclassHook(QWidget* window) : QObject(window), window_(window) {
        setObjectName(kHookName);
        if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    }

    // The name goes first because deleteLater leaves the object alive for a while: an
    // AttachMessage in that time must not find it, but make a new hook. The delay also lets a
    // dispatch still running on this hook finish.
    void retire() {
        setObjectName(QString());
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
        deleteLater();
    }

    std::map<int32_t, std::vector<ISubclass*>> clients;
    int32_t subclassCount = 0;

    int32_t dispatch(int32_t iMsg, intptr_t wParam, intptr_t lParam, QEvent* event) {
        QEvent* const outer = currentEvent_;
        currentEvent_ = event;
        int32_t result = 0;
        bool called = false;
        ISubclass* last = nullptr;
        for (size_t i = clientsOf(iMsg).size(); i >= 1; --i) {
            // Looked up again each round, since a WindowProc may attach or detach. With three
            // clients, if the first call removes two, i = 2 is past the end and is skipped, and i
            // = 1 still runs.
            const auto& list = clientsOf(iMsg);
            if (i > list.size() || !list[i - 1]) continue;
            ISubclass* client = list[i - 1];
            CurrentMessageValue() = iMsg;
            // Only the oldest client, called last, can have the window's handling come first; its
            // own result then replaces the window's.
            if (i == 1 && client->MsgResponse() == emrPreprocess && !called) {
                result = callOld(iMsg, wParam, lParam);
                called = true;
            }
            result = client->WindowProc(window_, iMsg, wParam, lParam);
            last = client;
        }
        // With emrConsume the window handles the event only if a client calls CallOldWindowProc.
        if (last && last->MsgResponse() == emrPostProcess && !called) result = callOld(iMsg, wParam, lParam);
        currentEvent_ = outer;
        return result;
    }

    int32_t callOld(int32_t /*iMsg*/, intptr_t /*wParam*/, intptr_t /*lParam*/) {
        // Only a message that came as an event has a handling of the window's own.
        if (!currentEvent_ || !window_) return 0;
        // sendEvent passes the application's filters again; without bypass_ this hook would catch
        // the event and dispatch it without end.
        bypass_ = true;
        const bool handled = QCoreApplication::sendEvent(window_, currentEvent_);
        bypass_ = false;
        return handled ? 1 : 0;
    }

    std::vector<ISubclass*>& clientsOf(int32_t iMsg) { return clients[iMsg]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (bypass_ || watched != window_) return false;
        const int32_t iMsg = MessageOfEvent(event->type());
        if (iMsg == 0 || clientsOf(iMsg).empty()) return false;
        dispatch(iMsg, 0, 0, event);
        // The window's own handling ran through callOld, or the object consumed it.
        return true;
    }

private:
    static int32_t MessageOfEvent(QEvent::Type type) {
        switch (type) {
        case QEvent::Move:
        // A change of both position and size can arrive as two events, so clients may be called
        // twice for it.
        case QEvent::Resize: return WindowMessage::WindowPosChanging;
        default: return 0;
        }
    }

    QPointer<QWidget> window_;
    QEvent* currentEvent_ = nullptr;
    bool bypass_ = false;
};

// SubclassHook declares no Q_OBJECT, so the name alone picks it out among the window's direct
// children.
SubclassHook* HookOf(QWidget* window) {
    if (!window) return nullptr;
    return window->findChild<SubclassHook*>(kHookName, Qt::FindDirectChildrenOnly);
}

[[noreturn]] void RaiseSubclassError(int32_t n) {
    QString description;
    switch (n) {
    case SubclassError::CantSubclass: description = QStringLiteral("Can't subclass window"); break;
    case SubclassError::AlreadyHandled: description = QStringLiteral("Message already handled by another class"); break;
    case SubclassError::InvalidWindow: description = QStringLiteral("Invalid window"); break;
    case SubclassError::ExternalWindow: description = QStringLiteral("Can't modify external window"); break;
    default: RaiseRuntimeError(n);
    }
    throw OrvError(kAppErrorBase + n, description, QStringLiteral("Tessary.WindowProc"));
}

}  // namespace

// Both arguments are checked before a hook is made, so a refused call leaves no new hook on the
// window.
void AttachMessage(ISubclass* iwp, QWidget* hWnd, int32_t iMsg) {
    if (!hWnd) RaiseSubclassError(SubclassError::InvalidWindow);
    if (!iwp) RaiseRuntimeError(RuntimeError::InvalidCall);
    SubclassHook* hook = HookOf(hWnd);
    if (hook) {
        const auto& list = hook->clientsOf(iMsg);
        if (std::find(list.begin(), list.end(), iwp) != list.end()) RaiseSubclassError(SubclassError::AlreadyHandled);
    } else {
        hook = new SubclassHook(hWnd);
    }
    hook->clientsOf(iMsg).push_back(iwp);
    ++hook->subclassCount;
}

void DetachMessage(ISubclass* iwp, QWidget* hWnd, int32_t iMsg) {
    SubclassHook* hook = HookOf(hWnd);
    if (!hook) return;
    auto& list = hook->clientsOf(iMsg);
    const auto match = std::find(list.begin(), list.end(), iwp);
    if (match == list.end()) return;
    list.erase(match);
    if (list.empty()) hook->clients.erase(iMsg);
    // The count covers all messages of the window, so the hook stays while a client of another
    // message remains.
    if (--hook->subclassCount <= 0) hook->retire();
}

int32_t CurrentMessage() { return CurrentMessageValue(); }

int32_t CallOldWindowProc(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam) {
    SubclassHook* hook = HookOf(hWnd);
    return hook ? hook->callOld(iMsg, wParam, lParam) : 0;
}

int32_t SendWindowMessage(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam) {
    SubclassHook* hook = HookOf(hWnd);
    if (!hook || hook->clientsOf(iMsg).empty()) return 0;
    // No event goes with the message, so callOld returns 0 and the window itself handles nothing.
    return hook->dispatch(iMsg, wParam, lParam, nullptr);
}

int32_t SubclassCount(QWidget* hWnd) {
    const SubclassHook* hook = HookOf(hWnd);
    return hook ? hook->subclassCount : 0;
}

int32_t MessageClientCount(QWidget* hWnd, int32_t iMsg) {
    SubclassHook* hook = HookOf(hWnd);
    if (!hook) return 0;
    // Uses find() because clientsOf() would add an empty list just by asking.
    const auto found = hook->clients.find(iMsg);
    return found == hook->clients.end() ? 0 : static_cast<int32_t>(found->second.size());
}
