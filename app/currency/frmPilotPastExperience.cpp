/*
 * Edits the hours a pilot brings forward, as one overall row or as one row per aircraft type above
 * a Totals row. Load reads the pilot and fills the grid, which then serves as the working copy:
 * the cells hold what is shown, while filled_ and readTypes_ remember, by row id, what was read.
 * Edits come back through the grid's events, which tidy the text, mark the change and refresh the
 * totals. OK, Cancel and the close box meet in closeEvent, which saves first unless cancelled_ is
 * set. Load must run before anything else, because the other steps read pilot_.
 */
#include "frmPilotPastExperience.h"

#include "DateEditFit.h"

#include "CommandGuard.h"
#include "Constants.h"
#include "DateSerial.h"
#include "FlightHoursSummary.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "PastExperienceRules.h"
#include "PilotAircraftType.h"
#include "PilotConfig.h"
#include "PilotSettings.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "ToolWindows.h"
#include "TypableDateEdit.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// Grid columns and rows count from 1, while the hours arrays count from 0. Hours value i therefore
// sits in column kFirstHoursColumn + i: value 0 in column 2, value 3 in column 5.
constexpr int16_t kTypeColumn = 1;
constexpr int16_t kFirstHoursColumn = 2;
constexpr int16_t kLastColumn = kFirstHoursColumn + kHoursColumnCount - 1;  // "Ground"
const QString kTitle = QStringLiteral("Past Experience");
const QString kBroughtForward = QStringLiteral("(Brought Fwd)");
// Stands in the label's design text until dtpReferenceDate_Change puts the formatted date in its
// place.
const QString kDateToken = QStringLiteral("_reference_date");

// The two Command Day columns hold up to 9999.9 and 99999.9 hours.
int16_t HoursCellLength(int16_t column) { return column == 9 || column == 17 ? 7 : 6; }

void ShowInformation(const QString& text) { ShowMessage(text, mbInformation, kTitle); }

}  // namespace

