#pragma once
// The all-pilots currency due list: every pilot's checks due on the pilot list's
// working date as a tree grouped by pilot, check or due date. Loaded hidden at
// start-up and shown modally by the pilot list's Currency command.
#include "CurrencyChecksDue.h"

#include <QDialog>
#include <vector>

class ControlAnchor;
class FormRestore;
class FormSizeRestrictor;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class frmCurrencyChk : public QDialog {
    Q_OBJECT
public:
    explicit frmCurrencyChk(double dtWorkDate, QWidget* owner = nullptr);

    // Rebuilds the tree for the date and the grouping chosen, with the stored expanded state.
    void FillCurrencyChecksTree(double dtWorkDate);
    void FillCurrencyChecksTree(double dtWorkDate, const std::vector<DueCurrencyEntry>& entries);
    double WorkDate() const { return workDate_; }
    // The note under the tree: the date the days due are worked out from.
    void ShowCalculationNote(double dtWorkDate);
    // Closed from its title bar and on its way out; the next showing loads a new one.
    bool Unloading = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* lblSortBy = nullptr;
    QComboBox* cmbSortType = nullptr;
    QCheckBox* chkDisplayExpanded = nullptr;
    QTreeWidget* tvwChecks = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;

    void cmdPrint_Click();
    void chkDisplayExpanded_Click();
    void cmbSortType_Click();
    void ApplyExpandedState();

    double workDate_ = 0;
    ControlAnchor* anchor_ = nullptr;
    FormSizeRestrictor* sizeRestrictor_ = nullptr;
    FormRestore* restore_ = nullptr;
};
