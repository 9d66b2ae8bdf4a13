/*
 * Shows one calendar month of a pilot's logbook as grid rows and keeps track of what each row was
 * filled from. A rebuild runs in a fixed order: headers and per-row records are cleared, the
 * choice lists are read, then the rows are added day by day, because each row uses the columns and
 * lists already in place. A row's tag ties it to a date and entry index, while maps keyed by row
 * id hold the exact hours and stored bytes behind its text. Highlighting, selecting and scrolling
 * find their rows through the tags. Painting is switched off during bulk changes, and the code
 * that switches it off must see that it comes back on.
 */
#include "LogbookGrid.h"

#include "CheckedInt.h"
#include "CollectionEx.h"
#include "CommandGuard.h"
#include "Constants.h"
#include "DateSerial.h"
#include "DayEntry.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotLogbook.h"
#include "PilotSettings.h"
#include "RegistryList.h"
#include "VbFormat.h"
#include "frmMain.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace {

// Copies a 1-based ranked list in its own order. A null list gives an empty collection, so callers
// need no test of their own.
std::shared_ptr<CollectionEx> ListOf(const RankedRegistryList* ranked) {
    auto list = std::make_shared<CollectionEx>();
    if (!ranked) return list;
    const int16_t count = ranked->Count();
    for (int16_t i = 1; i <= count; ++i) list->Add(VariantValue(ranked->Item(i)));
    return list;
}

// Every date text the Date column can show: each weekday, month and day of a leap year.
QStringList DateTexts() {
    QStringList texts;
    // Offsets 0 to 365 run from 1 January to 31 December 2024. A leap year is needed for 29
    // February to be among the texts.
    for (int day = 0; day < 366; ++day)
        texts << FormatDate(DateSerialFromParts(2024, 1, 1) + day, QStringLiteral("short date"));
    return texts;
}

// An hours cell: typed into, right-aligned, four characters at most.
void MakeHoursCell(::Cell cell) {
    cell.setEditType(lxEdit);
    cell.setAlignment(lxAlignRight);
    cell.setMaxLength(4);
}

// Marks every cell of the row; the caller repaints once when it has marked them all.
void SetRowCellsHighlighted(const ::Row& row, int16_t columns, bool highlighted) {
    for (int16_t column = 1; column <= columns; ++column) row.Cell(column).setHighlighted(highlighted);
}

// The entry's aircraft; a blank one when the table no longer holds it, so the month
// still shows and the row waits for a registration.
::Aircraft EntryAircraft(const PilotLogbookEntry& entry) {
    try {
        return entry.Aircraft();
    } catch (const OrvError& error) {
        // Only the missing table entry becomes a blank aircraft. Another error goes on to the
        // caller, so a failed read is not mistaken for a deleted aircraft.
        if (error.number() != RuntimeError::SubscriptOutOfRange) throw;
        return ::Aircraft();
    }
}

}  // namespace

// A position means the same figure in both engine lists and in the engineHours array of
// LogbookAddRow, so the three must keep one order. Position 2, for example, is Dual by day: column
// 12 here and column 20 in the multi-engine list.
const std::array<int16_t, 8>& LogbookSingleEngineCells() {
    static const std::array<int16_t, 8> columns = {10, 11, 12, 13, 14, 15, 16, 17};
    return columns;
}

const std::array<int16_t, 8>& LogbookMultiEngineCells() {
    static const std::array<int16_t, 8> columns = {18, 19, 20, 21, 22, 23, 24, 25};
    return columns;
}

QString LogbookRowTag(double date, int16_t index) {
    // Date serial 45292 with index 3 gives "45292_3". LogbookRowTagData reads this form back, so
    // the two must change together.
    return QString::number(RealToInt32(date)) + u'_' + QString::number(index);
}

