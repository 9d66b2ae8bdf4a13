/*
 * Builds summary items and keeps the table that orders and shows them. NewSummaryItem checks the
 * index and fills in title, window and limits from a pilot's values or from zeros;
 * LoadSummaryItemDisplay then adds the tick and position, and may register the item as a new row.
 * Table changes are made in the caller's options record, then go through WriteGlobalOptionsChanges
 * with a copy taken before them, and the merged result replaces the caller's record. Row numbers
 * and positions count from 1, which leaves 0 to mean none.
 */
#include "SummaryItemTable.h"

#include "AppErrors.h"
#include "ByteCodec.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "PilotConfig.h"

namespace {

// What a pilot's items take from the pilot's configuration; zeros database-wide.
struct SummaryItemPilotValues {
    // Tells a pilot whose configured values are zero from the database-wide case, where they are
    // zero as well; the titles depend on the difference.
    bool forPilot = false;
    int16_t maxFlightHours[4] = {0, 0, 0, 0};
    int16_t maxDutyHours[2] = {0, 0};
    int16_t flightTimeDays = 0;
    int gpsUnits = 0;
    QString gpsName[2];
};

SummaryItemPilotValues PilotValuesFrom(const PilotConfigRecord* config) {
    SummaryItemPilotValues values;
    if (!config) return values;
    values.forPilot = true;
    // The record counts its limits from 1 and the array from 0, so the limit for item index 3
    // lands in maxFlightHours[2].
    for (int i = 0; i < 4; ++i) values.maxFlightHours[i] = config->MaxFlightHours(i + 1);
    for (int i = 0; i < 2; ++i) values.maxDutyHours[i] = config->MaxDutyHours(i + 1);
    values.flightTimeDays = config->FlightTimeDays();
    values.gpsUnits = config->GPSUnits();
    // The unit names are titles as stored, trailing blanks included.
    namespace L = PilotConfigLayout;
    // GPSNameCount must not exceed 2, the size of gpsName.
    for (int i = 0; i < L::GPSNameCount; ++i)
        values.gpsName[i] = getRawTextAt(config->toBytes(), L::GPSName + L::GPSNameLength * i, L::GPSNameLength);
    return values;
}

void SetWindow(SummaryItemSetup& item, const QString& title, int16_t days, int16_t dataField, int16_t fieldIndex) {
    item.setTitle(title);
    item.setDays(days);
    item.setDataField(dataField);
    item.setFieldIndex(fieldIndex);
}

// The flight windows 7, 14, the pilot's 28 or 30 and 365 days.
void SetFlightWindow(SummaryItemSetup& item, int16_t index, const SummaryItemPilotValues& pilot, int16_t fieldIndex) {
    constexpr int16_t kFlightTime = 2;
    switch (index) {
    case 1: SetWindow(item, QStringLiteral("7 Day"), 7, kFlightTime, fieldIndex); break;
    case 2: SetWindow(item, QStringLiteral("14 Day"), 14, kFlightTime, fieldIndex); break;
    case 3:
        // Days is set before the title because the title is made from it: 28 gives "28 Day".
        // Database-wide there is no single number, so Days stays 0 and the text "28/30" stands in
        // for it.
        item.setDays(pilot.flightTimeDays);
        if (pilot.forPilot) {
            item.setTitle(QString::number(item.Days()) + QStringLiteral(" Day"));
        } else {
            item.setTitle(QStringLiteral("28/30 Day"));
            item.setDaysString(QStringLiteral("28/30"));
        }
        item.setDataField(kFlightTime);
        item.setFieldIndex(fieldIndex);
        break;
    case 4: SetWindow(item, QStringLiteral("365 Day"), 365, kFlightTime, fieldIndex); break;
    default: break;
    }
}

struct SingleItemDefaults {
    int32_t kind;
    const char* title;
    int16_t days;
    int16_t dataField;
    int16_t fieldIndex;
};
// Searched by kind for index 1 only. A kind that is neither listed here nor handled by its own
// case keeps the values a new SummaryItemSetup starts with.
constexpr SingleItemDefaults kSingleItemDefaults[] = {
    {dbSummaryItemNightFlightTime, "90 Day", 90, 15, 14},
    {dbSummaryItemNightTakeOffs, "90 Day", 90, 16, 15},
    {dbSummaryItemNightTakeOffsDue, "Due", 0, 16, 16},
    {dbSummaryItemNightTakeOffsRequired, "Required", 0, 16, 17},
    {dbSummaryItemNightLandings, "90 Day", 90, 17, 18},
    {dbSummaryItemNightLandingsDue, "Due", 0, 17, 19},
    {dbSummaryItemNightLandingsRequired, "Required", 0, 17, 20},
    {dbSummaryItemInstrumentFlightTime, "90 Day", 90, 14, 13},
    {dbSummaryItemInstrumentFlightCheck, "90 Day", 90, 22, 28},
    {dbSummaryItemInstrumentTime, "90 Day", 90, 0, 0},
    {dbSummaryItemSectors, "365 Day", 365, 3, 0},          // an extension number
    {dbSummaryItemInstrumentGround, "90 Day", 90, 1, 40},  // an extension number
};

// Reads the kind and index back from the item, so both must be set before the call. An index
// outside a kind's range, such as 0, leaves the item's defaults untouched and raises nothing.
void ApplySummaryItemDefaults(SummaryItemSetup& item, const SummaryItemPilotValues& pilot) {
    const int16_t index = item.TypeIndex();
    switch (item.TheType()) {
    case dbSummaryItemDutyCompletedTime:
    case dbSummaryItemDutyRemainingTime: {
        if (index != 1 && index != 2) break;
        const bool remaining = item.TheType() == dbSummaryItemDutyRemainingTime;
        const int16_t days = index == 1 ? 7 : 14;
        // The completed items take field indexes 1 and 2, the remaining ones 3 and 4: remaining
        // with index 2 gives a 14-day window and 2 + 2 = 4.
        SetWindow(item, QString::number(days) + QStringLiteral(" Day"), days, 7,
                  static_cast<int16_t>((remaining ? 2 : 0) + index));
        if (remaining) {
            item.setHourLimitUsageMethod(dbSummaryItemSetupHourLimitFixed);
            item.setHourLimit(pilot.maxDutyHours[index - 1]);
        }
        break;
    }
    // Field indexes 5 to 8 here and 9 to 12 for the remaining items continue the duty numbers. No
    // range check is needed in this case, as SetFlightWindow ignores an index it has no window
    // for.
    case dbSummaryItemFlightCompletedTime: SetFlightWindow(item, index, pilot, static_cast<int16_t>(4 + index)); break;
    case dbSummaryItemFlightRemainingTime:
        // Checked here because index - 1 is used below as an array subscript, and NewSummaryItem
        // rejects only an index that is too high.
        if (index < 1 || index > 4) break;
        SetFlightWindow(item, index, pilot, static_cast<int16_t>(8 + index));
        item.setHourLimitUsageMethod(dbSummaryItemSetupHourLimitFixed);
        item.setHourLimit(pilot.maxFlightHours[index - 1]);
        break;
    case dbSummaryItemInstrumentApproach:
        switch (index) {
        case 1: SetWindow(item, QStringLiteral("ILS"), 35, 8, 21); break;
        case 2: SetWindow(item, QStringLiteral("VOR"), 90, 10, 22); break;
        case 3: SetWindow(item, QStringLiteral("NDB"), 90, 9, 23); break;
        case 4: SetWindow(item, QStringLiteral("DGA"), 90, 11, 24); break;
        default: break;
        }
        break;
    case dbSummaryItemGPSApproach:
        if (index != 1 && index != 2) break;
        // A pilot's own unit names serve as titles, with their stored padding. The window is 90
        // days when gpsUnits is exactly 1 and 180 otherwise, so database-wide, where it is 0, the
        // items get 180 days. Index 2 gives data field 13 and field index 27.
        SetWindow(item, pilot.forPilot ? pilot.gpsName[index - 1] : QStringLiteral("GPS ") + QString::number(index),
                  pilot.gpsUnits == 1 ? 90 : 180, static_cast<int16_t>(11 + index), static_cast<int16_t>(25 + index));
        break;
    case dbSummaryItemDualGPSnpa:
        // For a pilot the title is left empty, and SummaryItemDescription then gives the type
        // description alone, without a dash.
        if (index == 1) SetWindow(item, pilot.forPilot ? QString() : QStringLiteral("RNAV"), 90, 0, 25);
        break;
    default:
        // The kinds of one item: a fixed window over one day value.
        if (index != 1) break;
        for (const SingleItemDefaults& d : kSingleItemDefaults) {
            if (d.kind == item.TheType()) {
                SetWindow(item, QString::fromLatin1(d.title), d.days, d.dataField, d.fieldIndex);
                break;
            }
        }
        break;
    }
}

SummaryItemSetup NewSummaryItem(const QString& pilotName, int32_t kind, int16_t index,
                                const PilotConfigRecord* config) {
    // Only the upper bound is tested. Kind 0 with index 0, the result of a lookup that found
    // nothing, passes and gives an item without defaults.
    if (index > SummaryItemsPerType(kind)) RaiseAppError(AppError::IndexOutOfBounds, QString::number(index));
    SummaryItemSetup item;
    item.setPilotName(pilotName);
    item.setTheType(kind);
    item.setTypeIndex(index);
    // Comes after the setters because the defaults are chosen by the item's kind and index. A null
    // config yields the zero values of the database-wide case.
    ApplySummaryItemDefaults(item, PilotValuesFrom(config));
    return item;
}

// The type depends on the kind alone, so the items of one kind share it whatever their index. Kind
// -19 has a type here although it has no description.
int16_t DataTypeOfKind(int32_t kind) {
    using namespace SummaryItemDataTypeCode;
    switch (kind) {
    case -1:
    case -2:
    case -3:
    case -4:
    case -5:
    case -12:
    case -19: return Single;
    case -6:
    case -7:
    case -8:
    case -9:
    case -10:
    case -11:
    case -14:
    case -15:
    case -16: return Integer;
    case -17: return String;
    case -18: return Date;
    default: return Empty;
    }
}

}  // namespace

