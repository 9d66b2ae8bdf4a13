#pragma once
// The aircraft list window: the operator's aircraft table edited in a grid, checked
// and saved when the window closes (except after Cancel). In quick entry it creates
// one aircraft for a registration typed in the logbook and hands it back.
#include "Aircraft.h"
#include "Lattix.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class ControlAnchor;
class FormRestore;
class HeadersRestore;
class LattixWidget;
class QAction;
class QMenu;
class QPushButton;
class Row;

class frmAircraft : public QDialog, private LattixEvents {
    Q_OBJECT
public:
    explicit frmAircraft(QWidget* owner = nullptr);
    ~frmAircraft() override;

    // Before the window is shown: only a new row holding the registration is editable.
    void AddNewAircraft(const QString& strRegistration);
    bool QuickEntry() const { return quickEntry_; }

    // Appends a row for a new piston single-engine aircraft and selects its Type cell.
    void AddAircraftRow();
    void DeleteSelectedAircraft();
    // The five checks over every row; the first failure is shown at its cell.
    bool CheckAircraftRows();
    // The rows the user added or changed are written, each over the table as it is on
    // disk; the aircraft of the last row is returned.
    Aircraft SaveAircraftRows();
    // The right-button menu at a point of the grid's client area; Delete only over a cell.
    void ShowGridPopup(int32_t x, int32_t y);

signals:
    // Quick entry only: the saved aircraft, or nothing after Cancel.
    void NewAircraft(const std::optional<Aircraft>& objAircraft);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    LattixWidget* grdAircraft = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuAddAircraft = nullptr;
    QAction* mnuDeleteAircraft = nullptr;

    void AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) override;
    void MouseUp(int16_t& Button, int16_t& Shift, float& x, float& y) override;
    void HeaderResizeFinished(const Header& header) override;

    void FillAircraftRows();
    void FillAircraftRow(Row& row, Aircraft aircraft);
    void ReportCheckFailure(const Row& row, int16_t column, const QString& text);
    // The query-unload step: False keeps the window open.
    bool QueryUnload();

    // Each stored row's aircraft as the window read it, by the grid's row id.
    QHash<int32_t, Aircraft> read_;
    bool quickEntry_ = false;
    bool cancelled_ = false;
    bool closing_ = false;
    ControlAnchor* anchor_ = nullptr;
    FormRestore* restore_ = nullptr;
    std::unique_ptr<HeadersRestore> headersRestore_;
};

// Opens the aircraft list modally over its owner.
void ShowAircraftList(QWidget* owner);
// Quick entry of a registration typed in the logbook: the aircraft saved, or
// nothing when the user cancelled.
std::optional<Aircraft> QuickEntryAircraft(QWidget* owner, const QString& strRegistration);
