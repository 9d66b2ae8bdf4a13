#pragma once
// Lets an object of the control library see chosen messages of any window of the
// program before or after the window handles them itself. Objects implement
// ISubclass and are attached for one message of one window at a time; the most
// recently attached object is called first. The messages are the window's own
// events (moving or sizing it is message 70) and messages sent with SendWindowMessage.
#include <QWidget>
#include <cstdint>

enum EMsgResponse : int32_t { emrConsume = 0, emrPostProcess = 1, emrPreprocess = 2 };

namespace WindowMessage {
constexpr int32_t Destroy = 2;
constexpr int32_t WindowPosChanging = 70;  // the window is moved or resized
constexpr int32_t HScroll = 276;
constexpr int32_t VScroll = 277;
}  // namespace WindowMessage

// Numbers of the subclassing errors (raised as 0x80040000 + n).
namespace SubclassError {
constexpr int32_t CantSubclass = 13081;
constexpr int32_t AlreadyHandled = 13082;
constexpr int32_t InvalidWindow = 13083;
constexpr int32_t ExternalWindow = 13084;
}  // namespace SubclassError

class ISubclass {
public:
    virtual ~ISubclass() = default;
    virtual EMsgResponse MsgResponse() const = 0;
    virtual void setMsgResponse(EMsgResponse response) = 0;
    virtual int32_t WindowProc(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam) = 0;
};

// Attaches iwp for message iMsg of the window. A missing window raises 13083;
// the same object attached twice for one message of one window raises 13082.
// The window keeps no reference: an attached object detaches itself before it goes.
void AttachMessage(ISubclass* iwp, QWidget* hWnd, int32_t iMsg);
// Detaches iwp; an object that is not attached, or a missing window, does nothing.
void DetachMessage(ISubclass* iwp, QWidget* hWnd, int32_t iMsg);
// The message most recently handed to an attached object.
int32_t CurrentMessage();
// Lets the window handle the message now being delivered itself, without the
// attached objects seeing it again; 0 when the window is not subclassed.
int32_t CallOldWindowProc(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam);
// Delivers a message that has no event of its own (such as a scroll notification)
// to the objects attached for it; 0 when none is attached.
int32_t SendWindowMessage(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam);

// Attachments on a window, counting each (object, message) pair once.
int32_t SubclassCount(QWidget* hWnd);
// Objects attached for one message of a window.
int32_t MessageClientCount(QWidget* hWnd, int32_t iMsg);
