#pragma once
// The summary of experience window: one pilot's experience by aircraft type as at
// a date, with the brought-forward row when the pilot totals overall, the totals
// row last and the two grand totals under the grid. A type's remark is edited in
// place and stored at once.
#include "Lattix.h"
#include "Pilot.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

class ControlAnchor;
class FormRestore;
class HeadersRestore;
class LattixWidget;
class PilotFlightHours;
class PilotSettings;
class QLabel;
struct ReportLinks;
class QPushButton;

class frmPilotExperienceSummary : public QDialog, private LattixEvents {
    Q_OBJECT
public:
    // reports: where Print asks for the summary report.
    explicit frmPilotExperienceSummary(const ReportLinks& reports, QWidget* owner = nullptr);
    ~frmPilotExperienceSummary() override;

    // Fills the window for the pilot as at the date; called once, before it is shown.
    void Load(const Pilot& objPilot, double dtDate);
    // Works the rows and the two totals out and fills them in, unpainted, on a grid
    // without rows; Load calls it once.
    void FillExperienceRows(int32_t totalling);

private:
    LattixWidget* grdTotals = nullptr;
    QPushButton* cmdPrint = nullptr;
    QLabel* lblTotalAeronauticalExperienceLabel = nullptr;
    QLabel* lblTotalAeronauticalExperience = nullptr;
    QLabel* lblGrandTotalFlyingHoursLabel = nullptr;
    QLabel* lblGrandTotalFlyingHours = nullptr;
    std::array<QLabel*, 2> lblHours{};

    enum class RowKind { AircraftType, BroughtForward, Totals };

    void AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) override;
    void HeaderResizeFinished(const Header& header) override;

    void AddExperienceColumns(const PilotSettings& settings);
    void AddExperienceRow(const QString& name, double lastFlown, const QString& remarks, const PilotFlightHours& hours,
                          RowKind kind);
    void StoreRemark(const QString& type, const QString& remark);
    void PrintSummary();

    const ReportLinks& reports_;
    std::optional<Pilot> pilot_;
    double date_ = 0;
    QString zeroText_;
    ControlAnchor* anchor_ = nullptr;
    FormRestore* restore_ = nullptr;
    std::unique_ptr<HeadersRestore> headersRestore_;
};

// Opens the window modally over its owner, with the hourglass while it fills; a
// fill that fails opens no window and passes its error on.
void ShowExperienceSummary(const ReportLinks& reports, QWidget* owner, const Pilot& pilot, double workDate);
