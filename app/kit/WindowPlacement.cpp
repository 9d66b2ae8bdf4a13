/*
 * Gives a window three helpers: one moves or stretches controls as it is resized, one fixes its
 * smallest size, and one keeps its state and place in the settings store. The anchoring and the
 * restoring helper are event filters on the window they are bound to and let each event go on to
 * it. The restoring helper reads the store when bound and writes it when the window hides. Lengths
 * are stored in twips and turned into whole pixels on reading.
 */
#include "WindowPlacement.h"

#include "OrvError.h"
#include "SettingsStore.h"
#include "VbFormat.h"
#include "WindowHelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest pixel: at 15 twips each, 1000 twips are 66.67 pixels and become 67.
int pixelsFromTwips(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QString twipsText(int pixels) { return CStrNumber(static_cast<float>(pixels) * kTwipsPerPixel); }

// The leading number of a stored text as a 32-bit value; hand-edited giants are clamped.
int32_t storedNumber(const QString& section, const QString& key, const QString& defaultValue) {
    double value = 0;
    try {
        value = Val(GetSetting(section, key, defaultValue));
    } catch (const OrvError&) {
        // A failed read or conversion counts as 0, not as the caller's default.
        value = 0;
    }
    // Clamped before the cast, since converting a double beyond the 32-bit range is undefined
    // behaviour.
    value = std::clamp(std::trunc(value), double(std::numeric_limits<int32_t>::min()),
                       double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(value);
}

QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

FormWindowState GetFormWindowState(const QWidget* form) {
    if (!form) return formStateNormal;
    const Qt::WindowStates states = form->windowState();
    // Tested first because Qt can set both flags on a window minimised from the maximised state;
    // it then counts as minimised.
    if (states & Qt::WindowMinimized) return formStateMinimised;
    if (states & Qt::WindowMaximized) return formStateMaximised;
    return formStateNormal;
}

void SetFormWindowState(QWidget* form, FormWindowState state) {
    if (!form) return;
    switch (state) {
    case formStateMinimised: form->setWindowState(Qt::WindowMinimized); break;
    case formStateMaximised: form->setWindowState(Qt::WindowMaximized); break;
    default: form->setWindowState(Qt::WindowNoState); break;
    }
}

// ---- ControlAnchor

void ControlAnchor::Initialize(QWidget* frmForm) {
    // Rebinding drops the former window's filter and its controls, whose margins mean nothing in
    // another window.
    if (form_) form_->removeEventFilter(this);
    form_ = frmForm;
    entries_.clear();
    previousState_ = GetFormWindowState(frmForm);
    if (form_) form_->installEventFilter(this);
}

void ControlAnchor::AddControl(QWidget* objControl, int32_t eAnchor) {
    if (!form_ || !objControl) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    Entry entry;
    entry.control = objControl;
    entry.anchor = eAnchor;
    entry.left = objControl->x();
    entry.top = objControl->y();
    // In a window 400 wide, a control at 300 with width 80 has a right margin of 20. Add controls
    // while the window has its designed size, as this distance is what later resizing keeps.
    entry.rightMargin = form_->width() - entry.left - objControl->width();
    entry.bottomMargin = form_->height() - entry.top - objControl->height();
    entries_.push_back(entry);
}

void ControlAnchor::RemoveControl(QWidget* cntControl) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.control == cntControl; });
    if (found == entries_.end())
        RaiseClassError(QStringLiteral("Could not remove control ") +
                        (cntControl ? cntControl->objectName() : QString()));
    entries_.erase(found);
}

void ControlAnchor::FormResized() {
    if (!form_) return;
    const FormWindowState state = GetFormWindowState(form_);
    // The Resize that brings a window back from the task bar moves nothing.
    if (previousState_ != formStateMinimised && state != formStateMinimised) {
        const int formWidth = form_->width();
        const int formHeight = form_->height();
        for (const Entry& entry : entries_) {
            QWidget* control = entry.control;
            // The guarded pointer is null once a control has been destroyed; its entry stays and
            // is passed over.
            if (!control) continue;
            // A size that would turn negative is refused and the control keeps its old one.
            if (entry.anchor & anchorRight) {
                if (entry.anchor & anchorStretchWidth) {
                    // With left 10 and right margin 20, a window 500 wide gives a width of 470; at
                    // 25 it would be -5.
                    const int width = formWidth - entry.left - entry.rightMargin;
                    if (width >= 0) control->resize(width, control->height());
                } else {
                    // A control 80 wide with margin 20 moves to 400 in a window 500 wide.
                    control->move(formWidth - control->width() - entry.rightMargin, control->y());
                }
            }
            // Handled apart from the horizontal side, so anchorRight + anchorBottom holds a
            // control in the lower right corner.
            if (entry.anchor & anchorBottom) {
                if (entry.anchor & anchorStretchHeight) {
                    const int height = formHeight - entry.top - entry.bottomMargin;
                    if (height >= 0) control->resize(control->width(), height);
                } else {
                    control->move(control->x(), formHeight - control->height() - entry.bottomMargin);
                }
            }
        }
    }
    // Noted even when nothing moved, so the first resize after the restoring one lays the controls
    // out again.
    previousState_ = state;
}

