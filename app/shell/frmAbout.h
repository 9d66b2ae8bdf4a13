#pragma once
// The about window: the program's pictures, its version line and a details text.
// It serves as the start-up splash and as Help > About; it closes itself on Esc, on
// a click on the edition's picture or elsewhere in the program, and when another
// window takes the focus, except the focus going back to the window it was opened
// from as its own opening settles (a closing menu hands the focus back late).
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QWindow;

class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Closes and deletes the window.
    void Unload();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* imgClouds = nullptr;
    QLabel* imgLogbook = nullptr;
    std::array<QFrame*, 2> Line1{};
    QLabel* lblVersion = nullptr;
    QPlainTextEdit* txtDetails = nullptr;
    QLabel* imgLogo = nullptr;

    void Load();
    // The focus left for another window (none: for another program).
    void FocusMoved(QWindow* focused);

    // The window active when this one opened: its taking the focus back, before the
    // user did anything, is caused by the opening.
    QPointer<QWidget> opener_;
    bool userActed_ = false;
};

// "Version <major>.<minor as 00>.<revision as 00>  -  Tallowby".
QString VersionCaption(int major, int minor, int revision);
// The version line of this program.
QString GetVersionCaption();

// Shows the window modeless and paints it at once: the one the holder keeps when it
// is open, else a new one the holder keeps (the start-up's splash, a window's Help > About).
void ShowAboutWindow(QPointer<frmAbout>& window);
// Unloads the holder's window, when one is open; the holder is null afterwards.
void HideAboutWindow(QPointer<frmAbout>& window);
