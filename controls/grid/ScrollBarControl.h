#pragma once
// One of the two scroll bars on the edge of a grid window. It keeps range, page and
// position the way the window system keeps a frame bar's (ScrollBarModel), shows
// them on a QScrollBar child of the window, and takes that bar's requests as the
// window's scroll messages (WM_VSCROLL, WM_HSCROLL with a request code), which it
// receives through the subclassing engine after the window has seen them.
#include "GridScrollBar.h"
#include "WindowSubclass.h"

#include <QPointer>
#include <QScrollBar>
#include <functional>

// Request codes of a scroll message (the low word of wParam).
namespace ScrollRequest {
constexpr int32_t LineUp = 0;
constexpr int32_t LineDown = 1;
constexpr int32_t PageUp = 2;
constexpr int32_t PageDown = 3;
constexpr int32_t ThumbPosition = 4;
constexpr int32_t ThumbTrack = 5;
constexpr int32_t Top = 6;
constexpr int32_t Bottom = 7;
constexpr int32_t EndScroll = 8;
}  // namespace ScrollRequest

class ScrollBarControl : public ScrollBarModel, private ISubclass {
public:
    static constexpr int32_t kHorizontal = 0;
    static constexpr int32_t kVertical = 1;

    ScrollBarControl() = default;
    ~ScrollBarControl() override;
    ScrollBarControl(const ScrollBarControl&) = delete;
    ScrollBarControl& operator=(const ScrollBarControl&) = delete;

    // Binds the object to a window's bar (0 horizontal, 1 vertical) and listens for
    // that bar's message; a missing window raises the subclassing error.
    void Initialize(QWidget* hWndA, int32_t eOrientation);
    QScrollBar* Bar() const { return scrollBar_; }
    int32_t Orientation() const { return bar_; }
    // The message this bar's requests arrive as.
    int32_t Message() const;

    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    void setSmallChange(int32_t step) override;
    void setLargeChange(int32_t step) override;
    void setMax(int32_t contentSize) override;
    void setPageSize(int32_t page) override;
    void setValue(int32_t value) override;

    // Called when the bar is shown or hidden, so the window can lay out its client area.
    std::function<void()> onFrameChanged;

private:
    EMsgResponse MsgResponse() const override { return emrPostProcess; }
    void setMsgResponse(EMsgResponse) override {}
    int32_t WindowProc(QWidget* hWnd, int32_t iMsg, intptr_t wParam, intptr_t lParam) override;

    void Attach();
    void Detach();
    void SyncBar();
    void BarAction(int action);

    QPointer<QWidget> hWnd_;
    int32_t bar_ = kHorizontal;
    bool attached_ = false;
    QPointer<QScrollBar> scrollBar_;
};
