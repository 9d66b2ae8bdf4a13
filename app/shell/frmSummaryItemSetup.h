#pragma once
// The summary columns window: which of the program-wide summary items are
// displayed, and in which order. Ticks and moves live in the grid until OK.
#include "Lattix.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <cstdint>

class ControlAnchor;
class FormRestore;
class LattixWidget;
class QPushButton;
class Row;
class SummaryItemSetup;

class frmSummaryItemSetup : public QDialog, private LattixEvents {
    Q_OBJECT
public:
    explicit frmSummaryItemSetup(QWidget* owner = nullptr);
    ~frmSummaryItemSetup() override;

    void ShiftSelectedRow(int16_t delta);
    void MoveSummaryItemRow(int16_t index, int16_t delta);
    // Only the items the user ticked, cleared or moved are written, each over the
    // table as it is on disk.
    void SaveSummaryItems();
    void HeaderClick(const Header& header) override;

private:
    LattixWidget* grdSummaryItemsSetup = nullptr;
    QPushButton* cmdShiftDown = nullptr;
    QPushButton* cmdShiftUp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void LoadSummaryItems();
    void FillSummaryItemRow(Row& row, const SummaryItemSetup& item);

    // Each item's tick and position as loaded, by its key.
    struct LoadedItem {
        bool display = false;
        int16_t position = 0;
    };
    QHash<QString, LoadedItem> loaded_;
    int32_t sortOrder_ = lxAscending;
    ControlAnchor* anchor_ = nullptr;
    FormRestore* restore_ = nullptr;
};

// Opens the window modally over its owner.
void ShowSummaryItemSetup(QWidget* owner);