// This limit is shared by the index check in NewSummaryItem, the total count and the completion of
// the table. A higher number also needs matching cases in ApplySummaryItemDefaults and, for the
// limited kinds, longer arrays in SummaryItemPilotValues. An unknown kind gives 1, not an error.
int16_t SummaryItemsPerType(int32_t kind) {
    switch (kind) {
    case dbSummaryItemDutyCompletedTime:
    case dbSummaryItemDutyRemainingTime:
    case dbSummaryItemGPSApproach: return 2;
    case dbSummaryItemFlightCompletedTime:
    case dbSummaryItemFlightRemainingTime:
    case dbSummaryItemInstrumentApproach: return 4;
    default: return 1;
    }
}

// The order of the Add calls matters: CompleteSummaryItemRows appends missing items in this order,
// which sets their first display positions. Behind the six default rows, kind -1 takes positions 7
// and 8, kind -3 takes 9 to 12 and kind -15 takes 13 and 14.
const EnumMatrix& SummaryItemTypeDescriptions() {
    static const EnumMatrix table = [] {
        EnumMatrix m;
        const QString nightLandings = QStringLiteral("Night Landings");
        const QString nightTakeoffs = QStringLiteral("Night Takeoffs");
        m.Add(-1, QStringLiteral("Duty"));
        m.Add(-2, QStringLiteral("Duty") + QStringLiteral(" Remaining"));
        m.Add(-3, QStringLiteral("Flight"));
        m.Add(-4, QStringLiteral("Flight Remaining"));
        m.Add(-15, QStringLiteral("GPS Approach"));
        m.Add(-16, QStringLiteral("RNAV"));
        m.Add(-14, QStringLiteral("Instrument Approach"));
        m.Add(-13, QStringLiteral("Instrument Flight Check"));
        m.Add(-12, QStringLiteral("Instrument Flight"));
        m.Add(-5, QStringLiteral("Night Flight"));
        // Three kinds share this text, so a type description alone does not identify a kind.
        // SummaryItemDescription adds the item's title to it.
        m.Add(-9, nightLandings);
        m.Add(-10, nightLandings);
        m.Add(-11, nightLandings);
        m.Add(-6, nightTakeoffs);
        m.Add(-7, nightTakeoffs);
        m.Add(-8, nightTakeoffs);
        m.Add(-17, QStringLiteral("Earliest Sign on"));
        m.Add(-18, QStringLiteral("Last Entry"));
        return m;
    }();
    return table;
}

