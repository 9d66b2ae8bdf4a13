// Editing the logbook grid: adding, deleting and restoring rows, the checks when an
// in-place edit ends, following a row's date, keys, the pop-up menu and the day
// totals the grid writes into the Day Hours boxes.
#include "LogbookGrid.h"

#include "CollectionEx.h"
#include "CommandGuard.h"
#include "DateSerial.h"
#include "DayEntry.h"
#include "DayValidation.h"
#include "GridHelpers.h"
#include "HoursText.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotDay.h"
#include "PilotHours.h"
#include "PilotLogbook.h"
#include "Prompts.h"
#include "RegistryList.h"
#include "SettingsStore.h"
#include "VbFormat.h"
#include "frmAircraft.h"
#include "frmMain.h"

#include <QLineEdit>
#include <QMenu>
#include <cmath>

namespace {

const QString kEditionName = QStringLiteral("Tallowby");
const QString kCrLf = QStringLiteral("\r\n");

QString ShortDate(double date) { return FormatDate(date, QStringLiteral("short date")); }

QString OptionsSection(const Pilot& pilot) { return QStringLiteral("Options\\") + pilot.Name(); }

// Relies on the hours columns being contiguous, from the first instructor column to instrument
// ground.
bool IsHoursColumn(int16_t column) {
    return column >= LogbookColumn::FirstInstructor && column <= LogbookColumn::InstrumentGround;
}

// Typed hours text as hours; nothing when it is too large for any number.
std::optional<double> TypedHours(const QString& text) {
    try {
        return HoursValue(text);
    } catch (const OrvError&) {
        return std::nullopt;
    }
}

}  // namespace

// ---- Adding a row

void LogbookGrid::AddEntry() {
    const double workDate = form_.Session().CurrentWorkDate;
    const Pilot& pilot = form_.Pilot();
    PilotLogbookEntry entry = pilot.Logbook()->Item(workDate).Add();
    entry.setAircraft(LogbookAircraftLastUsed());

    const PilotHours hours = pilot.Days().Item(workDate).Hours();
    // Asks only when the day has hours entered without a logbook and the grid's rows for it hold
    // no flight hours. Once a row carries flight hours, further rows are added without the
    // question.
    if (hours.IsPreLogbookEntry() && GetLogbookDayTotals(*this, workDate).LogbookFlightHours == 0) {
        const QString question = QStringLiteral("An entry already exists in the 'Day Hours' tab for ") +
                                 FormatDate(workDate, QStringLiteral("medium date")) + u'.' + kCrLf +
                                 QStringLiteral("Overwriting an existing entry may corrupt your aircraft type hours.") +
                                 kCrLf + QStringLiteral("Are you sure you want to continue?");
        if (ShowMessage(question, mbYesNo | mbCritical | mbDefaultButton2, kEditionName) != answerYes) return;
        ShowMessage(QStringLiteral("The existing Flight time, Night time and Instrument time values have been copied "
                                   "into the new logbook entry."),
                    mbInformation, kEditionName);
        // Flight time includes the night part, so day takes the rest: 5.0 flight with 1.5 night
        // becomes 3.5 day and 1.5 night, which add up to 5.0 again.
        entry.Command().Day = hours.FlightTime() - hours.NightFlightTime();
        entry.setInstrumentFlight(hours.InstrumentFlightTime());
        entry.setInstrumentGround(hours.InstrumentGround());
        entry.Command().Night = hours.NightFlightTime();
    }

    // The new row offers the lists as they stand now, with texts ranked and aircraft created since the rebuild.
    FillChoiceLists();
    LogbookAddRow(entry, true);
    // The new row is the last one, so the row count is its index.
    LogbookSelectCell(grid().Rows().Count(), LogbookColumn::Registration);
    gridWidget_->setFocus();
    form_.setGridEdited(true);
}

::Aircraft LogbookGrid::LogbookAircraftLastUsed() const {
    const QString registration =
        GetSetting(OptionsSection(form_.Pilot()), QStringLiteral("AircraftLastUsed"), QString());
    const std::shared_ptr<AircraftSet> aircraft = OrvDatabase().Aircraft();
    if (aircraft->Exists(registration)) return aircraft->Item(OrvVariant::fromString(registration));
    // Used when the remembered registration is missing from the aircraft table or none was saved
    // for this pilot. The number 1 is passed as a number, not as a registration text.
    return aircraft->Item(OrvVariant(int16_t(1)));
}

