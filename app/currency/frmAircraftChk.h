#pragma once
// The aircraft hours check: the open pilot's flight time of the last 35 and 70
// days on each of the three set-up aircraft, as at the working date. Stores nothing.
#include <QDialog>
#include <array>

struct AircraftCheckFigures;
struct DayEntrySession;
class QLabel;

class frmAircraftChk : public QDialog {
    Q_OBJECT
public:
    explicit frmAircraftChk(QWidget* owner = nullptr);

    void FillAircraftCheck(const AircraftCheckFigures& figures);

private:
    // lblAircraft(1..3) are the rows, txt35Day(1..3) and txt70Day(1..3) their figures.
    std::array<QLabel*, 3> lblAircraft{};
    std::array<QLabel*, 3> txt35Day{};
    std::array<QLabel*, 3> txt70Day{};
    QLabel* lblCalcDate = nullptr;
};

// Loads the window, centres it, fills it for the session's pilot and working date
// and shows it modally.
void ShowAircraftCheckWindow(DayEntrySession& session, QWidget* owner);
