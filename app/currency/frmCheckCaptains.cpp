/*
 * Shows the day's check captain figures in three edit boxes beside three total labels. The window
 * keeps the entered values as box text alone: the setters write text and the getters parse it
 * back. The event filter checks a box as it loses focus, through the same
 * ValidateCheckCaptainEntry that ValidateAll runs for the three on closing. A close that passes
 * saves the current day and then deletes the window, while a refused one leaves it open. The
 * toggle and unload functions reach the window through its slot.
 */
#include "frmCheckCaptains.h"

#include "CommandGuard.h"
#include "DayEntry.h"
#include "DayEntrySession.h"
#include "HoursText.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "ToolWindows.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"
#include "frmMain.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace {

// The zero size serves to convert the corner from twips; adjustSize then fits the label to its
// text, which needs the font set first.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, bool underline = false) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ToolWindowFont(QStringLiteral("Tahoma"), false, underline));
    label->move(TwipsRect(left, top, 0, 0).topLeft());
    label->adjustSize();
    return label;
}

QLineEdit* NewBox(QWidget* parent, const char* name, int top, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(ToolWindowFont());
    box->setGeometry(TwipsRect(1440, top, 795, 285));
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(maxLength);
    return box;
}

QLabel* NewTotalLabel(QWidget* parent, const char* name, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ToolWindowFont());
    label->setGeometry(TwipsRect(2520, top, 795, 315));
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    // A plain label paints no background of its own, so the grey Window colour shows because of
    // this fill.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    label->setPalette(palette);
    return label;
}

}  // namespace

frmCheckCaptains::frmCheckCaptains(DayEntrySession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName(QStringLiteral("frmCheckCaptains"));
    setWindowTitle(QStringLiteral("Checking Captains"));
    // An accepted close destroys the window, and formRestore_ goes with it as its child.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ToolWindowFont());
    setFixedSize(TwipsRect(0, 0, 3675, 1980).size());

    auto* Frame1 = new QGroupBox(QStringLiteral("Checking Captains"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(ToolWindowFont(QStringLiteral("Tahoma"), true));
    Frame1->setGeometry(TwipsRect(60, 60, 3555, 1875));
    NewLabel(Frame1, "Label4", QStringLiteral("Completed:"), 1440, 300, true);
    NewLabel(Frame1, "Label5", QStringLiteral("60 Days:"), 2520, 300, true);
    NewLabel(Frame1, "Label1", QStringLiteral("TakeOffs:"), 240, 600);
    NewLabel(Frame1, "Label2", QStringLiteral("Landings:"), 240, 960);
    NewLabel(Frame1, "Label3", QStringLiteral("Flight Time:"), 240, 1320);
    txtTakeOffs = NewBox(Frame1, "txtTakeOffs", 600, 3);
    txtLandings = NewBox(Frame1, "txtLandings", 960, 3);
    txtFlightTime = NewBox(Frame1, "txtFlightTime", 1320, 4);
    lblTakeOffs = NewTotalLabel(Frame1, "lblTakeOffs", 600);
    lblLandings = NewTotalLabel(Frame1, "lblLandings", 960);
    lblFlightTime = NewTotalLabel(Frame1, "lblFlightTime", 1320);
    for (QLineEdit* box : {txtTakeOffs, txtLandings, txtFlightTime}) box->installEventFilter(this);

    // The load keeps the main window's entry as it stands: nothing is redisplayed or stored.
    formRestore_ = new FormRestore;
    formRestore_->setParent(this);
    formRestore_->Initialize(this, QStringLiteral("Orv"), true, session_.Program.CurrentPilotName, true);
}

int16_t frmCheckCaptains::TakeOffs() const { return CheckCaptainCountProperty(txtTakeOffs->text()); }
void frmCheckCaptains::setTakeOffs(int16_t value) { txtTakeOffs->setText(QString::number(value)); }
int16_t frmCheckCaptains::Landings() const { return CheckCaptainCountProperty(txtLandings->text()); }
void frmCheckCaptains::setLandings(int16_t value) { txtLandings->setText(QString::number(value)); }
void frmCheckCaptains::setFlightTime(float value) { txtFlightTime->setText(HoursText(value)); }
float frmCheckCaptains::FlightTime() const { return static_cast<float>(HoursValue(txtFlightTime->text())); }
void frmCheckCaptains::setTakeOffsTotal(int16_t value) { lblTakeOffs->setText(QString::number(value)); }
void frmCheckCaptains::setLandingsTotal(int16_t value) { lblLandings->setText(QString::number(value)); }
void frmCheckCaptains::setFlightTimeTotal(float value) { lblFlightTime->setText(HoursText(value)); }

QLineEdit* frmCheckCaptains::BoxOf(CheckCaptainBox box) const {
    // A box that is neither of the two counts falls through to the flight time.
    if (box == checkTakeOffs) return txtTakeOffs;
    if (box == checkLandings) return txtLandings;
    return txtFlightTime;
}

bool frmCheckCaptains::ValidateCheckCaptainEntry(CheckCaptainBox box) {
    QLineEdit* edit = BoxOf(box);
    const std::optional<QString> refusal = CheckCaptainRefusal(box, edit->text());
    if (!refusal) return true;
    // The message box takes the focus from the edit, and that FocusOut would start the same check
    // again from eventFilter. The flag stays up until the focus has been sent back to the refused
    // box.
    validating_ = true;
    ShowMessage(*refusal, mbCritical, QStringLiteral("Check Captains"));
    edit->setFocus();
    validating_ = false;
    return false;
}

// Goes on after a refusal, so one message appears for each failing box and the focus ends in the
// last of them: with take-offs and flight time refused, two messages and the focus in flight time.
bool frmCheckCaptains::ValidateAll() {
    bool passed = true;
    for (CheckCaptainBox box : {checkTakeOffs, checkLandings, checkFlightTime})
        if (!ValidateCheckCaptainEntry(box)) passed = false;
    return passed;
}

bool frmCheckCaptains::eventFilter(QObject* watched, QEvent* event) {
    // Selecting at once would be undone by the mouse press that follows the focus change. The
    // timer has the box as its context, so nothing runs if the box is destroyed first.
    if (event->type() == QEvent::FocusIn) {
        // The whole text is selected once the click that brought the focus is over.
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && checking_ && !validating_) {
        if (watched == txtTakeOffs)
            ValidateCheckCaptainEntry(checkTakeOffs);
        else if (watched == txtLandings)
            ValidateCheckCaptainEntry(checkLandings);
        else if (watched == txtFlightTime)
            ValidateCheckCaptainEntry(checkFlightTime);
    }
    return QWidget::eventFilter(watched, event);
}

// The checks come before the save, so a day with a refused box is not stored from here.
void frmCheckCaptains::closeEvent(QCloseEvent* event) {
    if (!ValidateAll()) {
        event->ignore();
        return;
    }
    RunCommand([this] { SaveCurrentDay(session_); });
    event->accept();
}

// Closing goes through closeEvent, so a refused box keeps the window open even on this command.
void ToggleCheckCaptainsWindow(CheckCaptainsSlot& slot, DayEntrySession& session) {
    frmCheckCaptains& window = slot.load(session);
    if (window.isVisible()) {
        window.close();
        return;
    }
    window.show();
}

void UnloadCheckCaptainsWindow(CheckCaptainsSlot& slot) {
    frmCheckCaptains* window = slot.loaded();
    if (!window) return;
    // Going with the main window: no checks, no store.
    window->StopChecking();
    // The flag is down before this call, because destroying a window whose box has the focus can
    // send a FocusOut that the filter would answer with a message.
    slot.unload();
}