bool LogbookRowTagData(const QString& strTag, double& dtDate, int16_t& intIndex) {
    dtDate = 0;
    intIndex = 0;
    // The split is at the first underscore, and both sides must then be whole numbers: "45292_3"
    // gives 45292 and 3, while "45292_" and "45292_1_2" are refused.
    const qsizetype split = strTag.indexOf(u'_');
    if (split < 0) return false;
    bool dateOk = false, indexOk = false;
    const int date = QStringView(strTag).left(split).toInt(&dateOk);
    const int index = QStringView(strTag).mid(split + 1).toInt(&indexOk);
    // The index is checked as an int before it is narrowed, so 40000 is refused rather than
    // wrapped. The outputs are set only after this test, which leaves both at 0 on failure.
    if (!dateOk || !indexOk || index < 0 || index > INT16_MAX) return false;
    dtDate = date;
    intIndex = static_cast<int16_t>(index);
    return true;
}

// ---- The window's members

LogbookGrid::LogbookGrid(frmMain& form, LattixWidget* gridWidget) : form_(form), gridWidget_(gridWidget) {
    gridWidget_->grid()->setEventSink(this);
    // The filter supplies the Show and FocusIn events that eventFilter acts on; the grid's own
    // events come through the sink set above.
    gridWidget_->installEventFilter(this);
}

LogbookGrid::~LogbookGrid() {
    // The QPointer turns null if the widget was destroyed first, and then there is nothing left to
    // detach from.
    if (gridWidget_) {
        gridWidget_->removeEventFilter(this);
        gridWidget_->grid()->setEventSink(nullptr);
    }
}

// Precondition: the widget still exists, since the pointer is not tested here.
Lattix& LogbookGrid::grid() const { return *gridWidget_->grid(); }

void LogbookGrid::LoadPilot(const QString& pilotName) {
    // Made anew for each pilot, and before the refresh, because LogbookBuildHeaders ends by
    // restoring widths through it.
    headersRestore_ = std::make_unique<HeadersRestore>();
    headersRestore_->Initialize(gridWidget_, QStringLiteral("Orv"), pilotName);
    LogbookRefresh();
}

void LogbookGrid::LogbookRefresh() {
    int16_t row = 0, column = 0;
    // The position is read before the rebuild replaces the rows. It is kept as plain numbers,
    // which LogbookRestoreSelection checks against the new rows.
    LogbookCellPosition(grid().SelectedCell(), row, column);
    const double workDate = form_.Session().CurrentWorkDate;
    LogbookRememberMonth(workDate);
    LogbookDisplayMonth(form_.Pilot(), workDate);
    LogbookHighlightDayRows(workDate);
    LogbookRestoreSelection(row, column, workDate);
}

bool LogbookGrid::LogbookDisplayMonthIfDifferent(double dtDate) {
    const QDate date = DateFromSerial(dtDate);
    // Month and year are both compared, so going from January 2024 to January 2025 rebuilds. After
    // a rebuild this method neither highlights nor selects, unlike LogbookRefresh.
    if (date.month() == shownMonth_ && date.year() == shownYear_) return false;
    LogbookRememberMonth(form_.Session().CurrentWorkDate);
    LogbookDisplayMonth(form_.Pilot(), dtDate);
    return true;
}

void LogbookGrid::LogbookDisplayMonth(const Pilot& objPilot, double dtWorkDate) {
    // Headers and choice lists come before the rows: the rows need the columns, and LogbookAddRow
    // hands the current lists to its combo cells.
    LogbookBuildHeaders(objPilot);
    FillChoiceLists();
    const QDate month = DateFromSerial(dtWorkDate);
    const std::shared_ptr<PilotLogbook> logbook = objPilot.Logbook();
    Lattix& lattix = grid();
    // One repaint for the whole month rather than one per row.
    lattix.setReDraw(false);
    // Going through the days upwards, and the entries by index within each day, gives the row
    // order that LogbookHighlightDayRows relies on to stop early.
    for (int day = 1; day <= month.daysInMonth(); ++day) {
        const PilotLogbookDay logbookDay = logbook->Item(DateSerialFromParts(month.year(), month.month(), day));
        const int16_t count = logbookDay.Count();
        for (int16_t j = 1; j <= count; ++j) {
            PilotLogbookEntry entry = logbookDay.Item(j);
            // The last argument keeps LogbookAddRow from switching painting back on after each
            // row.
            LogbookAddRow(entry, false, false);
        }
    }
    lattix.setReDraw(true);
    LogbookScrollToDate(dtWorkDate);
    lattix.Refresh();
    // The rows now match what was read from the logbook, so nothing counts as edited.
    form_.setGridEdited(false);
}