namespace {
// Lets a caller test a kind before asking for its description, since SummaryItemTypeDescriptionOf
// raises an error for a kind that is not listed.
bool IsDescribedKind(int32_t kind) {
    const EnumMatrix& kinds = SummaryItemTypeDescriptions();
    for (int16_t i = 1; i <= kinds.Count(); ++i)
        if (kinds.Item(i) == kind) return true;
    return false;
}
}  // namespace

// Three kinds with 2 items, three with 4 and twelve with 1 make 6 + 12 + 12 = 30. The sum is
// formed on the first call and kept.
int16_t SummaryItemTotalCount() {
    static const int16_t total = [] {
        const EnumMatrix& kinds = SummaryItemTypeDescriptions();
        int16_t sum = 0;
        for (int16_t i = 1; i <= kinds.Count(); ++i)
            sum = static_cast<int16_t>(sum + SummaryItemsPerType(kinds.Item(i)));
        return sum;
    }();
    return total;
}

QString SummaryItemTypeDescriptionOf(int32_t kind) { return SummaryItemTypeDescriptions().Description(ToInt16(kind)); }

// Joins type and title, as in "Duty Remaining - 7 Day".
QString SummaryItemDescription(const SummaryItemSetup& item) {
    const QString type = item.TypeDescription();
    return item.Title().isEmpty() ? type : type + QStringLiteral(" - ") + item.Title();
}

