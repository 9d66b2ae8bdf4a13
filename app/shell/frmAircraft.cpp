/*
 * Edits the aircraft table in a four-column grid and writes it back when the window closes.
 * FillAircraftRows loads the rows and keeps each aircraft as read in read_, by row id; a row's tag
 * holds the stored registration, and an empty tag marks a new row. Edits and added rows stay in
 * the grid until closeEvent asks QueryUnload, which checks the rows and then saves them, while a
 * confirmed delete of a stored aircraft goes to the table at once. In quick entry only the added
 * row stays enabled, and the NewAircraft signal hands its aircraft to QuickEntryAircraft.
 */
#include "frmAircraft.h"

#include "AircraftListRules.h"
#include "CommandGuard.h"
#include "Constants.h"
#include "ControlNames.h"
#include "EnumMatrix.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "Prompts.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QFont>
#include <QMenu>
#include <QPushButton>
#include <vector>

namespace {
constexpr int16_t kColumnWidth = 85;
const QString kTitle = QStringLiteral("Aircraft");

// The choices are the list's descriptions, and SaveAircraftRows turns the chosen one back into its
// value with EnumValue, so filling and saving must use the same list.
void FillListCell(Cell cell, const EnumMatrix& list, const QString& text) {
    cell.setEditType(lxListBox);
    for (int16_t i = 1; i <= list.Count(); ++i) cell.List().Add(list.Description(list.Item(i)));
    cell.setText(text);
}
}  // namespace