// Builds and wires the controls only. The grid has no columns or rows from here and pilot_ is
// still empty, so Load has to follow before the window is used.
frmPilotPastExperience::frmPilotPastExperience(ProgramState& program, QWidget* owner)
    : QDialog(owner), program_(program) {
    setObjectName(QStringLiteral("frmPilotPastExperience"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setFont(ToolWindowFont());
    resize(9075 / kTwipsPerPixel, 7035 / kTwipsPerPixel);

    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setGeometry(TwipsRect(120, 120, 8835, 6255));
    auto* pastPage = new QWidget;
    auto* importPage = new QWidget;
    tabMain->addTab(pastPage, QStringLiteral("Past Experience"));
    tabMain->addTab(importPage, QStringLiteral("Previous Version Import Details"));

    auto* lblReferenceDate = new QLabel(QStringLiteral("Reference Date:"), pastPage);
    lblReferenceDate->setObjectName(QStringLiteral("lblReferenceDate"));
    lblReferenceDate->setGeometry(TwipsRect(240, 180, 1335, 255));
    dtpReferenceDate = new TypableDateEdit(pastPage);
    dtpReferenceDate->setObjectName(QStringLiteral("dtpReferenceDate"));
    dtpReferenceDate->setCalendarPopup(true);
    ShowTypableDates(dtpReferenceDate);
    dtpReferenceDate->setGeometry(TwipsRect(1680, 120, 1695, 315));
    FitDateEditToFormat(dtpReferenceDate);
    lblStartingHours =
        new QLabel(QStringLiteral("Starting Hours: (The hours completed at the end of _reference_date)"), pastPage);
    lblStartingHours->setObjectName(QStringLiteral("lblStartingHours"));
    lblStartingHours->setGeometry(TwipsRect(240, 600, 8295, 255));
    optTotalHours = new QRadioButton(QStringLiteral("Total Hours - Brought Forward"), pastPage);
    optTotalHours->setObjectName(QStringLiteral("optTotalHours"));
    optTotalHours->setGeometry(TwipsRect(240, 960, 3735, 255));
    optAircraftTypeTotalHours =
        new QRadioButton(QStringLiteral("Aircraft Type Total Hours - Brought Forward"), pastPage);
    optAircraftTypeTotalHours->setObjectName(QStringLiteral("optAircraftTypeTotalHours"));
    optAircraftTypeTotalHours->setGeometry(TwipsRect(4080, 960, 4455, 255));

    grdStartingHours = new LattixWidget(pastPage);
    grdStartingHours->setObjectName(QStringLiteral("grdStartingHours"));
    grdStartingHours->setGeometry(TwipsRect(240, 1320, 8295, 3975));
    LoadGridDesign(*grdStartingHours, GridDesign{ToolWindowFont(QStringLiteral("MS Sans Serif")), lxHighlightRow});
    // From here the grid reports to BeforeEdit, AfterEdit and MouseUp of this window; the
    // destructor takes the link away again.
    grdStartingHours->grid()->setEventSink(this);
    RejectOnEscape(*grdStartingHours, *this);

    cmdAddAircraftType = new QPushButton(QStringLiteral("Add"), pastPage);
    cmdAddAircraftType->setObjectName(QStringLiteral("cmdAddAircraftType"));
    cmdAddAircraftType->setGeometry(TwipsRect(240, 5400, 1095, 375));
    cmdDeleteAircraftType = new QPushButton(QStringLiteral("Delete"), pastPage);
    cmdDeleteAircraftType->setObjectName(QStringLiteral("cmdDeleteAircraftType"));
    cmdDeleteAircraftType->setGeometry(TwipsRect(1440, 5400, 1095, 375));

    auto* lblImportDetailsDescription = new QLabel(
        QStringLiteral(
            "Below are the details imported from the non logbook version of ORV. Use the information below or "
            "your logbook records to fill out the starting hours in the 'Past Experience' tab. This "
            "information is used to generate the Summary of Experience report."),
        importPage);
    lblImportDetailsDescription->setObjectName(QStringLiteral("lblImportDetailsDescription"));
    lblImportDetailsDescription->setWordWrap(true);
    lblImportDetailsDescription->setGeometry(TwipsRect(240, 180, 8295, 735));
    txtImportDetails = new QPlainTextEdit(importPage);
    txtImportDetails->setObjectName(QStringLiteral("txtImportDetails"));
    txtImportDetails->setReadOnly(true);
    txtImportDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtImportDetails->setGeometry(TwipsRect(240, 1020, 8295, 4755));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(6660, 6525, 1095, 375));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(7860, 6525, 1095, 375));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them. Switched off, Enter in the date box or the grid cannot close the window or add
    // a row by accident.
    for (QPushButton* button : {cmdAddAircraftType, cmdDeleteAircraftType, cmdOK, cmdCancel})
        button->setAutoDefault(false);

    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuAddAircraftType = mnuPopup->addAction(QStringLiteral("Add Aircraft Type"));
    mnuAddAircraftType->setObjectName(QStringLiteral("mnuAddAircraftType"));
    mnuDeleteAircraftType = mnuPopup->addAction(QStringLiteral("Delete Aircraft Type"));
    mnuDeleteAircraftType->setObjectName(QStringLiteral("mnuDeleteAircraftType"));

    anchor_ = new ControlAnchor;
    anchor_->setParent(this);
    anchor_->Initialize(this);
    anchor_->AddControl(tabMain, 15);
    anchor_->AddControl(grdStartingHours, 15);
    anchor_->AddControl(txtImportDetails, 15);
    anchor_->AddControl(lblStartingHours, 5);
    anchor_->AddControl(lblImportDetailsDescription, 5);
    anchor_->AddControl(cmdAddAircraftType, 8);
    anchor_->AddControl(cmdDeleteAircraftType, 8);
    anchor_->AddControl(cmdOK, 12);
    anchor_->AddControl(cmdCancel, 12);

    // OK does no saving of its own: closeEvent does it, so the title bar's close box takes exactly
    // the same path.
    connect(cmdOK, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // clicked comes from the user's click and not from setChecked, so Load can set the stored mode
    // without building the grid a second time.
    connect(optTotalHours, &QRadioButton::clicked, this,
            [this] { RunCommand([this] { ChooseMode(dbPastExperienceTotalsBroughtForward); }); });
    connect(optAircraftTypeTotalHours, &QRadioButton::clicked, this,
            [this] { RunCommand([this] { ChooseMode(dbPastExperienceAircraftTypeTotalsBroughtForward); }); });
    connect(cmdAddAircraftType, &QPushButton::clicked, this, [this] { RunCommand([this] { AddAircraftTypeRow(); }); });
    connect(mnuAddAircraftType, &QAction::triggered, this, [this] { RunCommand([this] { AddAircraftTypeRow(); }); });
    connect(cmdDeleteAircraftType, &QPushButton::clicked, this,
            [this] { RunCommand([this] { DeleteAircraftTypeRow(); }); });
    connect(mnuDeleteAircraftType, &QAction::triggered, this,
            [this] { RunCommand([this] { DeleteAircraftTypeRow(); }); });
    // dateChanged also fires when code sets the date. The filling_ test keeps Load's own setDate
    // from counting as a user's change, while the label follows the date in both cases.
    connect(dtpReferenceDate, &QDateEdit::dateChanged, this, [this] {
        if (!filling_) dateChanged_ = true;
        dtpReferenceDate_Change();
    });
}

// The LattixEvents base is destroyed before the QDialog base, and it is the latter that deletes
// the child widgets. The grid therefore outlives its event sink for a moment and must be detached
// first.
frmPilotPastExperience::~frmPilotPastExperience() {
    if (grdStartingHours) grdStartingHours->grid()->setEventSink(nullptr);
}

// Keeps the pilot first, since BuildPastExperienceGrid reads pilot_, and holds filling_ true until
// the end so that filling the controls marks nothing as changed.
void frmPilotPastExperience::Load(const Pilot& objPilot, double dtWorkDate) {
    pilot_ = objPilot;
    filling_ = true;
    restore_ = new FormRestore;
    restore_->setParent(this);
    restore_->Initialize(this, QStringLiteral("Orv"), true, objPilot.Name(), true);
    setWindowTitle(QStringLiteral("Past Experience - ") + objPilot.Name());

    const PilotSettings settings = objPilot.Settings();
    const int32_t mode = settings.PastExperienceHoursTotalling();
    // The stored value is kept as read, for SaveStartingHours to compare with the chosen button.
    // Whatever is not the totals mode is shown as aircraft type mode.
    loadedMode_ = mode;
    (mode == dbPastExperienceTotalsBroughtForward ? optTotalHours : optAircraftTypeTotalHours)->setChecked(true);
    EnableAircraftTypeCommands(mode);
    BuildPastExperienceGrid(mode);

    // A pilot without a reference date sees the working date, which is stored only if the user saves a change.
    const double stored = settings.PastExperienceReferenceDate();
    // Zero means that no date is stored. SaveStartingHours tests this again to decide whether the
    // shown date goes along with another change.
    storedReferenceDate_ = stored;
    dtpReferenceDate->setDate(DateFromSerial(stored != 0 ? stored : dtWorkDate));
    // setDate sends no signal when the picker already holds that date, so the label is written by
    // a direct call too.
    dtpReferenceDate_Change();
    txtImportDetails->setPlainText(FlightHoursSummaryText(program_.CurrentPilotName, dtWorkDate));
    filling_ = false;
}

void frmPilotPastExperience::dtpReferenceDate_Change() {
    // The first call keeps the design text with its token. Later calls must start from that copy,
    // because the label itself has lost the token by then and a second replace would find nothing.
    if (startingHoursTemplate_.isEmpty()) startingHoursTemplate_ = lblStartingHours->text();
    QString caption = startingHoursTemplate_;
    caption.replace(kDateToken, FormatDate(SerialFromDate(dtpReferenceDate->date()), QStringLiteral("medium date")));
    lblStartingHours->setText(caption);
}

// Reading one button is enough: radio buttons under the same parent exclude each other, and Load
// checks one of them.
int32_t frmPilotPastExperience::SelectedMode() const {
    return optTotalHours->isChecked() ? dbPastExperienceTotalsBroughtForward
                                      : dbPastExperienceAircraftTypeTotalsBroughtForward;
}

// Shows the stored figures of the other mode. The choice itself is written only on saving, when it
// is compared with loadedMode_.
void frmPilotPastExperience::ChooseMode(int32_t mode) {
    EnableAircraftTypeCommands(mode);
    BuildPastExperienceGrid(mode);
}

// Adding and deleting need rows that stand for types, which the single brought-forward row does
// not. The right-button menu is held back separately, in ShowGridPopup.
void frmPilotPastExperience::EnableAircraftTypeCommands(int32_t mode) {
    const bool typeMode = mode != dbPastExperienceTotalsBroughtForward;
    cmdAddAircraftType->setEnabled(typeMode);
    cmdDeleteAircraftType->setEnabled(typeMode);
}

// Fills the grid for one mode from the pilot's records. Totals mode gives a single row and no
// Totals row; type mode gives one row per type, sorted by name, with Totals last. With no types,
// Totals is the only row, and other methods rely on it being the last.
void frmPilotPastExperience::BuildPastExperienceGrid(int32_t mode) {
    Lattix& grid = *grdStartingHours->grid();
    grid.Headers().Clear();
    // Both maps are keyed by the row ids of the previous fill, so they have to start empty with
    // the new rows.
    filled_.clear();
    readTypes_.clear();
    // The grid is rebuilt from the stored figures: edits made before are gone.
    rowsChanged_ = false;
    Headers headers = grid.Headers();
    headers.Add(0, QString(), QStringLiteral("Aircraft Type"), 100, lxAlignCenter);
    AddHoursColumnHeaders(headers, pilot_->Settings());

    const std::shared_ptr<PilotAircraftTypeSet> types = pilot_->AircraftTypes();
    if (mode == dbPastExperienceTotalsBroughtForward) {
        AddStartingHoursRow(kBroughtForward, types->BroughtForward(), false, false, false);
        return;
    }
    const int16_t count = types->Count();
    // Items count from 1. The record is filed under the row's id and not its index, because the
    // sort below changes the indexes.
    for (int16_t i = 1; i <= count; ++i) {
        const PilotAircraftType type = types->Item(OrvVariant::fromInteger(i));
        readTypes_.insert(AddStartingHoursRow(type.TheType(), type.PastExperience(), false, true, false), type);
    }
    // Sorting comes before the Totals row is added; afterwards it would sort "Totals:" in among
    // the type names.
    grid.Sort(grid.Headers().Item(VariantValue(kTypeColumn)), lxAscending, lxSortText);
    Row totals = grid.Rows().Add();
    Cell first = totals.Cell(kTypeColumn);
    first.setText(QStringLiteral("Totals:"));
    first.setBold(true);
    first.setBackColor(kTotalsBackColour);
    UpdateStartingHoursTotals();
}

// Adds a row and notes in filled_ what each hours cell was filled from, which RowHours needs
// later. With aboveTotals the row takes the index of the Totals row and pushes it down: with three
// types and Totals at 4, the new row becomes 4 and Totals 5.
int32_t frmPilotPastExperience::AddStartingHoursRow(const QString& text, const PilotFlightHours& hours,
                                                    bool aboveTotals, bool typeEditable, bool newRow) {
    Lattix& grid = *grdStartingHours->grid();
    grid.setReDraw(false);
    Row row = grid.Rows().Add(aboveTotals ? grid.Rows().Count() : int16_t(0));
    // The tag tells stored rows from new ones: empty means no record exists yet. BeforeEdit,
    // DeleteAircraftTypeRow and WriteStartingHours all decide by it, so it must not follow later
    // edits of the name.
    row.setTag(newRow ? QString() : text);
    Cell first = row.Cell(kTypeColumn);
    if (typeEditable) {
        first.setEditType(lxEdit);
        first.setMaxLength(::Constants().AircraftTypeLength());
    }
    first.setText(text);
    const HoursInColumns values = HoursInColumnOrder(hours);
    FilledRow& kept = filled_[row.RowIdOf()];
    for (int i = 0; i < kHoursColumnCount; ++i) {
        const int16_t column = static_cast<int16_t>(kFirstHoursColumn + i);
        // Value and text are kept together: a cell whose text is unchanged can then give back the
        // exact value, not one read again from its displayed form.
        kept[static_cast<size_t>(i)] =
            FilledHours{values[static_cast<size_t>(i)], HoursText(values[static_cast<size_t>(i)])};
        Cell cell = row.Cell(column);
        cell.setText(kept[static_cast<size_t>(i)].Text);
        cell.setEditType(lxEdit);
        cell.setAlignment(lxAlignRight);
        // A stored value too long for the cell still opens whole in its editor.
        cell.setMaxLength(static_cast<int16_t>(
            std::max<qsizetype>(HoursCellLength(column), kept[static_cast<size_t>(i)].Text.size())));
    }
    grid.setReDraw(true);
    grid.Refresh();
    return row.RowIdOf();
}

// Reads one row, counted from 1, back into an hours array. Each cell's text is weighed against
// what it was filled with, so the row's entry in filled_ must live as long as the row does.
HoursInColumns frmPilotPastExperience::RowHours(int16_t index) const {
    Lattix& grid = *grdStartingHours->grid();
    const Row row = grid.Rows().Item(VariantValue(index));
    const FilledRow kept = filled_.value(row.RowIdOf());
    HoursInColumns values{};
    for (int i = 0; i < kHoursColumnCount; ++i)
        values[static_cast<size_t>(i)] =
            HoursToSave(row.Cell(static_cast<int16_t>(kFirstHoursColumn + i)).Text(), kept[static_cast<size_t>(i)]);
    return values;
}

PilotFlightHours frmPilotPastExperience::RowFlightHours(int16_t row) const {
    return HoursFromColumnOrder(RowHours(row));
}

// Sums rows 1 to count - 1 and writes the result into row count: with four rows, 1 to 3 are added
// up into 4. Call it in type mode only. In totals mode the single row would pass for the Totals
// row and be overwritten with the sum of no rows.
void frmPilotPastExperience::UpdateStartingHoursTotals() {
    Lattix& grid = *grdStartingHours->grid();
    const int16_t count = grid.Rows().Count();
    if (count == 0) return;
    std::vector<HoursInColumns> rows;
    for (int16_t r = 1; r < count; ++r) rows.push_back(RowHours(r));
    const HoursInColumns sums = SumHoursColumns(rows);
    Row totals = grid.Rows().Item(VariantValue(count));
    for (int i = 0; i < kHoursColumnCount; ++i) {
        Cell cell = totals.Cell(static_cast<int16_t>(kFirstHoursColumn + i));
        cell.setBold(true);
        cell.setAlignment(lxAlignRight);
        // The engine bounds are positions in the hours array, counted from 0, so they are compared
        // with i and not with the grid column.
        if (i >= kFirstEngineValue && i <= kLastEngineValue) cell.setBackColor(kTotalsBackColour);
        cell.setText(HoursText(sums[static_cast<size_t>(i)]));
    }
}

// The record asked for here only supplies the starting hours of the row. Saving asks the set for
// another one, since the row's empty tag marks it as new.
void frmPilotPastExperience::AddAircraftTypeRow() {
    AddStartingHoursRow(QString(), pilot_->AircraftTypes()->Add().PastExperience(), true, true, true);
    rowsChanged_ = true;
    UpdateStartingHoursTotals();
    Lattix& grid = *grdStartingHours->grid();
    // Totals is at Count(), so the row just added above it is at Count() - 1. Its name cell is
    // selected, ready for typing.
    SelectGridCell(grid, static_cast<int16_t>(grid.Rows().Count() - 1), kTypeColumn);
    grdStartingHours->setFocus();
}

// Deletes a stored type from the pilot's set at once, without waiting for OK, which is why it asks
// first. A row added in this window has an empty tag and only leaves the grid.
void frmPilotPastExperience::DeleteAircraftTypeRow() {
    Lattix& grid = *grdStartingHours->grid();
    const std::optional<Row> row = grid.SelectedRow();
    if (!row) {
        ShowInformation(QStringLiteral("Please select an aircraft type to delete"));
        return;
    }
    if (row->Index() == grid.Rows().Count()) return;  // the totals row
    const QString type = row->Cell(kTypeColumn).Text();
    if (ShowMessage(QStringLiteral("Are you sure you want to delete '") + type + u'\'', mbYesNo | mbQuestion, kTitle) !=
        answerYes)
        return;
    if (!row->Tag().isEmpty()) pilot_->AircraftTypes()->Delete(readTypes_.value(row->RowIdOf()));
    // The map entries go before the row does, while its id can still be read. The totals come
    // last, so that they no longer count the row.
    filled_.remove(row->RowIdOf());
    readTypes_.remove(row->RowIdOf());
    grid.Rows().Remove(VariantValue(row->Index()));
    UpdateStartingHoursTotals();
}

void frmPilotPastExperience::ShowGridPopup(int32_t x, int32_t y) {
    if (SelectedMode() == dbPastExperienceTotalsBroughtForward) return;
    Lattix& grid = *grdStartingHours->grid();
    if (const std::optional<Cell> cell = grid.HitTest(x, y))
        mnuDeleteAircraftType->setEnabled(cell->ParentRow().Index() != grid.Rows().Count());
    mnuPopup->popup(grdStartingHours->mapToGlobal(QPoint(x, y)));
}

// A stored type's name is fixed; only a row added in this window, with its empty tag, can be
// named. Edits in the hours columns pass untouched.
void frmPilotPastExperience::BeforeEdit(const Cell& cell, bool& Cancel) {
    if (cell.ColumnOf() == kTypeColumn) Cancel = !cell.ParentRow().Tag().isEmpty();
}

// Checks typed hours and puts them in the standard form, moves the selection one cell to the
// right, marks the change and refreshes the totals. Invalid hours cancel the edit and return
// before any of that happens.
void frmPilotPastExperience::AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) {
    RunCommand([&] {
        if (cell.ColumnOf() >= kFirstHoursColumn) {
            const std::optional<float> hours = TypedHours(NewString);
            if (!hours) {
                ShowInformation(QStringLiteral("The hours entered are invalid, please try again."));
                Cancel = true;
                return;
            }
            NewString = HoursText(*hours);
        }
        Lattix& grid = *grdStartingHours->grid();
        // The last column has no cell to its right, so the selection stays there.
        if (cell.ColumnOf() < kLastColumn)
            grid.setSelectedCell(cell.ParentRow().Cell(static_cast<int16_t>(cell.ColumnOf() + 1)));
        // This must come before setText, which would make the two texts equal. NewString is
        // already in standard form, so typing the same hours in another way does not count as a
        // change.
        if (NewString != cell.Text()) rowsChanged_ = true;
        // The totals read the cells, so this cell takes its new text first.
        Cell edited = cell;
        edited.setText(NewString);
        if (SelectedMode() != dbPastExperienceTotalsBroughtForward) UpdateStartingHoursTotals();
    });
}

