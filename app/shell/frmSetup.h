#pragma once
// The pilot setup window: personal details, hour limits, the options of the duty
// rules and GPS names, up to three aircraft with their starting hours, the starting
// grand total and the specialist/instructor titles of the open pilot. The hidden
// tabs are loaded and written back like the shown ones. OK writes the fields over
// a freshly read configuration record, then the details and settings through the
// data library.
#include "Lattix.h"
#include "Pilot.h"
#include "PilotConfig.h"
#include "PilotDetails.h"

#include <QDialog>
#include <array>
#include <cstdint>

class LattixWidget;
struct ProgramState;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QWidget;

// One aircraft of the setup while the window is open.
struct AircraftSetupEntry {
    QString AircraftType;
    bool Turbine = false;
    bool Multi = false;
    double StartingHours = 0;
    double StartingHoursDate = 0;
};

class frmSetup : public QDialog, private LattixEvents {
    Q_OBJECT
public:
    explicit frmSetup(ProgramState& program, QWidget* owner = nullptr);
    ~frmSetup() override;

    // The pilot whose details and duty calculation method are shown.
    const ::Pilot& Pilot() const { return pilot_; }
    void setPilot(const ::Pilot& pilot);

    // The Click of cmdOK; False when the user declined the all-pilots question.
    bool SavePilotSetup();
    void SetConsecutive(bool bConsecutive);
    // 0 load, 1..3 the slider moved, -1 OK.
    void SelectSetupAircraft(int16_t mode);
    void DefaultGPSNames();
    // The "Logbook" tab to the front.
    void ShowLogbookTab();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* SSTabSetup = nullptr;
    // Tab " Personal Details" (txtDetails index 5 is the multi-line address box).
    std::array<QLineEdit*, 9> txtDetails{};
    QPlainTextEdit* txtAddress = nullptr;
    QLineEdit* txtBaseOrLocation = nullptr;
    // Tab "Max. Hours " (indexes 1-based).
    std::array<QLineEdit*, 5> mskMaxDutyHours{};
    std::array<QLabel*, 5> lblMaxDuty{};
    std::array<QLineEdit*, 6> mskMaxFlightHours{};
    std::array<QLabel*, 6> lblMaxFlight{};
    QRadioButton* optConsecutive = nullptr;
    QRadioButton* optNonConsecutive = nullptr;
    QLabel* lblNonConsecutive = nullptr;
    QDateEdit* dtpNonConsective = nullptr;
    QCheckBox* chkCorrowan_ExemptionX = nullptr;
    // Tab "Options ".
    QComboBox* cmbDutyCalculationMethod = nullptr;
    QRadioButton* opt28Day = nullptr;
    QRadioButton* opt30Day = nullptr;
    QLineEdit* txtDaysAdvance = nullptr;
    QComboBox* cmbNightDutyStartTime = nullptr;
    QComboBox* cmbFlightTimeLimitations = nullptr;
    QLabel* lblCrewGroup = nullptr;
    QComboBox* cmbCrewGroup = nullptr;
    QCheckBox* chkDisplayReportCertification = nullptr;
    QWidget* pnlFlightRules = nullptr;
    QLabel* lblFlightRules = nullptr;
    QRadioButton* optVFR = nullptr;
    QRadioButton* optIFR = nullptr;
    QLineEdit* txtGPS1 = nullptr;
    QLineEdit* txtGPS2 = nullptr;
    // Tab "Aircraft " (optTurbine/optMulti: index 1 turbine/multi, 0 piston/single).
    QLineEdit* txtName = nullptr;
    std::array<QRadioButton*, 2> optTurbine{};
    std::array<QRadioButton*, 2> optMulti{};
    QLineEdit* txtStartHours = nullptr;
    QDateEdit* dtpHoursRefDate = nullptr;
    QCheckBox* chkAircraftDef = nullptr;
    QSlider* sldAircraft = nullptr;
    // Tab "Flight Hours".
    QLineEdit* txtTotalFlightHrs = nullptr;
    QDateEdit* dtpFlightTotalDate = nullptr;
    // Tab "Logbook".
    LattixWidget* grdInstructorTitles = nullptr;
    QCheckBox* chkAllPilots = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void BuildWindow();
    void LoadWindow();
    void ShowRecord(const PilotConfigRecord& record);
    void BuildInstructorTitles(const PilotConfigRecord& record);
    void ShowAircraftEntry(int index);
    void StoreAircraftEntry(int index);
    void StoreFields(PilotConfigRecord& record);
    void AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) override;

    ProgramState& program_;
    ::Pilot pilot_;
    std::array<AircraftSetupEntry, 4> aircraft_{};  // 1..3
    int shownAircraft_ = 1;
    int defaultAircraft_ = 1;
    // Values the lists cannot show are kept as loaded; of the details and settings
    // only those changed from their loaded values are written.
    int32_t loadedDutyCalculationMethod_ = 0;
    bool loadedDisplayReportCertification_ = false;
    PilotDetails loadedDetails_;
    int16_t loadedCAOSetup_ = 0;
    // An hour limit as loaded and as its box showed it (1-based).
    struct LoadedLimit {
        int16_t value = 0;
        QString shownText;
    };
    std::array<LoadedLimit, 5> loadedDutyLimits_{};
    std::array<LoadedLimit, 6> loadedFlightLimits_{};
    bool selectingAircraft_ = false;
};

// Opens the setup of the open pilot modally on its "Logbook" tab.
void ShowPilotSetup(ProgramState& program, const ::Pilot& objPilot, QWidget* owner = nullptr);

// Copies the setup fields shared by all pilots (limits, rules, GPS names, aircraft
// types) from the source record.
void CopySetupFields(const PilotConfigRecord& source, PilotConfigRecord& target);
// Writes those fields of the source into every pilot of the data folder.
void ApplySetupToAllPilots(const PilotConfigRecord& source);
