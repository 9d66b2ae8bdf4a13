#pragma once
// The pilot currency window: one pilot's currency checks in a grid with their alert
// colours for the working date, the pilot's comments, and (for the administrator)
// copying the check names to every other pilot. Modal over the main window.
#include "CurrencyCheckRows.h"
#include "CurrencyTotalHours.h"
#include "Lattix.h"
#include "Pilot.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

struct DayEntrySession;
class ControlAnchor;
class FormRestore;
class HeadersRestore;
class LattixWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class frmMain;

class frmCurrency : public QDialog, private LattixEvents {
    Q_OBJECT
public:
    frmCurrency(DayEntrySession& session, QWidget* owner);
    ~frmCurrency() override;

    // Fills the window for the pilot as at the date; the caller shows it modally.
    void Load(const ::Pilot& objPilot, double dtWorkDate);

    void AddCheck();
    void DeleteCheck();
    // Swaps the selected row with the one above (-1) or below (+1).
    void MoveCheck(int direction);
    // Stores the rows, the date and the comments, then copies the names when ticked.
    // False (nothing stored) when a row has no name.
    bool SaveEverything();
    void Print();

    // The rows as shown, each with the place of the check it shows among those read.
    std::vector<CurrencyCheckRow> ShownRows();
    CurrencyTotalHours ShownTotalHours() const;

private:
    QTabWidget* tabCurrency = nullptr;
    QLabel* lblCalculationInfo = nullptr;
    LattixWidget* grdCurrency = nullptr;
    QPushButton* cmdCurrencyMoveUp = nullptr;
    QPushButton* cmdCurrencyMoveDown = nullptr;
    QPushButton* cmdAddCheck = nullptr;
    QPushButton* cmdDeleteCheck = nullptr;
    QCheckBox* chkCopyChecksToAllPilots = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    // lblAircraft(1..4) and txtTotalHours(1..5) are elements 0..3 and 0..4.
    std::array<QLabel*, 4> lblAircraft{};
    std::array<QLabel*, 5> txtTotalHours{};
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    void HeaderResizeFinished(const Header& header) override;
    void FillRow(Row& row, const PilotCurrencyCheck& check, bool stored);
    void FillTotalHours();
    int commentsMaxLength_ = 0;

    DayEntrySession& session_;
    ::Pilot pilot_;
    // The checks as this window read or last saved them, in their order; a row's tag
    // is the place (from 1) of its check here. A save finds each check in the file by
    // the name it was read with, and writes only what the rows changed of it.
    std::vector<PilotCurrencyCheck> readChecks_;
    // The pilot's comments as read or last saved: they are written only when changed.
    QString commentsAsRead_;
    ControlAnchor* anchor_ = nullptr;
    FormRestore* restore_ = nullptr;
    std::unique_ptr<HeadersRestore> headersRestore_;
};

// The main window's Pilot Currency command: a new window for the pilot, shown modally.
void ShowPilotCurrency(DayEntrySession& session, frmMain& owner, const ::Pilot& pilot, double workDate);
