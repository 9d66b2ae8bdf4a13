#pragma once
// Helpers a window creates when it loads and keeps until it closes: anchoring of
// controls to the right and bottom edges, a minimum size, and the placement kept
// in the settings store. Positions and sizes are reckoned in twips (15 to a pixel).
// Top and Left are the window frame's; Width and Height those of its client area,
// which alone are known before the window is first shown.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

// Window states as the store keeps them.
enum FormWindowState : int16_t { formStateNormal = 0, formStateMinimised = 1, formStateMaximised = 2 };

FormWindowState GetFormWindowState(const QWidget* form);
void SetFormWindowState(QWidget* form, FormWindowState state);

// Anchor flags, any sum of them.
enum AnchorFlags : int32_t {
    anchorStretchWidth = 1,   // with anchorRight: the Left stays and the Width follows the window
    anchorStretchHeight = 2,  // with anchorBottom: the Top stays and the Height follows the window
    anchorRight = 4,
    anchorBottom = 8,
};

// Keeps controls at their distance from the window's right and bottom edges (or
// stretches them) whenever the window is resized.
class ControlAnchor : public QObject {
public:
    void Initialize(QWidget* frmForm);
    // Takes the control's present place: its Left, Top and its margins to the right and bottom.
    void AddControl(QWidget* objControl, int32_t eAnchor);
    // Error 1 "Could not remove control <name>" when the control was never added.
    void RemoveControl(QWidget* cntControl);
    // What a Resize of the window does; the event filter calls it.
    void FormResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        int32_t anchor = 0;
        int32_t left = 0;
        int32_t top = 0;
        int32_t rightMargin = 0;
        int32_t bottomMargin = 0;
    };
    QPointer<QWidget> form_;
    FormWindowState previousState_ = formStateNormal;
    std::vector<Entry> entries_;
};

// Keeps a resizable window at least as large as it was when bound to it.
class FormSizeRestrictor : public QObject {
public:
    void Initialize(QWidget* frmForm);
    int32_t MinimumWidth() const { return minWidth_; }
    int32_t MinimumHeight() const { return minHeight_; }

private:
    int32_t minWidth_ = 0;
    int32_t minHeight_ = 0;
};

// Restores a window's state, position and size from the store when bound to it and
// saves them when the window is hidden or closed; optionally once per unique id
// (a pilot's name).
class FormRestore : public QObject {
public:
    // Binds to the window and restores at once.
    void Initialize(QWidget* frmForm, const QString& strRegAppName, bool bRestorePosition,
                    const QString& strUniqueID = {}, bool bRestoreSize = true);
    // Restores again under another id (without saving first).
    void Restore(const QString& strUniqueID);
    void Save();
    // "FormSizePositions\<window name>[\<id>]".
    QString Section() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore();

    QPointer<QWidget> form_;
    QString appName_;
    bool restorePosition_ = false;
    bool restoreSize_ = false;
    QString uniqueId_;
};