void LogbookGrid::LogbookSaveAircraftLastUsed(const ::Aircraft& aircraft) const {
    SaveSetting(OptionsSection(form_.Pilot()), QStringLiteral("AircraftLastUsed"), aircraft.Registration());
}

// ---- Deleting and restoring a row

void LogbookGrid::LogbookDeleteEntry() {
    if (!grid().SelectedRow()) {
        ShowMessage(QStringLiteral("Please select a line to delete"), mbInformation, kEditionName);
        return;
    }
    if (!LogbookConfirmDelete()) return;
    LogbookHighlightDayRows(form_.Session().CurrentWorkDate);
    form_.setGridEdited(true);
}

// Everything the undo needs is collected before the row leaves the grid, because its texts and key
// can't be read afterwards. Returns false, with nothing changed, when the user declines.
bool LogbookGrid::LogbookConfirmDelete() {
    Lattix& lattix = grid();
    const int16_t a = lattix.SelectedRow()->Index();
    // Index 0 marks a row that is not stored yet. The question then names only the date, and there
    // is no logbook entry to delete or later index to close up.
    const auto [date, index] = RowKeyAt(a);
    const QString question =
        index != 0 ? QStringLiteral("Are you sure you want to delete logbook entry ") + QString::number(index) +
                         QStringLiteral(" for ") + ShortDate(date)
                   : QStringLiteral("Are you sure you want to delete the logbook entry for ") + ShortDate(date);
    if (ShowMessage(question, mbYesNo | mbQuestion | mbDefaultButton2, kEditionName) != answerYes) return false;

    undoRow_ = LogbookRowSnapshot(a);
    // Keeps only the last deletion's values. They are filed by column without the row id, since
    // the restored row gets an id of its own.
    undoFilledHours_.clear();
    const int32_t deletedId = RowAt(a).RowIdOf();
    for (const auto& [cell, filled] : filledHours_)
        if (cell.first == deletedId) undoFilledHours_[cell.second] = filled;
    undoDate_ = date;
    int16_t r = 0, c = 0;
    LogbookCellPosition(lattix.SelectedCell(), r, c);
    if (index != 0) {
        form_.Pilot().Logbook()->Delete(ShownEntry(deletedId, date, index));
        LogbookRenumberRowTags(date, index);
    }
    lattix.Rows().Remove(VariantValue(a));
    // Must follow the removal, because the totals are summed from the rows still in the grid.
    LogbookShowDayTotals(date);
    LogbookRestoreSelection(r, c, form_.Session().CurrentWorkDate);
    gridWidget_->setFocus();
    return true;
}

// Element 0 holds column 1, an offset LogbookUndoDelete reverses when it writes the texts back.
QStringList LogbookGrid::LogbookRowSnapshot(int16_t rowIndex) const {
    const ::Row row = RowAt(rowIndex);
    QStringList texts;
    const int16_t columns = GridColumnCount(grid());
    for (int16_t column = 1; column <= columns; ++column) texts << row.Cell(column).Text();
    return texts;
}

// Closes the gap a deleted entry leaves in its date's numbering: with entries 1, 2 and 3, deleting
// 2 turns the tag of 3 into 2. Rows of other dates and unstored rows, whose index 0 is never above
// the deleted one, keep their tags.
void LogbookGrid::LogbookRenumberRowTags(double date, int16_t index) {
    const int16_t count = grid().Rows().Count();
    for (int16_t i = 1; i <= count; ++i) {
        const RowKey key = RowKeyAt(i);
        if (key.date == date && key.index > index)
            RowAt(i).setTag(LogbookRowTag(date, static_cast<int16_t>(key.index - 1)));
    }
}