int16_t SummaryItemDataType(int32_t kind) { return DataTypeOfKind(kind); }

// Counting stops at the first row without a position, so rows behind a gap would not be counted.
// The result is also the array subscript of the next free row, as long as it is below 50.
int16_t SummaryItemRowCount(const SummaryItemRows& rows) {
    int16_t count = 0;
    while (count < kSummaryItemRowCount && rows[count].DisplayIndex != 0) ++count;
    return count;
}

// The result counts from 1, so callers subtract 1 to reach the row. Unused rows are searched too:
// kind 0 with index 0 matches the first all-zero row.
int16_t FindSummaryItemRow(const SummaryItemRows& rows, int32_t kind, int16_t index) {
    for (int n = 0; n < kSummaryItemRowCount; ++n)
        if (rows[n].TheType == kind && rows[n].TypeIndex == index) return static_cast<int16_t>(n + 1);
    return 0;
}

// Positions are independent of row order, hence the search. In a fresh default table position 3
// gives kind -4, index 1; after a swap the same row may answer to another position.
void SummaryItemByDisplayIndex(const SummaryItemRows& rows, int16_t position, int32_t& kind, int16_t& index) {
    kind = 0;
    index = 0;
    for (const SummaryItemRow& row : rows) {
        if (row.DisplayIndex == position) {
            kind = row.TheType;
            index = row.TypeIndex;
            return;
        }
    }
}

void DefaultSummaryItemTable(SummaryItemRows& rows) {
    static constexpr int16_t shown[6][2] = {{-2, 1}, {-2, 2}, {-4, 1}, {-4, 2}, {-4, 3}, {-4, 4}};
    for (int n = 0; n < 6; ++n) {
        rows[n].TheType = shown[n][0];
        rows[n].TypeIndex = shown[n][1];
    }
    // The numbering does not stop at the sixth row: it runs on over further rows that already hold
    // a kind, so they join the run without a gap and are shown too. The first row of kind 0 ends
    // it.
    for (int n = 0; n < kSummaryItemRowCount && rows[n].TheType != 0; ++n) {
        rows[n].DisplayIndex = static_cast<int16_t>(n + 1);
        rows[n].Display = -1;
    }
}