frmAircraft::frmAircraft(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAircraft"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    resize(5520 / kTwipsPerPixel, 5625 / kTwipsPerPixel);

    grdAircraft = new LattixWidget(this);
    grdAircraft->setObjectName(QStringLiteral("grdAircraft"));
    grdAircraft->setGeometry(TwipsRect(120, 120, 5280, 4800));
    cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
    cmdAdd->setGeometry(TwipsRect(120, 5100, 1095, 375));
    cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
    cmdDelete->setGeometry(TwipsRect(1320, 5100, 1095, 375));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(TwipsRect(3105, 5100, 1095, 375));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // while the user works in the grid. It is turned off for all four.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(TwipsRect(4305, 5100, 1095, 375));
    cmdCancel->setAutoDefault(false);
    cmdAdd->setAutoDefault(false);
    cmdDelete->setAutoDefault(false);

    mnuPopup = new QMenu(this);
    mnuAddAircraft = mnuPopup->addAction(QStringLiteral("Add Aircraft"));
    mnuDeleteAircraft = mnuPopup->addAction(QStringLiteral("Delete Aircraft"));

    NameControls({{grdAircraft, "grdAircraft"},
                  {cmdAdd, "cmdAdd"},
                  {cmdDelete, "cmdDelete"},
                  {cmdOK, "cmdOK"},
                  {cmdCancel, "cmdCancel"},
                  {mnuPopup, "mnuPopup"},
                  {mnuAddAircraft, "mnuAddAircraft"},
                  {mnuDeleteAircraft, "mnuDeleteAircraft"}});
    LoadGridDesign(*grdAircraft, GridDesign{tahoma, lxHighlightRow});
    Lattix& grid = *grdAircraft->grid();
    grid.setEventSink(this);
    RejectOnEscape(*grdAircraft, *this);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { RunCommand([this] { AddAircraftRow(); }); });
    connect(mnuAddAircraft, &QAction::triggered, this, [this] { RunCommand([this] { AddAircraftRow(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { RunCommand([this] { DeleteSelectedAircraft(); }); });
    connect(mnuDeleteAircraft, &QAction::triggered, this, [this] { RunCommand([this] { DeleteSelectedAircraft(); }); });
    // OK only closes the window: checking and saving happen in closeEvent, so the title bar's
    // close button saves just as OK does. Cancel goes through reject(), which marks the close as
    // cancelled first.
    connect(cmdOK, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // The order of the headers must agree with the column constants by which the cells are filled
    // and read back.
    grid.Headers().Add(0, QString(), QStringLiteral("Type"), kColumnWidth);
    grid.Headers().Add(0, QString(), QStringLiteral("Registration"), kColumnWidth);
    // The list columns as wide as their longest choice ("Turbine Engine"), where the grid has room.
    auto listWidth = [&tahoma](const EnumMatrix& list) {
        QStringList choices;
        for (int16_t i = 1; i <= list.Count(); ++i) choices << list.Description(list.Item(i));
        return ColumnWidthForTexts(tahoma, choices, kColumnWidth);
    };
    grid.Headers().Add(0, QString(), QStringLiteral("Engine Type"), listWidth(EngineTypeList()));
    grid.Headers().Add(0, QString(), QStringLiteral("Engines"), listWidth(EngineConfigurationList()));

    anchor_ = new ControlAnchor;
    anchor_->setParent(this);
    anchor_->Initialize(this);
    anchor_->AddControl(grdAircraft, 15);
    anchor_->AddControl(cmdAdd, 8);
    anchor_->AddControl(cmdDelete, 8);
    anchor_->AddControl(cmdOK, 12);
    anchor_->AddControl(cmdCancel, 12);
    restore_ = new FormRestore;
    restore_->setParent(this);
    restore_->Initialize(this, QStringLiteral("Orv"), true);
    headersRestore_ = std::make_unique<HeadersRestore>();
    headersRestore_->Initialize(grdAircraft, QStringLiteral("Orv"));

    FillAircraftRows();
    // An empty table has no row 1 to select, hence the test.
    if (grid.Rows().Count() > 0) grid.setSelectedCell(grid.Rows().Item(VariantValue(int16_t(1))).Cell(kTypeColumn));
}

// The grid is a child widget, which the base class deletes after this class's own part is gone.
// The sink is cleared here so that the grid cannot call a window already half destroyed.
frmAircraft::~frmAircraft() {
    if (grdAircraft) grdAircraft->grid()->setEventSink(nullptr);
}

// Rows are appended, so a caller that refills the grid must clear it first, as
// DeleteSelectedAircraft does. read_ is emptied here because its entries belong to the rows of the
// previous filling.
void frmAircraft::FillAircraftRows() {
    Lattix& grid = *grdAircraft->grid();
    const std::shared_ptr<AircraftSet> aircraft = OrvDatabase().Aircraft();
    const int16_t count = aircraft->Count();
    read_.clear();
    for (int16_t i = 1; i <= count; ++i) {
        Aircraft item = aircraft->Item(OrvVariant::fromInteger(i));
        Row row = grid.Rows().Add(0);
        row.setTag(item.Registration());
        // The key is the row's id and not its index, because removing a row shifts the index of
        // the rows below it. Saving and deleting both start from this aircraft.
        read_.insert(row.RowIdOf(), item);
        FillAircraftRow(row, item);
    }
}

void frmAircraft::FillAircraftRow(Row& row, Aircraft aircraft) {
    const ::Constants constants;
    Cell type = row.Cell(kTypeColumn);
    type.setEditType(lxEdit);
    type.setMaxLength(constants.AircraftTypeLength());
    type.setText(aircraft.TheType());
    Cell registration = row.Cell(kRegistrationColumn);
    registration.setEditType(lxEdit);
    registration.setMaxLength(constants.AircraftRegistrationLength());
    registration.setText(aircraft.Registration());
    // An engine type the list does not know shows as turbine, which the next save stores.
    const EnumMatrix& engineTypes = EngineTypeList();
    if (!engineTypes.Exists(QVariant(aircraft.EngineType()))) aircraft.setEngineType(orvTurbineEngine);
    FillListCell(row.Cell(kEngineTypeColumn), engineTypes,
                 engineTypes.Description(static_cast<int16_t>(aircraft.EngineType())));
    const EnumMatrix& engines = EngineConfigurationList();
    FillListCell(row.Cell(kEnginesColumn), engines, engines.Description(static_cast<int16_t>(aircraft.Engines())));
}

// Adds a row in the usual way, then disables the ones before it. With 5 stored aircraft the count
// is 6: rows 1 to 5 are disabled and row 6 takes the registration. The selection ends on the type,
// which is still to be entered.
void frmAircraft::AddNewAircraft(const QString& strRegistration) {
    quickEntry_ = true;
    cmdAdd->hide();
    cmdDelete->hide();
    AddAircraftRow();
    Lattix& grid = *grdAircraft->grid();
    const int16_t count = grid.Rows().Count();
    for (int16_t i = 1; i < count; ++i) grid.Rows().Item(VariantValue(i)).setEnabled(false);
    Row last = grid.Rows().Item(VariantValue(count));
    last.Cell(kRegistrationColumn).setText(strRegistration);
    grid.setSelectedCell(last.Cell(kTypeColumn));
}

// The aircraft from Add only gives the row its starting values. The row gets no tag and no entry
// in read_, which is how deleting and saving recognise it as new.
void frmAircraft::AddAircraftRow() {
    Lattix& grid = *grdAircraft->grid();
    Row row = grid.Rows().Add(0);
    FillAircraftRow(row, OrvDatabase().Aircraft()->Add());
    grid.setSelectedCell(row.Cell(kTypeColumn));
    grdAircraft->setFocus();
}

void frmAircraft::DeleteSelectedAircraft() {
    Lattix& grid = *grdAircraft->grid();
    const std::optional<Row> row = grid.SelectedRow();
    if (!row) {
        ShowMessage(QStringLiteral("Please select an aircraft to delete"), mbInformation, kTitle);
        return;
    }
    const QString tag = row->Tag();
    // A row without a tag exists in the grid only, so it is removed without a question and the
    // table is left alone.
    if (tag.isEmpty()) {
        grid.Rows().Remove(VariantValue(row->Index()));
        return;
    }
    const std::shared_ptr<AircraftSet> aircraft = OrvDatabase().Aircraft();
    const Aircraft stored = read_.value(row->RowIdOf());
    // The messages name the registration as it now stands in the cell, which may be an unsaved
    // edit; the aircraft tested and deleted is the one read for this row.
    const QString registration = row->Cell(kRegistrationColumn).Text();
    if (!stored.IsDeletable()) {
        // IsDeletable gives no reason, so the count chooses the message: with a single aircraft in
        // the table it is the rule that one must remain, otherwise a reference in the logbook.
        if (aircraft->Count() == 1)
            ShowMessage(QStringLiteral("There must be at least 1 aircraft available in the aircraft list"), mbCritical,
                        kTitle);
        else
            ShowMessage(QStringLiteral("The selected aircraft '") + registration +
                            QStringLiteral("' can not be deleted because it has been referenced in the logbook."),
                        mbCritical, kTitle);
        grdAircraft->setFocus();
        return;
    }
    // The second button, No, is the default, so a hasty Enter does not delete.
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the aircraft '") + registration + u'\'',
                    mbYesNo | mbQuestion | mbDefaultButton2, kTitle) != answerYes)
        return;
    // This takes effect now and not on closing, so Cancel does not bring the aircraft back.
    aircraft->Delete(stored);
    // The table changed under the grid: unsaved edits and added rows are dropped.
    grid.Rows().Clear();
    FillAircraftRows();
}

void frmAircraft::ReportCheckFailure(const Row& row, int16_t column, const QString& text) {
    ShowMessage(text, mbInformation, kTitle);
    grdAircraft->grid()->setSelectedCell(row.Cell(column));
    grdAircraft->setFocus();
}

bool frmAircraft::CheckAircraftRows() {
    Lattix& grid = *grdAircraft->grid();
    const int16_t count = grid.Rows().Count();
    // rows and values are filled in step, so the index in a failure, which counts from 0, finds
    // the grid row to select: grid row 3 is at index 2.
    std::vector<Row> rows;
    std::vector<AircraftListRow> values;
    rows.reserve(static_cast<size_t>(count));
    values.reserve(static_cast<size_t>(count));
    for (int16_t i = 1; i <= count; ++i) {
        Row row = grid.Rows().Item(VariantValue(i));
        // The last field tells a stored row (true) from a new one (false).
        values.push_back({row.Cell(kTypeColumn).Text(), row.Cell(kRegistrationColumn).Text(),
                          row.Cell(kEngineTypeColumn).Text(), row.Cell(kEnginesColumn).Text(), !row.Tag().isEmpty()});
        rows.push_back(row);
    }
    const std::shared_ptr<AircraftSet> aircraft = OrvDatabase().Aircraft();
    const std::optional<AircraftRowFailure> failure = FirstAircraftRowFailure(
        values, [&aircraft](const QString& registration) { return aircraft->Exists(registration); });
    if (!failure) return true;
    ReportCheckFailure(rows[failure->Row], failure->Column, failure->Message);
    return false;
}

// Expects rows that CheckAircraftRows has passed. Returns the aircraft of the last row, which in
// quick entry is the one just added, or a default Aircraft when the grid is empty.
Aircraft frmAircraft::SaveAircraftRows() {
    Lattix& grid = *grdAircraft->grid();
    const std::shared_ptr<AircraftSet> table = OrvDatabase().Aircraft();
    const int16_t count = grid.Rows().Count();
    const EnumMatrix& engineTypes = EngineTypeList();
    const EnumMatrix& engines = EngineConfigurationList();
    // A stored row starts from its aircraft as read, so a row the user left alone
    // writes nothing and another program's change to it stays.
    std::vector<Aircraft> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int16_t i = 1; i <= count; ++i) {
        const Row row = grid.Rows().Item(VariantValue(i));
        Aircraft aircraft = row.Tag().isEmpty() ? table->Add() : read_.value(row.RowIdOf());
        // Spaces around the type and the registration are dropped here; the cells themselves keep
        // them.
        aircraft.setTheType(row.Cell(kTypeColumn).Text().trimmed());
        aircraft.setRegistration(row.Cell(kRegistrationColumn).Text().trimmed());
        aircraft.setEngineType(engineTypes.EnumValue(row.Cell(kEngineTypeColumn).Text()));
        aircraft.setEngines(engines.EnumValue(row.Cell(kEnginesColumn).Text()));
        rows.push_back(aircraft);
    }
    table->SaveAll(rows);
    if (rows.empty()) return Aircraft();
    // A new aircraft is appended last, and only the table's copy knows its id and the
    // registration as stored (cut to its field, in the file's character set).
    Aircraft last = rows.back();
    // An id of 0 marks an aircraft that was new when it was saved, so the table's last entry is
    // fetched in place of the local copy.
    if (last.AircraftID() == 0) last = table->Item(OrvVariant::fromInteger(table->Count()));
    return last;
}

// Returns whether the window may close. A cancelled close skips the check and the save, and in
// quick entry it reports that there is no aircraft.
bool frmAircraft::QueryUnload() {
    if (cancelled_) {
        if (quickEntry_) emit NewAircraft(std::nullopt);
        return true;
    }
    std::optional<Aircraft> saved;
    {
        const WaitCursor hourglass;  // for as long as the close step works
        RunCommand([this, &saved] {
            // Comes before the check and the save, so that text still being typed in a cell is in
            // the row when they read it.
            grdAircraft->grid()->EndEdit();
            if (CheckAircraftRows()) saved = SaveAircraftRows();
        });
    }
    // saved is set only when the check passed and the save ran to its end. Otherwise the window
    // stays open with the user's edits still in the grid.
    if (!saved) return false;
    if (quickEntry_) emit NewAircraft(saved);
    return true;
}

// closing_ is set before done() is called, so a further close event returns at once and the rows
// are not checked and saved a second time. A refused close leaves closing_ unset, and the user can
// try again.
void frmAircraft::closeEvent(QCloseEvent* event) {
    if (closing_) return;
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
    done(cancelled_ ? Rejected : Accepted);
}

// Replaces the dialog's own way out, so that a cancel also passes through closeEvent and quick
// entry gets its answer. cancelled_ needs no reset, because QueryUnload does not refuse a
// cancelled close.
void frmAircraft::reject() {
    cancelled_ = true;
    close();
}

void frmAircraft::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grdAircraft->setFocus();
}