// Brings back the last deleted row as a new row at the end of the grid. If the day can't be stored
// first, the snapshot is kept, so the undo can be tried again.
void LogbookGrid::LogbookUndoDelete() {
    if (!undoRow_) return;
    // A day refused as it stands (perhaps for the flight time the deleted row took with it)
    // is not stored first: the row comes back unstored, as an added row does, and the next
    // store checks the day with it.
    if (!ShownDayRefusal(form_.Session()) && !form_.EndEditAndSaveDay()) return;
    PilotLogbookEntry entry = form_.Pilot().Logbook()->Item(undoDate_).Add();
    FillChoiceLists();
    LogbookAddRow(entry, true);
    const int16_t last = grid().Rows().Count();
    const ::Row row = RowAt(last);
    const int32_t id = row.RowIdOf();
    const QStringList& texts = *undoRow_;
    const int16_t columns = GridColumnCount(grid());
    // Stops at the shorter of the two, so a snapshot never writes past the grid's columns.
    for (qsizetype i = 0; i < texts.size() && i < columns; ++i) {
        const auto column = static_cast<int16_t>(i + 1);
        row.Cell(column).setText(texts[i]);
        // Hours come back with the values they were filled from, as if never deleted.
        const auto filled = undoFilledHours_.find(column);
        if (filled != undoFilledHours_.end())
            filledHours_[{id, column}] = filled->second;
        else
            filledHours_.erase({id, column});
    }
    // The registration text has to be back in the row before this, since the engine count is
    // looked up from it. An aircraft no longer in the table leaves the cells as the added row had
    // them.
    if (const std::optional<int32_t> engines = RowEngines(last)) LogbookSetEngineCells(row, *engines);
    LogbookShowDayTotals(undoDate_);
    LogbookSelectCell(last, LogbookColumn::Date);
    // A second undo finds no snapshot and does nothing, so one deletion can't come back twice.
    undoRow_.reset();
    form_.setGridEdited(true);
}

// ---- Totals

void LogbookGrid::LogbookShowDayTotals(double date) {
    // The boxes show the working date: another date's totals would be stored as its figures.
    if (std::floor(date) != std::floor(form_.Session().CurrentWorkDate)) return;
    form_.showLogbookDayTotals(GetLogbookDayTotals(*this, date));
}

LogbookDayTenths LogbookGrid::LogbookDayHoursTenths(double dtDate) const {
    // Sums in whole tenths, as the hours are stored, so 0.1 + 20.2 + 3.7 is exactly 24.0.
    LogbookDayTenths sums;
    sums.Date = dtDate;
    ::Rows rows = grid().Rows();
    const int16_t count = rows.Count();
    const int16_t columns = GridColumnCount(grid());
    for (int16_t i = 1; i <= count; ++i) {
        // Row keys carry whole dates, so a time of day in dtDate is dropped before comparing. A
        // grid that lacks its full set of columns adds nothing.
        if (RowKeyAt(i).date != std::floor(dtDate) || columns < LogbookColumn::Count) continue;
        const ::Row row = rows.Item(VariantValue(i));
        auto tenths = [&](int16_t column) -> int64_t {
            try {
                return HoursToTenths(CellHours(row.Cell(column)));
            } catch (const OrvError&) {
                // A cell whose text can't be read as hours counts as zero, so one bad cell doesn't
                // stop the whole sum.
                return 0;
            }
        };
        // Each group lists its columns in pairs, day then night, hence the step of two. Both
        // groups are added whatever the row's aircraft, so hours standing in both would count
        // twice; LogbookMoveEngineHours clears the group it moves from.
        for (const auto* group : {&LogbookMultiEngineCells(), &LogbookSingleEngineCells()}) {
            for (size_t p = 0; p < group->size(); p += 2) {
                sums.Day += tenths((*group)[p]);
                sums.Night += tenths((*group)[p + 1]);
            }
        }
        sums.Instrument += tenths(LogbookColumn::InstrumentFlight) + tenths(LogbookColumn::InstrumentGround);
    }
    return sums;
}

// Judges the texts now in the grid, including rows not stored yet, rather than the pilot's stored
// entries.
QString LogbookGrid::LogbookCheckHoursValid(double dtDate) const {
    return LogbookDayTotalsFault(LogbookDayHoursTenths(dtDate));
}

// ---- The end of an in-place edit

void LogbookGrid::BeforeEdit(const Cell& /*cell*/, bool& /*Cancel*/) { form_.setGridEdited(true); }