bool ControlAnchor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ && event->type() == QEvent::Resize) FormResized();
    return false;
}

// ---- FormSizeRestrictor

void FormSizeRestrictor::Initialize(QWidget* frmForm) {
    if (!frmForm) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    // The present size becomes the minimum, so bind before a larger saved size is restored, or the
    // window could not shrink below that one.
    minWidth_ = frmForm->width();
    minHeight_ = frmForm->height();
    // The window system then refuses every smaller size, maximised or not.
    if (minWidth_ > 0) frmForm->setMinimumSize(minWidth_, std::max(minHeight_, 0));
}

// ---- FormRestore

void FormRestore::Initialize(QWidget* frmForm, const QString& strRegAppName, bool bRestorePosition,
                             const QString& strUniqueID, bool bRestoreSize) {
    if (!frmForm) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    // A window bound before is released here without being saved.
    if (form_) form_->removeEventFilter(this);
    form_ = frmForm;
    appName_ = strRegAppName;
    restorePosition_ = bRestorePosition;
    restoreSize_ = bRestoreSize;
    uniqueId_ = strUniqueID;
    form_->installEventFilter(this);
    restore();
}

void FormRestore::Restore(const QString& strUniqueID) {
    uniqueId_ = strUniqueID;
    restore();
}

QString FormRestore::Section() const {
    // The object name must be set before binding, as it is part of the key: window Main with id AB
    // uses "FormSizePositions\Main\AB".
    QString section = QStringLiteral("FormSizePositions\\") + (form_ ? form_->objectName() : QString());
    if (!uniqueId_.isEmpty()) section += u'\\' + uniqueId_;
    return section;
}

void FormRestore::restore() {
    if (!form_) return;
    const QString section = Section();
    // A missing or unknown state counts as normal, so the place below is still looked up.
    const int32_t state = storedNumber(section, QStringLiteral("WindowState"), QStringLiteral("0"));
    SetFormWindowState(form_, state == formStateMinimised || state == formStateMaximised
                                  ? static_cast<FormWindowState>(state)
                                  : formStateNormal);
    // A minimised or maximised window keeps its designed place underneath.
    if (GetFormWindowState(form_) != formStateNormal) return;

    const QString none = QStringLiteral("-1");
    if (restorePosition_) {
        // A missing key reads as -1, and a negative value leaves the present coordinate alone; a
        // stored 1500 moves the window to 100 pixels.
        const int32_t top = storedNumber(section, QStringLiteral("Top"), none);
        if (top >= 0) form_->move(form_->x(), pixelsFromTwips(top));
        const int32_t left = storedNumber(section, QStringLiteral("Left"), none);
        if (left >= 0) form_->move(pixelsFromTwips(left), form_->y());
    }
    // Each length is set alone, so one missing key does not disturb the other.
    if (restoreSize_) {
        const int32_t width = storedNumber(section, QStringLiteral("Width"), none);
        if (width >= 0) form_->resize(pixelsFromTwips(width), form_->height());
        const int32_t height = storedNumber(section, QStringLiteral("Height"), none);
        if (height >= 0) form_->resize(form_->width(), pixelsFromTwips(height));
    }
    if (restorePosition_) {
        // A place off the screen (another monitor, a smaller screen) brings the window to the top left.
        const QRect screen = screenArea();
        // Measured from the screen's corner, which need not be at 0,0. About 67 pixels must stay
        // inside the right and bottom edges: a screen 1024 pixels wide has 15360 twips and a limit
        // of 14360, so a left of 957 pixels (14355) stays and 958 (14370) sends the window to the
        // corner.
        const double leftTwips = double(form_->x() - screen.left()) * kTwipsPerPixel;
        const double topTwips = double(form_->y() - screen.top()) * kTwipsPerPixel;
        const double screenWidthTwips = double(screen.width()) * kTwipsPerPixel;
        const double screenHeightTwips = double(screen.height()) * kTwipsPerPixel;
        if (leftTwips < 0 || leftTwips > screenWidthTwips - 1000 || topTwips < 0 || topTwips > screenHeightTwips - 1000)
            form_->move(screen.topLeft());
    }
}

void FormRestore::Save() {
    if (!form_) return;
    const QString section = Section();
    const FormWindowState state = GetFormWindowState(form_);
    SaveSetting(section, QStringLiteral("WindowState"), QString::number(state));
    // The place of the last close in the normal state stays for a window closed minimised or maximised.
    if (state != formStateNormal) return;
    if (restorePosition_) {
        // A window left partly above or to the left of the origin saves a negative value, which
        // restore skips, so that coordinate falls back to the designed one.
        SaveSetting(section, QStringLiteral("Top"), twipsText(form_->y()));
        SaveSetting(section, QStringLiteral("Left"), twipsText(form_->x()));
    }
    if (restoreSize_) {
        SaveSetting(section, QStringLiteral("Width"), twipsText(form_->width()));
        SaveSetting(section, QStringLiteral("Height"), twipsText(form_->height()));
    }
}

bool FormRestore::eventFilter(QObject* watched, QEvent* event) {
    // Closing, hiding or ending a dialog all hide the window; the window system's own hides do not count.
    if (watched == form_ && event->type() == QEvent::Hide && !event->spontaneous()) Save();
    return false;
}