void LogbookGrid::LogbookScrollToDate(double dtDate) {
    // A hidden grid has not its final height yet: the scroll waits until it shows.
    if (!gridWidget_->isVisible()) {
        // A later request replaces an earlier one, so only the last date is scrolled to. The Show
        // branch of eventFilter carries it out.
        scrollOnShow_ = dtDate;
        return;
    }
    scrollOnShow_.reset();
    Lattix& lattix = grid();
    ::Rows rows = lattix.Rows();
    const int16_t count = rows.Count();
    for (int16_t i = 1; i <= count; ++i) {
        // Row tags hold whole days, so the time of day is dropped: 45292.75 finds the rows of
        // 45292.
        if (RowKeyAt(i).date != std::floor(dtDate)) continue;
        // From the month's end back up, the date's first row stands at the top with its later rows below.
        rows.Item(VariantValue(count)).EnsureVisible();
        rows.Item(VariantValue(i)).EnsureVisible();
        return;
    }
}

void LogbookGrid::FillChoiceLists() {
    registrations_ = std::make_shared<CollectionEx>();
    const std::shared_ptr<AircraftSet> aircraft = OrvDatabase().Aircraft();
    const int16_t count = aircraft->Count();
    for (int16_t i = 1; i <= count; ++i)
        registrations_->Add(VariantValue(aircraft->Item(OrvVariant(i)).Registration()));
    pilotsInCommand_ = ListOf(form_.PilotInCommandList.get());
    otherCrew_ = ListOf(form_.OtherPilotOrCrewList.get());
    details_ = ListOf(form_.DetailsList.get());
}

void LogbookGrid::LogbookBuildHeaders(const Pilot& pilot) {
    Headers root = grid().Headers();
    // The display path has no other step that empties the grid, so the old rows have to go with
    // the headers. The maps below are keyed by row id and describe those rows, hence they are
    // emptied at the same time.
    root.Clear();
    filledHours_.clear();
    shownFrom_.clear();
    editedCells_.clear();
    const QFont& font = grid().Font();
    QStringList registrations;
    const std::shared_ptr<AircraftSet> table = OrvDatabase().Aircraft();
    for (int16_t i = 1; i <= table->Count(); ++i) registrations << table->Item(OrvVariant(i)).Registration();
    // The order of these calls fixes the numbers in LogbookColumn. Headers with children take no
    // number themselves: Date is 1, then Type and Reg. under Aircraft are 2 and 3. Moving or
    // adding a header means changing those constants and the engine column lists.
    root.Add(0, {}, QStringLiteral("Date"), ColumnWidthForTexts(font, DateTexts(), 60), lxAlignCenter);
    const int16_t registrationWidth = ColumnWidthForTexts(font, registrations, 50);
    // The group's width is the sum of its two children, 50 for Type plus the registration width.
    Header aircraft =
        root.Add(0, {}, QStringLiteral("Aircraft"), static_cast<int16_t>(50 + registrationWidth), lxAlignCenter);
    aircraft.Children().Add(0, {}, QStringLiteral("Type"), 50, lxAlignCenter);
    aircraft.Children().Add(0, {}, QStringLiteral("Reg."), registrationWidth, lxAlignCenter);
    root.Add(0, {}, QStringLiteral("Pilot In Command"), 60, lxAlignCenter);
    root.Add(0, {}, QStringLiteral("Other Pilot or Crew"), 60, lxAlignCenter);
    root.Add(0, {}, QStringLiteral("Details"), 175, lxAlignCenter);
    Header specialist = root.Add(0, {}, QStringLiteral("Specialist/Instructor"), 100, lxAlignCenter);
    const PilotSettings settings = pilot.Settings();
    const int16_t instructors = OrvDatabase().Constants().MaxInstructor();
    // The fixed column numbers allow for three titles here, columns 7 to 9. Another count would
    // shift the engine columns from 10 and the instrument columns from 26.
    for (int16_t i = 1; i <= instructors; ++i)
        specialist.Children().Add(0, {}, settings.InstructorTitle(i), 50, lxAlignLeft);
    AddEngineHoursHeaders(root);
    Header instrument = root.Add(0, {}, QStringLiteral("Instrument"), 100, lxAlignCenter);
    instrument.Children().Add(0, {}, QStringLiteral("Flight"), 50, lxAlignCenter);
    instrument.Children().Add(0, {}, QStringLiteral("Ground"), 50, lxAlignCenter);
    // Comes last because the columns must exist before widths can be restored. The pointer is null
    // until LoadPilot has run.
    if (headersRestore_) headersRestore_->Restore();
}

