// Writing the logbook grid back: every row becomes its logbook entry, new rows
// become entries of their date in grid order, and the whole batch is written to
// the pilot's logbook file at once. A row the user did not touch gives way to
// another program's change of its entry; a touched one is refused.
#include "LogbookGrid.h"

#include "CommandGuard.h"
#include "DayEntry.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OrvDatabase.h"
#include "PilotLogbook.h"
#include "Prompts.h"
#include "VbFormat.h"
#include "frmMain.h"

#include <unordered_set>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ShortDate(double date) { return FormatDate(date, QStringLiteral("short date")); }

// "12/03/2024, entry 2" for a saved row, "12/03/2024, new entry" for an added one.
QString RowName(double date, int16_t index) {
    return ShortDate(date) +
           (index != 0 ? QStringLiteral(", entry ") + QString::number(index) : QStringLiteral(", new entry"));
}

// The column's heading with the headings above it, as "Command Day".
QString ColumnTitle(const ::Cell& cell) {
    QString title;
    for (std::optional<::Header> header = cell.ParentHeader(); header; header = header->Parent())
        title = title.isEmpty() ? header->Text() : header->Text() + u' ' + title;
    return title.simplified();
}

// Every row's entry, in grid order, and those of the rows the user left as shown.
struct EntryBatch {
    std::vector<PilotLogbookEntry*> entries;
    std::unordered_set<const PilotLogbookEntry*> asShown;
};

template <typename RowEntries>
EntryBatch BatchOf(RowEntries& rows) {
    EntryBatch batch;
    batch.entries.reserve(rows.size());
    for (auto& row : rows) {
        batch.entries.push_back(&row.entry);
        if (row.asShown) batch.asShown.insert(&row.entry);
    }
    return batch;
}

}  // namespace

struct LogbookGrid::RowEntry {
    ::Row row;
    bool isNew = false;
    bool asShown = false;  // a saved row the user did not edit
    PilotLogbookEntry entry;
};

std::vector<LogbookGrid::RowEntry> LogbookGrid::RowEntries() const {
    const std::shared_ptr<PilotLogbook> logbook = form_.Pilot().Logbook();
    const std::shared_ptr<AircraftSet> table = OrvDatabase().Aircraft();
    ::Rows gridRows = grid().Rows();
    const int16_t count = gridRows.Count();

    std::vector<RowEntry> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int16_t i = 1; i <= count; ++i) {
        const ::Row row = gridRows.Item(VariantValue(i));
        auto text = [&row](int16_t column) { return row.Cell(column).Text(); };
        auto hours = [&](int16_t column) { return CellHours(row.Cell(column)); };
        const auto [date, index] = RowKeyAt(i);
        PilotLogbookEntry entry = index != 0 ? ShownEntry(row.RowIdOf(), date, index) : logbook->Item(date).Add();
        entry.setTheDate(date);
        const ::Aircraft aircraft = [&, rowDate = date, rowIndex = index] {
            try {
                return table->Item(OrvVariant::fromString(text(LogbookColumn::Registration)));
            } catch (const OrvError& error) {
                throw OrvError(error.number(),
                               QStringLiteral("The logbook row %1 (%2) names no aircraft of the aircraft table:")
                                       .arg(i)
                                       .arg(RowName(rowDate, rowIndex)) +
                                   kCrLf + error.description() + kCrLf +
                                   QStringLiteral("Pick a registration from the list in its Reg. cell."));
            }
        }();
        entry.setAircraft(aircraft);
        entry.setPilotInCommand(text(LogbookColumn::PilotInCommand));
        entry.setOtherPilotOrCrew(text(LogbookColumn::OtherPilotOrCrew));
        entry.setDetails(text(LogbookColumn::Details));
        for (int16_t column = LogbookColumn::FirstInstructor; column <= LogbookColumn::LastInstructor; ++column)
            entry.setInstructor(static_cast<int16_t>(column - 6), hours(column));
        const auto& columns = aircraft.Engines() != 0 ? LogbookMultiEngineCells() : LogbookSingleEngineCells();
        HoursDayNight* groups[] = {&entry.ICUS(), &entry.Dual(), &entry.Command(), &entry.CoPilot()};
        for (size_t k = 0; k < 4; ++k) {
            groups[k]->Day = hours(columns[2 * k]);
            groups[k]->Night = hours(columns[2 * k + 1]);
        }
        entry.setInstrumentFlight(hours(LogbookColumn::InstrumentFlight));
        entry.setInstrumentGround(hours(LogbookColumn::InstrumentGround));
        const bool asShown = index != 0 && !editedCells_.contains(row.RowIdOf());
        rows.push_back({row, index == 0, asShown, std::move(entry)});
    }
    return rows;
}