void frmPilotPastExperience::MouseUp(int16_t& Button, int16_t& /*Shift*/, float& x, float& y) {
    if (Button != 2) return;
    RunCommand([&] { ShowGridPopup(static_cast<int32_t>(x), static_cast<int32_t>(y)); });
}

// Returns true when the rows may be saved. Otherwise it shows the message, selects the name at
// fault and returns false, which keeps the window open.
bool frmPilotPastExperience::ValidateAircraftTypeRows() {
    Lattix& grid = *grdStartingHours->grid();
    const int16_t count = grid.Rows().Count();
    // In totals mode the one row is the last and has no name to check.
    if (SelectedMode() == dbPastExperienceTotalsBroughtForward) return true;
    QStringList names;
    // The list runs to the last row, so "Totals:" is its final entry.
    for (int16_t r = 1; r <= count; ++r) names << grid.Rows().Item(VariantValue(r)).Cell(kTypeColumn).Text();
    const std::optional<AircraftTypeNameFault> fault = CheckAircraftTypeNames(names);
    if (!fault) return true;
    ShowInformation(fault->message);
    // The fault's row counts from 0 and the grid's from 1: fault row 2 selects grid row 3.
    SelectGridCell(grid, static_cast<int16_t>(fault->row + 1), kTypeColumn);
    grdStartingHours->setFocus();
    return false;
}