// With repaint false the grid is left with painting off, and the caller must switch it on and
// refresh.
void LogbookGrid::LogbookAddRow(PilotLogbookEntry& entry, bool bNewRow, bool repaint) {
    Lattix& lattix = grid();
    const Constants constants = OrvDatabase().Constants();
    lattix.setReDraw(false);
    ::Row row = lattix.Rows().Add();
    // Index 0 marks a row with no saved entry, which keeps it out of the highlighting and out of
    // LogbookSelectDateCell.
    row.setTag(LogbookRowTag(entry.TheDate(), bNewRow ? int16_t(0) : entry.Index()));
    // These bytes let ShownEntry ask for the entry as this row was filled from it. A new row, or
    // an entry without a stored key, gets no record and is found by index alone.
    if (!bNewRow && entry.storedKey()) shownFrom_[row.RowIdOf()] = entry.storedKey()->bytes;

    row.Cell(LogbookColumn::Date).setText(FormatDate(entry.TheDate(), QStringLiteral("short date")));
    if (bNewRow) row.Cell(LogbookColumn::Date).setBackColor(kLogbookNewRowColour);

    auto combo = [&](int16_t column, const QString& text, int16_t maxLength,
                     const std::shared_ptr<CollectionEx>& list) {
        ::Cell cell = row.Cell(column);
        cell.setText(text);
        cell.setEditType(lxComboBox);
        cell.setMaxLength(maxLength);
        cell.setList(list ? list : std::make_shared<CollectionEx>());
    };
    const ::Aircraft aircraft = EntryAircraft(entry);
    combo(LogbookColumn::Registration, aircraft.Registration(), constants.AircraftRegistrationLength(), registrations_);
    row.Cell(LogbookColumn::Type).setText(aircraft.TheType());
    // Sets edit type and colour for both engine groups, so the engine hours further down only need
    // filling in.
    LogbookSetEngineCells(row, aircraft.Engines());

    const QString pilotInCommand = entry.PilotInCommand();
    // An empty name in the entry is shown as "Self", so the cell's text differs from the stored
    // value.
    combo(LogbookColumn::PilotInCommand, pilotInCommand.isEmpty() ? QStringLiteral("Self") : pilotInCommand,
          constants.PilotInCommandLength(), pilotsInCommand_);
    combo(LogbookColumn::OtherPilotOrCrew, entry.OtherPilotOrCrew(), constants.OtherPilotOrCrewLength(), otherCrew_);
    combo(LogbookColumn::Details, entry.Details(), constants.DetailsLength(), details_);

    auto hoursCell = [&](int16_t column, float hours, const QString& pattern = QStringLiteral("0.0")) {
        MakeHoursCell(row.Cell(column));
        FillHoursCell(row.Cell(column), hours, pattern);
    };
    for (int16_t column = LogbookColumn::FirstInstructor; column <= LogbookColumn::LastInstructor; ++column) {
        // Turns the column into the 1-based instructor number: columns 7, 8 and 9 become 1, 2 and
        // 3.
        const auto kind = static_cast<int16_t>(column - 6);
        hoursCell(column, entry.Instructor(kind), HoursColumnFormat(kind));
    }

    const std::array<float, 8> engineHours = {entry.ICUS().Day,    entry.ICUS().Night,   entry.Dual().Day,
                                              entry.Dual().Night,  entry.Command().Day,  entry.Command().Night,
                                              entry.CoPilot().Day, entry.CoPilot().Night};
    // The same test as in LogbookSetEngineCells, so the hours land in the group that was made
    // editable. The locked group gets no text and no filled-hours record.
    const auto& columns = aircraft.Engines() != 0 ? LogbookMultiEngineCells() : LogbookSingleEngineCells();
    for (size_t p = 0; p < columns.size(); ++p) FillHoursCell(row.Cell(columns[p]), engineHours[p]);

    hoursCell(LogbookColumn::InstrumentFlight, entry.InstrumentFlight());
    hoursCell(LogbookColumn::InstrumentGround, entry.InstrumentGround());

    if (!repaint) return;
    lattix.setReDraw(true);
    lattix.Refresh();
}