QString LogbookGrid::TypedRows() const {
    QStringList lines;
    const int16_t count = grid().Rows().Count();
    for (int16_t i = 1; i <= count; ++i) {
        const ::Row row = RowAt(i);
        const auto [date, index] = RowKeyAt(i);
        const auto edited = editedCells_.find(row.RowIdOf());
        if (index != 0 && edited == editedCells_.end()) continue;
        QStringList values;
        for (int16_t column = LogbookColumn::Registration; column <= LogbookColumn::Count; ++column) {
            const ::Cell cell = row.Cell(column);
            const bool typed = edited != editedCells_.end() && edited->second.contains(column);
            // An added row is named by what it holds, its empty hours left out.
            const bool held = index == 0 && !cell.Text().trimmed().isEmpty() &&
                              (column < LogbookColumn::FirstInstructor || CellHours(cell) != 0);
            if (typed || held) values << ColumnTitle(cell) + u' ' + cell.Text();
        }
        lines << RowName(date, index) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
    }
    return lines.join(kCrLf);
}

std::optional<QString> LogbookGrid::LogbookSaveRefusal() {
    // A row naming no aircraft, or a cut-short save that cannot be finished: nothing
    // of the day is stored either.
    try {
        std::vector<RowEntry> rows = RowEntries();
        // The whole batch, as the save resolves it: a row left as shown may hold the
        // record an edited row's entry would otherwise be found again in.
        const EntryBatch batch = BatchOf(rows);
        if (form_.Pilot().Logbook()->ChangedElsewhere(batch.entries, batch.asShown).empty()) return std::nullopt;
    } catch (const OrvError& error) {
        return error.description();
    }
    return LogbookEntryChangedElsewhereText(form_.Pilot().Name(), QStringLiteral("saved"));
}

void LogbookGrid::LogbookShowRefusedSave(const QString& reason, bool nameTyped) {
    const QString typed = nameTyped ? TypedRows() : QString();
    const QString typedHeading =
        QStringLiteral("The logbook shows its entries as they are on disk again. What was typed, to type again:");
    const QString text = typed.isEmpty() ? reason : reason + kCrLf + kCrLf + typedHeading + kCrLf + typed;
    ShowMessage(text, mbOKOnly | mbCritical, kApplicationTitle);
    // Nothing typed is saved later unless the user types it again.
    form_.Pilot().Refresh();
    LogbookRefresh();
    LogbookShowDayTotals(form_.Session().CurrentWorkDate);
}

bool LogbookGrid::LogbookSave() {
    bool result = form_.GridEdited();
    const std::shared_ptr<PilotLogbook> logbook = form_.Pilot().Logbook();
    std::vector<RowEntry> rows = RowEntries();
    for (const RowEntry& row : rows)
        if (row.isNew) result = true;

    // One write of the logbook file for the whole grid; new entries learn their index.
    const EntryBatch batch = BatchOf(rows);
    logbook->SaveEntries(batch.entries, batch.asShown);

    DayEntrySession& state = form_.Session();
    std::unordered_set<double> reloaded;
    for (RowEntry& row : rows) {
        if (row.isNew) {
            row.row.Cell(LogbookColumn::Date).setBackColor(kLogbookDefaultColour);
            row.row.setTag(LogbookRowTag(row.entry.TheDate(), row.entry.Index()));
        }
        if (row.entry.storedKey()) shownFrom_[row.row.RowIdOf()] = row.entry.storedKey()->bytes;
        // The library rewrote the date's day record: the window's copy reads it back.
        if (reloaded.insert(row.entry.TheDate()).second) ReloadDayRecord(state.CurrentDays, row.entry.TheDate());
    }
    editedCells_.clear();
    form_.setGridEdited(false);
    return result;
}

bool LogbookSave(frmMain& form, const ::Pilot& /*pilot*/) { return form.Logbook().LogbookSave(); }
