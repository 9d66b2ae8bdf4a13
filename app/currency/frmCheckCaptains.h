#pragma once
// The check captains window: a check captain's take-offs, landings and flight time
// of the day beside the matching 60-day totals, each box checked as it is left and
// all three when the window closes. One modeless instance over the main window.
#include "CheckCaptainFigures.h"
#include "ToolWindowSlot.h"

#include <QWidget>

struct DayEntrySession;
class FormRestore;
class QLabel;
class QLineEdit;
class frmMain;

class frmCheckCaptains : public QWidget {
    Q_OBJECT
public:
    frmCheckCaptains(DayEntrySession& session, QWidget* parent);

    int16_t TakeOffs() const;
    void setTakeOffs(int16_t value);
    int16_t Landings() const;
    void setLandings(int16_t value);
    void setFlightTime(float value);
    float FlightTime() const;
    void setTakeOffsTotal(int16_t value);
    void setLandingsTotal(int16_t value);
    void setFlightTimeTotal(float value);

    // Checks one box; a refusal is shown and the focus put in that box.
    bool ValidateCheckCaptainEntry(CheckCaptainBox box);
    // Checks all three in turn; False when any failed.
    bool ValidateAll();
    // From now on leaving a box or closing checks nothing (the window is being unloaded).
    void StopChecking() { checking_ = false; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtTakeOffs = nullptr;
    QLineEdit* txtLandings = nullptr;
    QLineEdit* txtFlightTime = nullptr;
    QLabel* lblTakeOffs = nullptr;
    QLabel* lblLandings = nullptr;
    QLabel* lblFlightTime = nullptr;

    QLineEdit* BoxOf(CheckCaptainBox box) const;

    DayEntrySession& session_;
    FormRestore* formRestore_ = nullptr;
    bool validating_ = false;
    bool checking_ = true;
};

// The one loaded window; the currency links installed for the session hold it.
using CheckCaptainsSlot = ToolWindowSlot<frmCheckCaptains>;
// The View > Check Captains command: loads the window, closes it when it is shown
// (with its checks and the day's save), else shows it over the main window.
void ToggleCheckCaptainsWindow(CheckCaptainsSlot& slot, DayEntrySession& session);
// Unloads the window without checking or storing (the main window is going).
void UnloadCheckCaptainsWindow(CheckCaptainsSlot& slot);