void LogbookGrid::FillHoursCell(::Cell cell, float hours, const QString& pattern) {
    const QString text = HoursText(hours, pattern);
    // The exact value is kept beside its text because the text is shortened: 1.23 shown as "1.2"
    // would lose 0.03 if an untouched cell were read back from its text.
    filledHours_[{cell.RowIdOf(), cell.ColumnOf()}] = FilledHours{hours, text};
    cell.setText(text);
}

float LogbookGrid::CellHours(const ::Cell& cell) const {
    const QString text = cell.Text();
    const auto filled = filledHours_.find({cell.RowIdOf(), cell.ColumnOf()});
    // A cell that was never filled through FillHoursCell has no exact value to fall back on, so
    // its text is all there is to read.
    if (filled == filledHours_.end()) return static_cast<float>(HoursValue(text));
    return HoursToSave(text, filled->second);
}

void LogbookGrid::LogbookSetEngineCells(const ::Row& row, int32_t engines) {
    const auto& editable = engines != 0 ? LogbookMultiEngineCells() : LogbookSingleEngineCells();
    const auto& locked = engines != 0 ? LogbookSingleEngineCells() : LogbookMultiEngineCells();
    for (size_t p = 0; p < editable.size(); ++p) {
        MakeHoursCell(row.Cell(editable[p]));
        // Positions 1, 3, 5, 7 are day columns, the others night columns.
        row.Cell(editable[p]).setBackColor(p % 2 == 0 ? kLogbookDefaultColour : kLogbookNewRowColour);
    }
    // Only colour and edit type change here. Text already in these cells stays, which matters when
    // a row's engine group changes.
    for (int16_t column : locked) {
        ::Cell cell = row.Cell(column);
        cell.setBackColor(kLogbookLockedColour);
        cell.setEditType(lxLabel);
    }
}

void LogbookGrid::LogbookHighlightDayRows(double dtDate) {
    Lattix& lattix = grid();
    lattix.setReDraw(false);
    ::Rows rows = lattix.Rows();
    const int16_t count = rows.Count();
    const int16_t columns = GridColumnCount(lattix);
    // Every row is cleared first, since the earlier highlight may belong to another date.
    for (int16_t i = 1; i <= count; ++i) SetRowCellsHighlighted(rows.Item(VariantValue(i)), columns, false);
    bool metDate = false;
    for (int16_t i = 1; i <= count; ++i) {
        const RowKey key = RowKeyAt(i);
        // Unsaved rows and rows without a readable tag have index 0. They are passed over before
        // the date test because new rows stand at the end, outside the date order that the early
        // stop depends on.
        if (key.index == 0) continue;
        if (key.date == std::floor(dtDate)) {
            SetRowCellsHighlighted(rows.Item(VariantValue(i)), columns, true);
            metDate = true;
        } else if (metDate) {
            break;  // rows stand in date order
        }
    }
    lattix.setReDraw(true);
    lattix.Refresh();
}

void LogbookGrid::LogbookSelectDateCell(double dtDate) {
    Lattix& lattix = grid();
    const int16_t count = lattix.Rows().Count();
    for (int16_t i = 1; i <= count; ++i) {
        const RowKey key = RowKeyAt(i);
        // Index 1 is the day's first saved entry. A day holding only unsaved rows therefore does
        // not match, and the selection is cleared.
        if (key.date == std::floor(dtDate) && key.index == 1) {
            LogbookSelectCell(i, LogbookColumn::Registration);
            return;
        }
    }
    lattix.setSelectedCell(std::nullopt);
}

