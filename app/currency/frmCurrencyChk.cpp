/*
 * Shows the currency checks due at a date as a two-level tree, and prints the due list for that
 * date. CollectDueCurrencyChecks supplies the entries, GroupDueCurrencyChecks arranges them by the
 * combo's index, and each group becomes a node with its checks below it. The date of the last fill
 * is kept in workDate_, which regrouping and printing use again. Grouping and expanded state are
 * stored settings, written as the user changes them. The constructor leaves the tree and the note
 * empty, so a caller fills both before showing the window.
 */
#include "frmCurrencyChk.h"

#include "CommandGuard.h"
#include "EnumMatrix.h"
#include "OptionLists.h"
#include "Security.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"
#include "frmSecurity.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// What the all-pilots report dispatcher does for this list: a printer first.
void PrintDueListReport(double workDate) {
    // Without a printer the report is never started.
    if (!PrinterInstalledOrWarn()) return;
    PrintCurrencyChecksDue(workDate);
}
}  // namespace

frmCurrencyChk::frmCurrencyChk(double dtWorkDate, QWidget* owner) : QDialog(owner), workDate_(dtWorkDate) {
    setObjectName(QStringLiteral("frmCurrencyChk"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("Currency Checks"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    resize(5070 / kTwipsPerPixel, 5685 / kTwipsPerPixel);

    lblSortBy = new QLabel(QStringLiteral("Sort Currency Warnings by:"), this);
    lblSortBy->setObjectName(QStringLiteral("lblSortBy"));
    lblSortBy->setGeometry(TwipsRect(120, 150, 2340, 255));
    cmbSortType = new QComboBox(this);
    cmbSortType->setObjectName(QStringLiteral("cmbSortType"));
    cmbSortType->setGeometry(TwipsRect(2520, 90, 2400, 315));
    chkDisplayExpanded = new QCheckBox(QStringLiteral("Display Currency Checks List Expanded"), this);
    chkDisplayExpanded->setObjectName(QStringLiteral("chkDisplayExpanded"));
    chkDisplayExpanded->setLayoutDirection(Qt::RightToLeft);
    chkDisplayExpanded->setGeometry(TwipsRect(120, 480, 4800, 255));
    tvwChecks = new QTreeWidget(this);
    tvwChecks->setObjectName(QStringLiteral("tvwChecks"));
    tvwChecks->setHeaderHidden(true);
    // One line per node: the tree need not measure each row.
    tvwChecks->setUniformRowHeights(true);
    tvwChecks->setGeometry(TwipsRect(120, 840, 4800, 3900));
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setGeometry(TwipsRect(120, 4860, 2400, 495));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(2640, 4920, 1095, 375));
    cmdOK->setDefault(true);
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(TwipsRect(3825, 4920, 1095, 375));
    // An auto-default button takes the Enter key while it has the focus; with that off, Enter
    // still means OK when the focus is on Print.
    cmdPrint->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, [] { HideCurrencyChecksDue(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { RunCommand([this] { cmdPrint_Click(); }); });
    // The clicked signal comes from the user alone; setChecked in showEvent does not raise it.
    connect(chkDisplayExpanded, &QCheckBox::clicked, this,
            [this] { RunCommand([this] { chkDisplayExpanded_Click(); }); });
    // Unlike clicked, this signal also follows index changes made by code.
    connect(cmbSortType, &QComboBox::currentIndexChanged, this,
            [this] { RunCommand([this] { cmbSortType_Click(); }); });

    // The window's load, in its order.
    anchor_ = new ControlAnchor;
    anchor_->setParent(this);
    anchor_->Initialize(this);
    anchor_->AddControl(tvwChecks, 15);
    anchor_->AddControl(lblNote, 8);
    anchor_->AddControl(cmdOK, 12);
    anchor_->AddControl(cmdPrint, 12);
    sizeRestrictor_ = new FormSizeRestrictor;
    sizeRestrictor_->setParent(this);
    sizeRestrictor_->Initialize(this);
    restore_ = new FormRestore;
    restore_->setParent(this);
    restore_->Initialize(this, QStringLiteral("Orv"), false, QString(), true);
    CentreForm(this);
    // Set quietly: the callers fill the tree for their date.
    const QSignalBlocker quiet(cmbSortType);
    // Adding items to an empty combo moves its index from -1 to 0. Unblocked, that would run
    // cmbSortType_Click and store 0 over the saved grouping before the next line reads it.
    cmbSortType->addItems(CurrencyChecksColumnList().Enumerator());
    cmbSortType->setCurrentIndex(StoredCurrencyGrouping());
}

void frmCurrencyChk::FillCurrencyChecksTree(double dtWorkDate) {
    FillCurrencyChecksTree(dtWorkDate, CollectDueCurrencyChecks(dtWorkDate).Entries);
}

// Takes entries already collected, so a caller that has them need not collect twice. The note is
// not touched: after a change of date, call ShowCalculationNote as well.
void frmCurrencyChk::FillCurrencyChecksTree(double dtWorkDate, const std::vector<DueCurrencyEntry>& entries) {
    workDate_ = dtWorkDate;
    tvwChecks->setUpdatesEnabled(false);
    tvwChecks->clear();
    // An index of -1, no selection, falls back to grouping 0; an index of 2 is passed on as 2.
    const int grouping = cmbSortType->currentIndex() < 0 ? 0 : cmbSortType->currentIndex();
    QList<QTreeWidgetItem*> groups;
    for (const DueCurrencyGroup& group : GroupDueCurrencyChecks(entries, grouping)) {
        auto* node = new QTreeWidgetItem(QStringList{group.Text});
        for (const QString& child : group.Children) node->addChild(new QTreeWidgetItem(QStringList{child}));
        groups << node;
    }
    tvwChecks->addTopLevelItems(groups);
    // New nodes start collapsed, so the stored state is applied again after each rebuild.
    ApplyExpandedState();
    tvwChecks->setUpdatesEnabled(true);
}

void frmCurrencyChk::ShowCalculationNote(double dtWorkDate) {
    lblNote->setText(QStringLiteral("Note: Calculations are based on: ") +
                     FormatDate(dtWorkDate, QStringLiteral("long date")));
}

void frmCurrencyChk::ApplyExpandedState() {
    if (StoredDisplayExpanded())
        tvwChecks->expandAll();
    else
        tvwChecks->collapseAll();
}

// Stored first, because ApplyExpandedState reads the setting and not the box.
void frmCurrencyChk::chkDisplayExpanded_Click() {
    StoreDisplayExpanded(chkDisplayExpanded->isChecked());
    ApplyExpandedState();
}

// The window keeps no entries, so a new grouping collects them afresh for the same date.
void frmCurrencyChk::cmbSortType_Click() {
    StoreCurrencyGrouping(cmbSortType->currentIndex());
    FillCurrencyChecksTree(workDate_);
}

void frmCurrencyChk::cmdPrint_Click() {
    if (!AdminLogIn()) return;
    PrintDueListReport(workDate_);
}

void frmCurrencyChk::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Re-read each time the window comes up, as another run may have changed it.
    chkDisplayExpanded->setChecked(StoredDisplayExpanded());
    // Run directly, as setChecked raises no click; it brings the tree into line with the box.
    RunCommand([this] { chkDisplayExpanded_Click(); });
}

void frmCurrencyChk::closeEvent(QCloseEvent* event) {
    // Closed from its title bar the window goes; the next showing loads it afresh.
    HideCurrencyChecksDue();
    event->accept();
    Unloading = true;
    // Deletion waits for the event loop, since the window is still handling its own event here.
    // The window must therefore be created with new.
    deleteLater();
}

// Escape is taken before QDialog can reject the dialog. It hides the window as OK does and leaves
// Unloading alone, unlike a close from the title bar.
void frmCurrencyChk::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        HideCurrencyChecksDue();
        return;
    }
    QDialog::keyPressEvent(event);
}