// Returns true when the window may close, which includes having nothing to store. The date and
// mode are written before the hours, so a failure in the hours leaves the new settings in place.
bool frmPilotPastExperience::SaveStartingHours() {
    // The cell editor is closed first, because the checks and the saving below read the cells and
    // the change flags.
    grdStartingHours->grid()->EndEdit();
    if (!ValidateAircraftTypeRows()) return false;
    const int32_t mode = SelectedMode();
    const bool modeChanged = mode != loadedMode_;
    // The names are checked even when this finds nothing to save. A look at the other mode and
    // back leaves all three flags false, and nothing is written.
    if (!dateChanged_ && !modeChanged && !rowsChanged_) return true;
    // A pilot without a reference date takes the one shown with any change saved.
    const bool storeDate = dateChanged_ || storedReferenceDate_ == 0;
    try {
        if (storeDate || modeChanged) {
            // Settings read afresh take only what the user changed: their save writes
            // what differs from the pilot's as this program holds them.
            PilotSettings settings = pilot_->Settings();
            if (storeDate) settings.setPastExperienceReferenceDate(SerialFromDate(dtpReferenceDate->date()));
            if (modeChanged) settings.setPastExperienceHoursTotalling(mode);
            settings.Save();
        }
        WriteStartingHours(mode);
    } catch (...) {
        // The ".60C" may have been written before the failure: the program's copy follows it.
        ReloadOpenPilotConfig(program_);
        throw;
    }
    ReloadOpenPilotConfig(program_);
    return true;
}