void LogbookGrid::LogbookRestoreSelection(int16_t row, int16_t column, double date) {
    // Row 0 is how LogbookCellPosition reports that nothing was selected; the column is then
    // ignored.
    if (row == 0) {
        LogbookSelectDateCell(date);
        return;
    }
    if (row > grid().Rows().Count()) {
        grid().setSelectedCell(std::nullopt);
        return;
    }
    // The rebuild may have put another day's entry at this position. The old cell is selected
    // again only if its row still belongs to the date; otherwise the date's first entry is chosen.
    if (RowKeyAt(row).date == std::floor(date))
        LogbookSelectCell(row, column);
    else
        LogbookSelectDateCell(date);
}

void LogbookGrid::LogbookRememberMonth(double date) {
    const QDate d = DateFromSerial(date);
    shownMonth_ = static_cast<int16_t>(d.month());
    shownYear_ = static_cast<int16_t>(d.year());
}

void LogbookGrid::LogbookSelectCell(int16_t row, int16_t column) { SelectGridCell(grid(), row, column); }

void LogbookGrid::LogbookCellPosition(const std::optional<Cell>& cell, int16_t& row, int16_t& column) const {
    if (!cell) {
        row = 0;
        column = LogbookColumn::Registration;
        return;
    }
    row = cell->ParentRow().Index();
    column = cell->ParentHeader().Column();
}

::Row LogbookGrid::RowAt(int16_t rowIndex) const { return grid().Rows().Item(VariantValue(rowIndex)); }

LogbookGrid::RowKey LogbookGrid::RowKeyAt(int16_t rowIndex) const {
    RowKey key;
    // The result needs no test: for a text that is no tag both outputs are 0, the same as a
    // default key.
    LogbookRowTagData(RowAt(rowIndex).Tag(), key.date, key.index);
    return key;
}

PilotLogbookEntry LogbookGrid::ShownEntry(int32_t rowId, double date, int16_t index) const {
    // The store may have been reread since the row was filled (another program's
    // save among what it read): the entry is the one the row shows.
    const PilotLogbookDay day = form_.Pilot().Logbook()->Item(date);
    const auto shown = shownFrom_.find(rowId);
    // Without a record the index alone decides, so the entry is whichever now stands at that place
    // in the day.
    return shown != shownFrom_.end() ? day.ItemAsRead(index, shown->second) : day.Item(index);
}

// Returns the first match. Unsaved rows of one date share a tag, such as "45292_0", so for them
// this finds the topmost one.
int16_t LogbookGrid::FindRowByTag(const QString& tag) const {
    ::Rows rows = grid().Rows();
    const int16_t count = rows.Count();
    for (int16_t i = 1; i <= count; ++i)
        if (rows.Item(VariantValue(i)).Tag() == tag) return i;
    return 0;
}

void LogbookGrid::HeaderResizeFinished(const Header& header) {
    if (headersRestore_) headersRestore_->HeaderResizeFinished(header);
}

bool LogbookGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridWidget_ && event->type() == QEvent::Show && scrollOnShow_) {
        // Copied first because LogbookScrollToDate resets scrollOnShow_. Qt already counts the
        // widget as visible when it sends Show, so the scroll is not put off again.
        const double date = *scrollOnShow_;
        RunCommand([this, date] { LogbookScrollToDate(date); });
    }
    if (watched == gridWidget_ && event->type() == QEvent::FocusIn) {
        RunCommand([this] {
            form_.ShowLogbookPage();
            // An existing selection is left alone, so coming back to the grid does not move the
            // user to another cell.
            if (!grid().SelectedCell()) LogbookSelectDateCell(form_.Session().CurrentWorkDate);
        });
    }
    // Both branches fall through to here, so the widget still handles its own Show and FocusIn.
    return QObject::eventFilter(watched, event);
}

// ---- The day entry's calls

void LogbookLoadPilot(frmMain& form, const QString& pilotName) { form.Logbook().LoadPilot(pilotName); }
void LogbookRefresh(frmMain& form) { form.Logbook().LogbookRefresh(); }
// True tells the caller that the rows are new and carry no highlight yet.
bool LogbookDisplayMonthIfDifferent(frmMain& form, double date) {
    return form.Logbook().LogbookDisplayMonthIfDifferent(date);
}
void LogbookHighlightDayRows(frmMain& form, double date) { form.Logbook().LogbookHighlightDayRows(date); }
void LogbookSelectDateCell(frmMain& form, double date) { form.Logbook().LogbookSelectDateCell(date); }
