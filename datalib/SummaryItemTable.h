#pragma once
// The program-wide summary display table (50 rows of the options record) and the
// building of summary items. Rows in use (DisplayIndex not 0) run unbroken from
// row 1, each (kind, index) has at most one row, and the positions of the rows in
// use are 1 .. their number, each once.
#include "EnumMatrix.h"
#include "GlobalOptionsRecord.h"
#include "SummaryItemSetup.h"

#include <QString>
#include <array>
#include <cstdint>

class PilotConfigRecord;

using SummaryItemRows = std::array<SummaryItemRow, kSummaryItemRowCount>;

// Items of one kind: 2 for -1, -2, -15; 4 for -3, -4, -14; 1 for any other value.
int16_t SummaryItemsPerType(int32_t kind);
// Items of all described kinds: 30.
int16_t SummaryItemTotalCount();
// The 18 described kinds with their descriptions, in table-completion order
// (-19 .. -22 have none), built once per process.
const EnumMatrix& SummaryItemTypeDescriptions();
// The description of a described kind; any other value raises error 1 "Invalid enum: <kind>".
QString SummaryItemTypeDescriptionOf(int32_t kind);
QString SummaryItemDescription(const SummaryItemSetup& item);
// Variant type code of a kind's values (0 for a kind outside the table).
int16_t SummaryItemDataType(int32_t kind);

// Rows in use counted from row 1: the last such row, 0 .. 50.
int16_t SummaryItemRowCount(const SummaryItemRows& rows);
// The first row holding the kind and index, 0 when none.
int16_t FindSummaryItemRow(const SummaryItemRows& rows, int32_t kind, int16_t index);
// The kind and index at a display position; kind 0 and index 0 when no row has it.
void SummaryItemByDisplayIndex(const SummaryItemRows& rows, int16_t position, int32_t& kind, int16_t& index);
// Rows 1 .. 6 shown: the duty-remaining and flight-remaining items.
void DefaultSummaryItemTable(SummaryItemRows& rows);
// Gives every described item a row (hidden) behind the rows there; the defaults
// first when no row is in use. A full table is left as it is. Writes the options file.
void CompleteSummaryItemTable(GlobalOptionsRecord& options, const QString& dataDirectory);
// The same in memory only; true when a row was added.
bool CompleteSummaryItemRows(GlobalOptionsRecord& options);

// Builds an item with its defaults: from the pilot's configuration when one is
// given, else database-wide. An index above the kind's count raises application
// error 2. Then loads its display settings (LoadSummaryItemDisplay).
SummaryItemSetup GetSummaryItemSetup(const QString& pilotName, int32_t kind, int16_t index,
                                     const PilotConfigRecord* config, GlobalOptionsRecord& options,
                                     const QString& dataDirectory);
// Display and position from the item's row. An item without a row is registered
// hidden behind the rows in use (the options file is written); when the table is
// full, or while a ReadOnlySummaryItems lives, it stays hidden without a position
// and nothing is written.
void LoadSummaryItemDisplay(SummaryItemSetup& item, GlobalOptionsRecord& options, const QString& dataDirectory);
// Stores Display and position; a position held by another item swaps with it. A
// position outside the rows in use raises application error 2, registering a new
// row in a full table error 9; both change nothing. Writes the options file.
void SaveSummaryItemDisplay(SummaryItemSetup& item, GlobalOptionsRecord& options, const QString& dataDirectory);
// The kind and index of the first display position 1 .. 30 whose database-wide
// item has that Description (letter case ignored); kind 0 and index 0 when none.
void FindSummaryItemByDescription(const QString& text, GlobalOptionsRecord& options, const QString& dataDirectory,
                                  int32_t& kind, int16_t& index);

// The same over the data store's cached options record, folder and pilot configurations.
SummaryItemSetup GetSummaryItemSetup(const QString& pilotName, int32_t kind, int16_t index);
void SaveSummaryItemDisplay(SummaryItemSetup& item);

// While one lives, reading summary items registers no new row and writes no
// options file: reports read the data folder without writing it.
class ReadOnlySummaryItems {
public:
    ReadOnlySummaryItems();
    ~ReadOnlySummaryItems();
    ReadOnlySummaryItems(const ReadOnlySummaryItems&) = delete;
    ReadOnlySummaryItems& operator=(const ReadOnlySummaryItems&) = delete;
};