// Checks the typed text, writes it to the cell, refreshes the totals and moves on to the next
// cell. The check may rewrite NewString, so what ends up in the cell can differ from what was
// typed.
void LogbookGrid::AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) {
    const bool ran = RunCommand([&] {
        const int16_t c = cell.ColumnOf();
        const int16_t r = cell.ParentRow().Index();
        auto next = static_cast<int16_t>(c + 1);
        // At these two columns the next cell depends on the aircraft, so that typing passes over
        // the engine group it doesn't use. With an unknown registration the selection simply goes
        // one column on.
        if (c == LogbookColumn::LastInstructor || c == LogbookSingleEngineCells().back()) {
            const std::optional<int32_t> engines = RowEngines(r);
            if (c == LogbookColumn::LastInstructor && engines == orvMultiEngine)
                next = LogbookMultiEngineCells().front();
            if (c == LogbookSingleEngineCells().back() && engines == orvSingleEngine)
                next = LogbookColumn::InstrumentFlight;
        }
        if (!CheckEditedCell(r, c, NewString)) {
            Cancel = true;
            return;
        }
        // Only a changed text makes the row the user's change: an editor opened and
        // left, or the same value typed again, leaves the row as shown.
        if (NewString != cell.Text()) editedCells_[cell.ParentRow().RowIdOf()].insert(c);
        ::Cell(cell).setText(NewString);
        // Reads the cells, so the new text has to be in place first.
        LogbookShowDayTotals(form_.Session().CurrentWorkDate);
        // After the last column the selection stays there instead of running off the grid.
        LogbookSelectCell(r, std::min<int16_t>(next, GridColumnCount(grid())));
    });
    // Covers an edit that RunCommand reports as not carried out, where the lambda may have stopped
    // before setting Cancel itself.
    if (!ran) Cancel = true;
}

// Returns false to refuse the edit. An accepted registration or hours text may come back changed:
// the name the aircraft was really saved under, or the hours in their column's format.
bool LogbookGrid::CheckEditedCell(int16_t row, int16_t column, QString& newString) {
    if (column == LogbookColumn::Registration) return CheckRegistration(row, newString);
    if (column >= LogbookColumn::PilotInCommand && column <= LogbookColumn::Details) {
        RankedRegistryList* list = column == LogbookColumn::PilotInCommand     ? form_.PilotInCommandList.get()
                                   : column == LogbookColumn::OtherPilotOrCrew ? form_.OtherPilotOrCrewList.get()
                                                                               : form_.DetailsList.get();
        // Blank text is accepted but not ranked, so it never becomes a choice in the list.
        if (list && !newString.trimmed().isEmpty()) list->RankItem(newString);
        return true;
    }
    if (!IsHoursColumn(column)) return true;
    const std::optional<double> value = TypedHours(newString);
    // Both ends are allowed: 0 and 24 pass, while 24.1, a negative value or a number too large to
    // read gets the message below.
    if (value && *value >= 0 && *value <= 24) {
        // The format function counts columns from six further on than the grid does, so grid
        // column 10 asks for format 4.
        newString = HoursText(*value, HoursColumnFormat(static_cast<int16_t>(column - 6)));
        return true;
    }
    ShowMessage(QStringLiteral("The hours entered is invalid, please enter hours in the range between 0 to 24."),
                mbCritical, kEditionName);
    return false;
}

