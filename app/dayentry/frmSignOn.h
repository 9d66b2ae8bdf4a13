#pragma once
// The earliest sign-on window: when the pilot may next sign on after the working
// date's duty under the rest rules of the pilot's CAO 48 scheme, given three
// assumptions about the coming rest (ticks that live only in the window), and a
// menu to switch the pilot's scheme. A small modeless tool window over the main
// window; its place is kept per pilot.
#include "SignOnFigures.h"

#include <QList>
#include <QWidget>

struct DayEntrySession;
struct ProgramState;
class FormRestore;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

class frmSignOn : public QWidget {
    Q_OBJECT
public:
    frmSignOn(DayEntrySession& session, QWidget* parent);

    // The ticks of the three assumptions.
    SignOnAssumptions readAssumptions() const;
    // The earliest sign-on and which assumptions may be ticked.
    void showEarliestSignOn(const EarliestSignOnShown& shown);
    // Clears the 36-hour tick without the refresh a tick runs (a move has not
    // replaced the working date yet).
    void clearFree36HoursQuietly();

    // The setup line, the under-6-hours box by the scheme, the scheme button by the
    // user's right to change setups, and the main window's sectors frame.
    void RefreshSetup();
    // Pops the scheme menu up just below the button.
    void cmdEditSetup_Click();
    // Makes scheme item index (1-based) the pilot's scheme, stored at once.
    void mnuItem_Click(int index);

private:
    QLabel* lblCAOSetup = nullptr;
    QPushButton* cmdEditSetup = nullptr;
    QCheckBox* chkFreeSubsequent2200To0600 = nullptr;
    QCheckBox* chkFreeSubsequent36Hours = nullptr;
    QCheckBox* chkSubsequentDutyTourUnder6Hours = nullptr;
    // Element 2 of the window's label array.
    QLabel* Label1 = nullptr;
    QLabel* lblToday = nullptr;
    QLabel* lblEarliestSO = nullptr;
    // The pop-up menu of schemes; mnuItem(i) is element i - 1, one per scheme in list order.
    QMenu* mnuSetup = nullptr;
    QList<QAction*> mnuItem;

    DayEntrySession& session_;
    void Form_Load();

    FormRestore* formRestore_ = nullptr;
};

// Whether the user may change a pilot's setup: the options allow crew to, or the
// administrator's password opened the pilot.
bool SetupChangeAllowed(const ProgramState& program);