void CompleteSummaryItemTable(GlobalOptionsRecord& options, const QString& dataDirectory) {
    // An open that changed nothing writes nothing, so it never fails for want of space.
    const GlobalOptionsRecord before = options;
    if (CompleteSummaryItemRows(options)) options = WriteGlobalOptionsChanges(dataDirectory, before, options);
}

bool CompleteSummaryItemRows(GlobalOptionsRecord& options) {
    const QByteArray before = options.encode();
    SummaryItemRows& rows = options.SummaryItems;
    // Runs before the loop so that the six default items get positions 1 to 6 and the others
    // follow them, hidden.
    if (SummaryItemRowCount(rows) == 0) DefaultSummaryItemTable(rows);
    const EnumMatrix& kinds = SummaryItemTypeDescriptions();
    for (int16_t k = 1; k <= kinds.Count(); ++k) {
        const int16_t kind = kinds.Item(k);
        for (int16_t index = 1; index <= SummaryItemsPerType(kind); ++index) {
            // One pass both looks for the item and finds its place: it ends at the item's own row
            // or at the first row of kind 0, whichever comes first. This relies on used rows
            // having no gap, as an item behind a free row would be added twice. In a full table
            // the pass ends without adding anything.
            for (int n = 0; n < kSummaryItemRowCount; ++n) {
                SummaryItemRow& row = rows[n];
                if (row.TheType == kind && row.TypeIndex == index) break;
                if (row.TheType == 0) {
                    row.TheType = kind;
                    row.TypeIndex = index;
                    row.Display = 0;
                    // The row number can serve as position because the n rows before it already
                    // hold positions 1 to n.
                    row.DisplayIndex = static_cast<int16_t>(n + 1);
                    break;
                }
            }
        }
    }
    return options.encode() != before;
}

// The options record is not const because loading the display settings can register the item and
// replace the record with the merged one.
SummaryItemSetup GetSummaryItemSetup(const QString& pilotName, int32_t kind, int16_t index,
                                     const PilotConfigRecord* config, GlobalOptionsRecord& options,
                                     const QString& dataDirectory) {
    SummaryItemSetup item = NewSummaryItem(pilotName, kind, index, config);
    LoadSummaryItemDisplay(item, options, dataDirectory);
    return item;
}

namespace {
// A count and not a flag, so that with nested ReadOnlySummaryItems objects the end of the inner
// one does not allow writing again while the outer one lives.
int readOnlySummaryItems = 0;
}  // namespace

ReadOnlySummaryItems::ReadOnlySummaryItems() { ++readOnlySummaryItems; }
ReadOnlySummaryItems::~ReadOnlySummaryItems() { --readOnlySummaryItems; }

void LoadSummaryItemDisplay(SummaryItemSetup& item, GlobalOptionsRecord& options, const QString& dataDirectory) {
    // An item of kind 0 and index 0 finds an all-zero unused row here, so it reads as hidden at
    // position 0 and is not registered.
    const int16_t row = FindSummaryItemRow(options.SummaryItems, item.TheType(), item.TypeIndex());
    if (row > 0) {
        item.setDisplay(options.SummaryItems[row - 1].Display != 0);
        item.setDisplayIndex(options.SummaryItems[row - 1].DisplayIndex);
        return;
    }
    // Set before either way out below: the save at the end copies this value into the new row.
    item.setDisplay(false);
    // A full table cannot take the item: it stays hidden, without a position.
    if (SummaryItemRowCount(options.SummaryItems) >= kSummaryItemRowCount || readOnlySummaryItems > 0) {
        item.setDisplayIndex(0);
        return;
    }
    SaveSummaryItemDisplay(item, options, dataDirectory);
}

