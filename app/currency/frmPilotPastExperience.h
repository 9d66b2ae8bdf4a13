#pragma once
// The past experience editor: the hours a pilot had completed at the end of a
// reference date, kept as one overall set or one set per aircraft type. OK and
// the close box save (only what the user changed), Cancel and Esc discard; a
// stored type deleted in the window stays deleted.
#include "ExperienceColumns.h"
#include "HoursText.h"
#include "Lattix.h"
#include "Pilot.h"
#include "PilotAircraftType.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>
#include <optional>

struct ProgramState;
class ControlAnchor;
class FormRestore;
class LattixWidget;
class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmPilotPastExperience : public QDialog, private LattixEvents {
    Q_OBJECT
public:
    explicit frmPilotPastExperience(ProgramState& program, QWidget* owner = nullptr);
    ~frmPilotPastExperience() override;

    // Fills the window for the pilot; the caller shows it afterwards.
    void Load(const Pilot& objPilot, double dtWorkDate);

    void AddAircraftTypeRow();
    void DeleteAircraftTypeRow();
    // The right-button menu at a point of the grid's client area (aircraft-type mode only).
    void ShowGridPopup(int32_t x, int32_t y);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTabWidget* tabMain = nullptr;
    QDateEdit* dtpReferenceDate = nullptr;
    QLabel* lblStartingHours = nullptr;
    QRadioButton* optTotalHours = nullptr;
    QRadioButton* optAircraftTypeTotalHours = nullptr;
    LattixWidget* grdStartingHours = nullptr;
    QPushButton* cmdAddAircraftType = nullptr;
    QPushButton* cmdDeleteAircraftType = nullptr;
    QPlainTextEdit* txtImportDetails = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuAddAircraftType = nullptr;
    QAction* mnuDeleteAircraftType = nullptr;

    using FilledRow = std::array<FilledHours, kHoursColumnCount>;

    // Rewrites the starting-hours label from the picker's date.
    void dtpReferenceDate_Change();

    void BeforeEdit(const Cell& cell, bool& Cancel) override;
    void AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) override;
    void MouseUp(int16_t& Button, int16_t& Shift, float& x, float& y) override;

    int32_t SelectedMode() const;
    void ChooseMode(int32_t mode);
    void BuildPastExperienceGrid(int32_t mode);
    // The new row's id.
    int32_t AddStartingHoursRow(const QString& text, const PilotFlightHours& hours, bool aboveTotals, bool typeEditable,
                                bool newRow);
    void UpdateStartingHoursTotals();
    void EnableAircraftTypeCommands(int32_t mode);
    bool SaveStartingHours();
    bool ValidateAircraftTypeRows();
    void WriteStartingHours(int32_t mode);
    // The hours of the row: a cell left as filled gives the value it was filled from.
    PilotFlightHours RowFlightHours(int16_t row) const;
    HoursInColumns RowHours(int16_t row) const;

    ProgramState& program_;
    std::optional<Pilot> pilot_;
    bool cancelled_ = false;
    bool closing_ = false;
    // What the user changed since the window was filled: nothing changed, nothing stored.
    // Only that goes over the pilot's files as another program may have left them.
    bool dateChanged_ = false;
    bool rowsChanged_ = false;
    bool filling_ = false;
    QString startingHoursTemplate_;
    // Each row's hours as filled, by the grid's row id.
    QHash<int32_t, FilledRow> filled_;
    // Each stored type's record as read, by the grid's row id.
    QHash<int32_t, PilotAircraftType> readTypes_;
    // The settings as read.
    double storedReferenceDate_ = 0;
    int32_t loadedMode_ = 0;
    ControlAnchor* anchor_ = nullptr;
    FormRestore* restore_ = nullptr;
};

// Opens the editor modally over its owner for the pilot.
void ShowPastExperienceWindow(ProgramState& program, QWidget* owner, const Pilot& pilot, double workDate);