// Moves the selection one cell to the right after an edit: of four columns, finishing the second
// selects the third, and finishing the fourth leaves the selection where it is.
void frmAircraft::AfterEdit(const Cell& cell, QString& /*NewString*/, bool& /*Cancel*/) {
    RunCommand([&] {
        const int16_t column = cell.ColumnOf();
        if (column < GridColumnCount(*grdAircraft->grid()))
            grdAircraft->grid()->setSelectedCell(cell.ParentRow().Cell(static_cast<int16_t>(column + 1)));
    });
}

void frmAircraft::MouseUp(int16_t& Button, int16_t& /*Shift*/, float& x, float& y) {
    if (Button != 2) return;
    RunCommand([&] { ShowGridPopup(static_cast<int32_t>(x), static_cast<int32_t>(y)); });
}

void frmAircraft::HeaderResizeFinished(const Header& header) {
    RunCommand([&] { headersRestore_->HeaderResizeFinished(header); });
}

void frmAircraft::ShowGridPopup(int32_t x, int32_t y) {
    // In quick entry a delete would refill the grid and a second row would be handed back.
    if (quickEntry_) return;
    // The place clicked only decides whether the entry is enabled; DeleteSelectedAircraft works on
    // the selected row.
    mnuDeleteAircraft->setEnabled(grdAircraft->grid()->HitTest(x, y).has_value());
    mnuPopup->popup(grdAircraft->mapToGlobal(QPoint(x, y)));
}

void ShowAircraftList(QWidget* owner) {
    frmAircraft window(owner);
    window.exec();
}

// The result is empty after a cancel. NewAircraft is emitted while the window closes, before
// exec() returns, so result is filled by then. It is declared before the window and so outlives
// the connection that writes to it.
std::optional<Aircraft> QuickEntryAircraft(QWidget* owner, const QString& strRegistration) {
    std::optional<Aircraft> result;
    frmAircraft window(owner);
    QObject::connect(&window, &frmAircraft::NewAircraft, &window,
                     [&result](const std::optional<Aircraft>& aircraft) { result = aircraft; });
    window.AddNewAircraft(strRegistration);
    window.exec();
    return result;
}