void SaveSummaryItemDisplay(SummaryItemSetup& item, GlobalOptionsRecord& options, const QString& dataDirectory) {
    // Only the rows this save changes go over the table as the file holds it now.
    const GlobalOptionsRecord read = options;
    SummaryItemRows& rows = options.SummaryItems;
    const int16_t rowCount = SummaryItemRowCount(rows);
    const int16_t row = FindSummaryItemRow(rows, item.TheType(), item.TypeIndex());
    if (row > 0) {
        SummaryItemRow& own = rows[row - 1];
        if (item.DisplayIndex() != own.DisplayIndex) {
            // Only a position of a row in use can be swapped into; anything else would break the run.
            if (item.DisplayIndex() < 1 || item.DisplayIndex() > rowCount)
                RaiseAppError(AppError::IndexOutOfBounds, QString::number(item.DisplayIndex()));
            // The row at the wanted position receives this item's old position, and only then is
            // the item's own position overwritten. Moving an item from 2 to 5 sends the item at 5
            // to 2, so each position stays in use exactly once and no other row moves.
            int32_t otherKind = 0;
            int16_t otherIndex = 0;
            SummaryItemByDisplayIndex(rows, item.DisplayIndex(), otherKind, otherIndex);
            const int16_t other = FindSummaryItemRow(rows, otherKind, otherIndex);
            if (other > 0) rows[other - 1].DisplayIndex = own.DisplayIndex;
        }
        own.Display = item.Display() ? -1 : 0;
        own.DisplayIndex = item.DisplayIndex();
    } else {
        if (rowCount >= kSummaryItemRowCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
        const int16_t kind = ToInt16(item.TheType());
        // A new item goes to the end whatever position it carried: with 30 rows in use it gets
        // position 31. The item is passed by reference, so the caller sees the position it was
        // given.
        item.setDisplayIndex(static_cast<int16_t>(rowCount + 1));
        SummaryItemRow& added = rows[rowCount];
        added.TheType = kind;
        added.TypeIndex = item.TypeIndex();
        added.Display = item.Display() ? -1 : 0;
        added.DisplayIndex = item.DisplayIndex();
    }
    options = WriteGlobalOptionsChanges(dataDirectory, read, options);
}

// Compares with items built without a pilot, so titles such as "28/30 Day" or "GPS 1" are the ones
// that match, not a pilot's own. The search follows display positions, so if two items had the
// same text the one displayed first would win.
void FindSummaryItemByDescription(const QString& text, GlobalOptionsRecord& options, const QString&, int32_t& kind,
                                  int16_t& index) {
    for (int16_t position = 1; position <= SummaryItemTotalCount(); ++position) {
        int32_t positionKind = 0;
        int16_t positionIndex = 0;
        SummaryItemByDisplayIndex(options.SummaryItems, position, positionKind, positionIndex);
        // A position held by no item, or by a kind without a description, names nothing.
        if (!IsDescribedKind(positionKind)) continue;
        // Built with NewSummaryItem and not GetSummaryItemSetup because only the text is needed: a
        // search loads no display settings and registers no row.
        const SummaryItemSetup item = NewSummaryItem(QString(), positionKind, positionIndex, nullptr);
        if (item.Description().compare(text, Qt::CaseInsensitive) == 0) {
            kind = positionKind;
            index = positionIndex;
            return;
        }
    }
    kind = 0;
    index = 0;
}

SummaryItemSetup GetSummaryItemSetup(const QString& pilotName, int32_t kind, int16_t index) {
    DataStore& store = CurrentStore();
    // An empty name selects the database-wide values by passing no configuration. Otherwise the
    // local record need only last for the call, as PilotValuesFrom copies the values out of it.
    if (pilotName.isEmpty())
        return GetSummaryItemSetup(pilotName, kind, index, nullptr, store.OptionsRecord, store.DataDirectory);
    const PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    return GetSummaryItemSetup(pilotName, kind, index, &config, store.OptionsRecord, store.DataDirectory);
}

void SaveSummaryItemDisplay(SummaryItemSetup& item) {
    // The store is held by reference, so the merged record that comes back from the save becomes
    // the cached one.
    DataStore& store = CurrentStore();
    SaveSummaryItemDisplay(item, store.OptionsRecord, store.DataDirectory);
}