// Runs before AfterEdit writes the new text, so the row's cell still holds the old registration
// and RowEngines gives the engines the row had until now. Type, engine cells and hours are then
// brought in line with the chosen aircraft.
bool LogbookGrid::CheckRegistration(int16_t row, QString& newString) {
    if (newString.trimmed().isEmpty()) return false;
    const std::shared_ptr<AircraftSet> table = OrvDatabase().Aircraft();
    // The group that holds the row's hours is where they move from.
    const std::optional<int32_t> oldEngines = RowEngines(row);
    // When the old registration isn't in the table, the cells tell: an editable first multi-engine
    // cell means the row was set up for multi-engine hours.
    const int32_t previousEngines = oldEngines.value_or(
        RowAt(row).Cell(LogbookMultiEngineCells().front()).EditType() == lxEdit ? orvMultiEngine : orvSingleEngine);
    ::Aircraft chosen;
    if (table->Exists(newString)) {
        chosen = table->Item(OrvVariant::fromString(newString));
    } else {
        const QString question = QStringLiteral("The aircraft '") + newString +
                                 QStringLiteral("' does not exist, would you like to create it?");
        if (ShowMessage(question, mbYesNo | mbQuestion, kEditionName) != answerYes) return false;
        // Cleared first, so that leaving the window without saving can't pick up an aircraft from
        // an earlier quick entry. The test for a missing aircraft below then refuses the edit.
        form_.pfrmAircraftQuickEntry_NewAircraft(nullptr);
        if (const std::optional<::Aircraft> saved = QuickEntryAircraft(&form_, newString))
            form_.pfrmAircraftQuickEntry_NewAircraft(std::make_shared<::Aircraft>(*saved));
        const std::shared_ptr<::Aircraft> created = form_.QuickEntryAircraft();
        if (!created) return false;
        chosen = *created;
        // The window may have saved it under another registration: the cell names what exists.
        newString = chosen.Registration();
        // Only this cell's list gains it; the other rows' lists at the next rebuild.
        ::Cell registration = RowAt(row).Cell(LogbookColumn::Registration);
        // The entries are copied into a new list before the registration is added, because adding
        // to the present list directly could change the choices of other rows.
        const ::CellList shared = registration.List();
        auto list = std::make_shared<CollectionEx>();
        for (int16_t i = 1; i <= shared.Count(); ++i) list->Add(VariantValue(shared.Item(i)));
        registration.setList(list);
        registration.List().Add(chosen.Registration());
    }
    RowAt(row).Cell(LogbookColumn::Type).setText(chosen.TheType());
    // Between aircraft of the same engine group the hours are already in the right columns and
    // stay untouched.
    if (chosen.Engines() != previousEngines) {
        LogbookSetEngineCells(RowAt(row), chosen.Engines());
        LogbookMoveEngineHours(row, chosen.Engines());
    }
    // Reached only once the registration is accepted, so a refused edit doesn't change the
    // aircraft offered for the next new row.
    LogbookSaveAircraftLastUsed(chosen);
    return true;
}

// Gives nothing for a registration missing from the aircraft table, which callers must treat apart
// from a single-engine answer.
std::optional<int32_t> LogbookGrid::RowEngines(int16_t rowIndex) const {
    const QString registration = RowAt(rowIndex).Cell(LogbookColumn::Registration).Text();
    const std::shared_ptr<AircraftSet> table = OrvDatabase().Aircraft();
    if (!table->Exists(registration)) return std::nullopt;
    return table->Item(OrvVariant::fromString(registration)).Engines();
}

// Any value but 0 selects the multi-engine group as the target. The two groups must have the same
// length and order, since position p in one is copied to position p in the other: the first day
// column goes to the first day column, and so on.
void LogbookGrid::LogbookMoveEngineHours(int16_t rowIndex, int32_t engines) {
    const ::Row row = RowAt(rowIndex);
    const int32_t id = row.RowIdOf();
    const auto& to = engines != 0 ? LogbookMultiEngineCells() : LogbookSingleEngineCells();
    const auto& from = engines != 0 ? LogbookSingleEngineCells() : LogbookMultiEngineCells();
    for (size_t p = 0; p < to.size(); ++p) {
        row.Cell(to[p]).setText(row.Cell(from[p]).Text());
        // The hours keep the value they were filled from in their new column.
        const auto filled = filledHours_.extract({id, from[p]});
        if (filled)
            filledHours_[{id, to[p]}] = filled.mapped();
        else
            filledHours_.erase({id, to[p]});
    }
    // Emptied so that the day's totals, which add both groups, don't count the moved hours twice.
    for (int16_t column : from) row.Cell(column).setText(QString());
}

// ---- Following the selected row's date