// Totals mode merges the changed cells into the current brought-forward hours and saves them as
// one set. Type mode saves row by row, so a failure at the third row leaves the first two written.
void frmPilotPastExperience::WriteStartingHours(int32_t mode) {
    Lattix& grid = *grdStartingHours->grid();
    const std::shared_ptr<PilotAircraftTypeSet> types = pilot_->AircraftTypes();
    if (mode == dbPastExperienceTotalsBroughtForward) {
        // Only the cells the user changed go over the hours as the pilot's are now.
        const HoursInColumns shown = RowHours(1);
        const FilledRow filled = filled_.value(grid.Rows().Item(VariantValue(int16_t(1))).RowIdOf());
        HoursInColumns hours = HoursInColumnOrder(types->BroughtForward());
        bool changed = false;
        for (size_t i = 0; i < hours.size(); ++i) {
            // An untouched cell returns its filled value exactly, so comparing the bits finds just
            // the changed ones. If only the third cell was edited, hours[2] is replaced and the
            // others stay as the pilot's record has them now.
            if (std::bit_cast<uint32_t>(shown[i]) == std::bit_cast<uint32_t>(filled[i].Value)) continue;
            hours[i] = shown[i];
            changed = true;
        }
        // Reached without a change when, for example, only the mode was switched or a cell was
        // typed back to its first text.
        if (!changed) return;
        types->setBroughtForward(HoursFromColumnOrder(hours));
        types->Save();
        return;
    }
    const int16_t count = grid.Rows().Count();
    // Stops before the last row, which is Totals and has no record.
    for (int16_t r = 1; r < count; ++r) {
        const Row row = grid.Rows().Item(VariantValue(r));
        // A stored type starts from its record as read: a row left alone writes nothing.
        PilotAircraftType record = row.Tag().isEmpty() ? types->Add() : readTypes_.value(row.RowIdOf());
        record.setTheType(row.Cell(kTypeColumn).Text().trimmed());
        record.setPastExperience(RowFlightHours(r));
        record.Save();
    }
}

// Every way of closing ends here. Unless cancelled, it saves first and refuses to close if that
// does not succeed, so the user keeps the edits on screen.
void frmPilotPastExperience::closeEvent(QCloseEvent* event) {
    if (closing_) return;
    if (!cancelled_) {
        // Starts as false, so a save that breaks off with an error counts as not saved.
        bool saved = false;
        RunCommand([this, &saved] { saved = SaveStartingHours(); });
        if (!saved) {
            event->ignore();
            return;
        }
    }
    // Set before done(), which may close the window again: a second close event then returns at
    // the top and does not save twice.
    closing_ = true;
    event->accept();
    done(cancelled_ ? Rejected : Accepted);
}

// QDialog calls this for Esc as well as for the Cancel button. Setting cancelled_ before close()
// makes closeEvent skip the save and end with Rejected.
void frmPilotPastExperience::reject() {
    cancelled_ = true;
    close();
}

// Load runs before exec(), so the window appears already filled, and an error while filling leaves
// before it is shown. The window lives on the stack and is gone when the call returns.
void ShowPastExperienceWindow(ProgramState& program, QWidget* owner, const Pilot& pilot, double workDate) {
    frmPilotPastExperience window(program, owner);
    window.Load(pilot, workDate);
    window.exec();
}
