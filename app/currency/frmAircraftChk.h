#pragma once
// The aircraft hours check: the open pilot's flight time of the last 35 and 70
// days on each of the three set-up aircraft, as at the working date. Stores nothing.
#include <QDialog>
#include <array>

struct AircraftCheckFigures;
struct DayEntrySession;
class QGroupBox;
class QLabel;
class QPushButton;

class frmAircraftChk : public QDialog {
    Q_OBJECT
public:
    explicit frmAircraftChk(QWidget* owner = nullptr);

    void FillAircraftCheck(const AircraftCheckFigures& figures);

    QGroupBox* fraSignOn = nullptr;
    // Elements 0 and 7 are the column captions, 1 to 3 the rows.
    std::array<QLabel*, 8> lblAircraft{};
    std::array<QLabel*, 3> txt35Day{};
    std::array<QLabel*, 3> txt70Day{};
    QLabel* lblCalcDate = nullptr;
    QPushButton* cmdOK = nullptr;
};

// Loads the window, centres it, fills it for the session's pilot and working date
// and shows it modally.
void ShowAircraftCheckWindow(DayEntrySession& session, QWidget* owner);