void LogbookGrid::CellGotFocus(const Cell& cell) {
    // Selecting a cell in a row of another date makes that date the working date. When the move is
    // refused, the selection returns to the cell that last lost focus, so the row and the working
    // date stay together.
    RunCommand([&] {
        Lattix& lattix = grid();
        const int16_t c = cell.ColumnOf();
        const QString tag = cell.ParentRow().Tag();
        double date = 0;
        int16_t index = 0;
        LogbookRowTagData(tag, date, index);
        // Selections made while the grid lacks the focus don't change the date. The busy flag
        // stops the selections made further down from starting the same work again.
        if (!lattix.HasFocus() || cellFocusBusy_) return;
        cellFocusBusy_ = true;
        // Clears the flag on every way out, an exception included; left set, it would stop the
        // grid from following dates.
        struct Release {
            bool& busy;
            ~Release() { busy = false; }
        } release{cellFocusBusy_};

        const ::Row row = cell.ParentRow();
        // A new row takes the next index of its date when the move stores the grid.
        QString savedTag = tag;
        if (index == 0) {
            int16_t newRowsAbove = 0;
            const int16_t position = row.Index();
            for (int16_t i = 1; i < position; ++i) {
                const RowKey key = RowKeyAt(i);
                if (key.date == date && key.index == 0) ++newRowsAbove;
            }
            // Foresees the tag the row will have once stored: with two stored entries for the date
            // and one new row above this one, it becomes 2 + 1 + 1 = 4.
            savedTag = LogbookRowTag(
                date, static_cast<int16_t>(form_.Pilot().Logbook()->Item(date).Count() + newRowsAbove + 1));
        }
        if (LogbookGoToRowDate(date)) {
            // A store may have rebuilt the grid: the row is found again by its tag.
            int16_t r = row.Index();
            // Index 0 means the row object is no longer in the grid, so the foreseen tag is used
            // to find its replacement.
            if (r == 0) r = FindRowByTag(savedTag);
            if (r > 0) LogbookSelectCell(r, c);
        } else {
            const int16_t r = lastCellRow_ ? lastCellRow_->Index() : int16_t(0);
            // If the row left behind is gone as well, its remembered position stands in for it.
            LogbookSelectCell(r > 0 ? r : lastCellRowIndex_, lastCellColumn_);
        }
        if (const std::optional<Cell> selected = lattix.SelectedCell()) {
            const int16_t k = selected->ColumnOf();
            // Scrolls up to two columns on either side into view, so the neighbours of the
            // selected cell can be read. Near an edge, the side that would leave the grid is
            // skipped.
            if (k + 2 <= GridColumnCount(lattix))
                selected->ParentRow().Cell(static_cast<int16_t>(k + 2)).EnsureVisible();
            if (k - 2 > 0) selected->ParentRow().Cell(static_cast<int16_t>(k - 2)).EnsureVisible();
        }
    });
}

// A row already on the working date returns at once, without going through GoToDate and the store
// it may bring.
bool LogbookGrid::LogbookGoToRowDate(double date) {
    DayEntrySession& session = form_.Session();
    if (date == session.CurrentWorkDate) return true;
    return GoToDate(session, date, true);
}

// The index is kept beside the row because the row can't give it any more once a rebuild has
// removed it.
void LogbookGrid::CellLostFocus(const Cell& cell) {
    lastCellRow_ = cell.ParentRow();
    lastCellRowIndex_ = lastCellRow_->Index();
    lastCellColumn_ = cell.ColumnOf();
}

// ---- Keys and mouse

void LogbookGrid::KeyPress(int16_t& /*KeyAscii*/) {
    RunCommand([this] {
        const std::optional<Cell> selected = grid().SelectedCell();
        // Label cells take no typing, so a key pressed there moves one column on instead.
        if (!selected || selected->EditType() != lxLabel) return;
        LogbookSelectCell(selected->ParentRow().Index(), static_cast<int16_t>(selected->ColumnOf() + 1));
    });
}

void LogbookGrid::KeyUp(int16_t& KeyCode, int16_t& Shift) {
    if (Shift == kCtrlMask && KeyCode == 'D') {
        RunCommand([this] { form_.mnuDayHours_Click(); });
    } else if (KeyCode == VirtualKey::Delete && Shift == 0) {
        RunCommand([this] { LogbookDeleteEntry(); });
    }
}

void LogbookGrid::MouseUp(int16_t& Button, int16_t& /*Shift*/, float& x, float& y) {
    // Only the right button, number 2, opens the menu.
    if (Button != 2) return;
    RunCommand([&] { ShowPopupMenu(static_cast<int32_t>(x), static_cast<int32_t>(y)); });
}

void LogbookGrid::ShowPopupMenu(int32_t x, int32_t y) {
    // The click is turned into screen coordinates for the menu, while the hit test uses the grid's
    // own. Its result tells the form whether the click landed on something in the grid or on empty
    // space.
    form_.ShowLogbookPopup(gridWidget_->mapToGlobal(QPoint(x, y)), grid().HitTest(x, y).has_value());
}

// ---- The day entry's calls

void LogbookAddEntry(frmMain& form) { form.Logbook().AddEntry(); }
void LogbookDeleteEntry(frmMain& form) { form.Logbook().LogbookDeleteEntry(); }
void LogbookUndoDelete(frmMain& form) { form.Logbook().LogbookUndoDelete(); }
