// Writing the logbook grid back: every row becomes its logbook entry, new rows
// become entries of their date in grid order, and the whole batch is written to
// the pilot's logbook file at once.
#include "LogbookGrid.h"

#include "DayEntry.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OrvDatabase.h"
#include "PilotLogbook.h"
#include "frmMain.h"

#include <unordered_set>
#include <vector>

bool LogbookGrid::LogbookSave() {
    bool result = form_.GridEdited();
    Lattix& lattix = grid();
    const std::shared_ptr<PilotLogbook> logbook = form_.Pilot().Logbook();
    const std::shared_ptr<AircraftSet> table = OrvDatabase().Aircraft();
    ::Rows gridRows = lattix.Rows();
    const int16_t count = gridRows.Count();

    struct RowEntry {
        ::Row row;
        bool isNew;
        PilotLogbookEntry entry;
    };
    std::vector<RowEntry> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int16_t i = 1; i <= count; ++i) {
        const ::Row row = gridRows.Item(VariantValue(i));
        auto text = [&row](int16_t column) { return row.Cell(column).Text(); };
        auto hours = [&](int16_t column) { return CellHours(row.Cell(column)); };
        const auto [date, index] = RowKeyAt(i);
        if (index == 0) result = true;
        PilotLogbookEntry entry = index != 0 ? ShownEntry(row.RowIdOf(), date, index) : logbook->Item(date).Add();
        entry.setTheDate(date);
        const ::Aircraft aircraft = table->Item(OrvVariant::fromString(text(LogbookColumn::Registration)));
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
        rows.push_back({row, index == 0, std::move(entry)});
    }

    // One write of the logbook file for the whole grid; new entries learn their index.
    std::vector<PilotLogbookEntry*> batch;
    batch.reserve(rows.size());
    for (RowEntry& row : rows) batch.push_back(&row.entry);
    logbook->SaveEntries(batch);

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
    form_.setGridEdited(false);
    return result;
}

bool LogbookSave(frmMain& form, const ::Pilot& /*pilot*/) { return form.Logbook().LogbookSave(); }
