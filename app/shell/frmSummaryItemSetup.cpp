/*
 * Fills a two-column grid with the stored summary items, lets the user tick and reorder them, and
 * writes the differences back on OK. The constructor builds the controls and loads the rows,
 * leaving in loaded_ the tick and position each item had at that moment. Ticks and moves then
 * change only grid rows, whose tags carry the item keys, and SaveSummaryItems compares each row
 * with loaded_ to choose what to write. The shift, OK and header actions run through RunCommand,
 * and its result decides whether OK closes the window.
 */
#include "frmSummaryItemSetup.h"

#include "CommandGuard.h"
#include "ControlNames.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OrvDatabase.h"
#include "SummaryItemKeys.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"

#include <QFont>
#include <QPushButton>
#include <QStyle>

namespace {
// Grid columns count from 1, in the order in which LoadSummaryItems adds the headers, so a change
// of that order must be made here too.
constexpr int16_t kNameColumn = 1;
constexpr int16_t kDisplayColumn = 2;
}  // namespace

frmSummaryItemSetup::frmSummaryItemSetup(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSummaryItemSetup"));
    setWindowTitle(QStringLiteral("Summary Items Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    const QFont tahoma(QStringLiteral("Tahoma"), 8);
    setFont(tahoma);
    resize(5805 / kTwipsPerPixel, 5865 / kTwipsPerPixel);

    grdSummaryItemsSetup = new LattixWidget(this);
    grdSummaryItemsSetup->setObjectName(QStringLiteral("grdSummaryItemsSetup"));
    grdSummaryItemsSetup->setGeometry(TwipsRect(120, 120, 5535, 5115));
    cmdShiftDown = new QPushButton(this);
    cmdShiftDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdShiftDown->setGeometry(TwipsRect(120, 5340, 435, 375));
    cmdShiftUp = new QPushButton(this);
    cmdShiftUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdShiftUp->setGeometry(TwipsRect(660, 5340, 435, 375));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(TwipsRect(3360, 5400, 1095, 375));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setGeometry(TwipsRect(4560, 5400, 1095, 375));

    NameControls({{grdSummaryItemsSetup, "grdSummaryItemsSetup"},
                  {cmdShiftDown, "cmdShiftDown"},
                  {cmdShiftUp, "cmdShiftUp"},
                  {cmdOK, "cmdOK"},
                  {cmdCancel, "cmdCancel"}});
    // No button answers Enter: it would move a row or close the window unasked.
    for (QPushButton* button : {cmdShiftDown, cmdShiftUp, cmdOK, cmdCancel}) button->setAutoDefault(false);

    LoadGridDesign(*grdSummaryItemsSetup, GridDesign{tahoma, lxHighlightRow, QStringLiteral("dd/MM/yy")});
    Lattix& grid = *grdSummaryItemsSetup->grid();
    grid.setEventSink(this);

    connect(cmdShiftUp, &QPushButton::clicked, this, [this] { RunCommand([this] { ShiftSelectedRow(-1); }); });
    connect(cmdShiftDown, &QPushButton::clicked, this, [this] { RunCommand([this] { ShiftSelectedRow(1); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // A false result from RunCommand leaves the window open, with the ticks and moves still in
        // the grid for another try.
        if (RunCommand([this] { SaveSummaryItems(); })) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    anchor_ = new ControlAnchor;
    anchor_->setParent(this);
    anchor_->Initialize(this);
    anchor_->AddControl(grdSummaryItemsSetup, 15);
    anchor_->AddControl(cmdOK, 12);
    anchor_->AddControl(cmdCancel, 12);
    anchor_->AddControl(cmdShiftDown, 8);
    anchor_->AddControl(cmdShiftUp, 8);
    restore_ = new FormRestore;
    restore_->setParent(this);
    restore_->Initialize(this, QStringLiteral("Orv"), false, QString(), true);

    LoadSummaryItems();
}

// The grid is a child widget, deleted by the QDialog base only after the event base of this class
// is gone. Clearing the sink here keeps the grid from calling into a half-destroyed window.
frmSummaryItemSetup::~frmSummaryItemSetup() {
    if (grdSummaryItemsSetup) grdSummaryItemsSetup->grid()->setEventSink(nullptr);
}

// Adds headers as well as rows, so it is meant for one call on an empty grid.
void frmSummaryItemSetup::LoadSummaryItems() {
    Lattix& grid = *grdSummaryItemsSetup->grid();
    grid.Headers().Add(0, QString(), QStringLiteral("Name"), 300, lxAlignLeft);
    grid.Headers().Add(0, QString(), QStringLiteral("Display"), 50, lxAlignLeft);
    const SummaryItemSetups items = OrvDatabase().SummaryItemSetups();
    const int16_t count = items.Count();
    for (int16_t i = 1; i <= count; ++i) {
        Row row = grid.Rows().Add(0);
        const SummaryItemSetup item = items.Item(OrvVariant::fromInteger(i), 1);
        FillSummaryItemRow(row, item);
        // Must follow FillSummaryItemRow, which sets the tag used as the key. Should two items
        // share a key, the later entry replaces the earlier.
        loaded_.insert(row.Tag(), LoadedItem{item.Display(), i});
    }
}

void frmSummaryItemSetup::FillSummaryItemRow(Row& row, const SummaryItemSetup& item) {
    row.setTag(SummaryItemKey(item));
    row.Cell(kNameColumn).setText(item.Description());
    Cell display = row.Cell(kDisplayColumn);
    display.setEditType(lxCheckBox);
    display.setChecked(item.Display());
}

void frmSummaryItemSetup::ShiftSelectedRow(int16_t delta) {
    const std::optional<Row> selected = grdSummaryItemsSetup->grid()->SelectedRow();
    if (selected) MoveSummaryItemRow(selected->Index(), delta);
}

void frmSummaryItemSetup::MoveSummaryItemRow(int16_t index, int16_t delta) {
    Lattix& grid = *grdSummaryItemsSetup->grid();
    const int target = index + delta;
    // Rows count from 1, so moving row 1 up gives 0 and moving the last row down gives Count + 1;
    // both leave the grid as it is.
    if (target < 1 || target > grid.Rows().Count()) return;

    Row row = grid.Rows().Item(VariantValue(index));
    row.setHighlighted(false);
    // The tick travels with the row; nothing is stored until OK.
    SummaryItemSetup item = ParseSummaryItemKey(row.Tag());
    item.setDisplay(row.Cell(kDisplayColumn).Checked());
    grid.Rows().Remove(VariantValue(index));
    // The target is right because the old row is already out: with A, B, C, moving row 1 down
    // leaves B, C, and adding at 2 gives B, A, C.
    Row moved = grid.Rows().Add(static_cast<int16_t>(target));
    FillSummaryItemRow(moved, item);
    // The selection follows the item, so repeated clicks on a shift button keep moving the same
    // one.
    grid.setSelectedCell(moved.Cell(kNameColumn));
    moved.setHighlighted(true);
}

void frmSummaryItemSetup::SaveSummaryItems() {
    Lattix& grid = *grdSummaryItemsSetup->grid();
    const int16_t count = grid.Rows().Count();
    // Saving from the top leaves each item at its row: a taken position is swapped
    // with an item further down, which is saved later. An item the user neither
    // ticked nor moved is not saved, and an item moved keeps the tick as the table
    // holds it now, so another program's tick stays.
    for (int16_t i = 1; i <= count; ++i) {
        const Row row = grid.Rows().Item(VariantValue(i));
        const bool display = row.Cell(kDisplayColumn).Checked();
        // A key missing from loaded_ gives position 0, which no row has, so such a row would be
        // saved.
        const LoadedItem loaded = loaded_.value(row.Tag());
        // With A, B, C loaded and B moved above A, rows 1 and 2 differ from the loaded positions 2
        // and 1 and are saved; an unticked C stays skipped at row 3 if it was loaded unticked.
        if (display == loaded.display && i == loaded.position) continue;
        SummaryItemSetup item = ParseSummaryItemKey(row.Tag());
        if (display != loaded.display) item.setDisplay(display);
        item.setDisplayIndex(i);
        item.Save();
    }
}

void frmSummaryItemSetup::HeaderClick(const Header& header) {
    RunCommand([&] {
        // The direction is shared by both columns and flips only after Sort returns, so a sort
        // that throws leaves it for the next click.
        grdSummaryItemsSetup->grid()->Sort(header, sortOrder_, lxSortText);
        sortOrder_ = sortOrder_ == lxAscending ? lxDescending : lxAscending;
    });
}

void ShowSummaryItemSetup(QWidget* owner) {
    frmSummaryItemSetup window(owner);
    window.exec();
}
