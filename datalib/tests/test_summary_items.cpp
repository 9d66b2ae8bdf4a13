// The program-wide summary display table and the summary items built over it.
#include "DataStore.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "RecordFixture.h"
#include "SummaryItemSetups.h"
#include "SummaryItemTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <utility>
#include <vector>

using namespace fixture;

namespace {

// Exercises the table of summary rows kept in the options record and in GlobalOptions.dat, and the
// items built from it. A row holds a kind, an index within the kind, a display flag and a display
// position, and the positions of the rows in use are expected to stay distinct. Fetching an item
// whose kind has no row adds one, so even a read can change both the record and the file. The
// first fixture calls the functions directly on its own record, while the second goes through the
// collection, which works on the current store.
constexpr int kAppBase = static_cast<int>(0x80040000u);

// Lists the kind and index of the rows in use in the order they are stored, which is not the
// display order once positions have been swapped. Unused rows at the end of the table are left
// out.
std::vector<std::pair<int, int>> RowsInUse(const SummaryItemRows& rows) {
    std::vector<std::pair<int, int>> used;
    used.reserve(static_cast<size_t>(SummaryItemRowCount(rows)));
    for (int n = 0; n < SummaryItemRowCount(rows); ++n) used.emplace_back(rows[n].TheType, rows[n].TypeIndex);
    return used;
}

// Runs the call and returns the number of the OrvError it raises, or 0 if it raises nothing. Any
// other exception passes through and fails the test.
template <typename F>
int ErrorNumberOf(F&& call) {
    try {
        call();
    } catch (const OrvError& e) {
        return e.number();
    }
    return 0;
}

// A data folder whose options record has been completed, as an open leaves it.
class SummaryTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The slash is part of the folder string because file names are appended to it directly.
        folder = dir.path() + QStringLiteral("/");
        options = ReadGlobalOptionsFile(folder);
        CompleteSummaryItemTable(options, folder);
    }
    // Without a configuration this gives the database-wide item, under an empty pilot name; with
    // one, the item takes its window, limits and names from that pilot. The fetch may append a row
    // to options and write the file, so tests that compare bytes take their snapshot with this in
    // mind.
    SummaryItemSetup item(int32_t kind, int16_t index, const PilotConfigRecord* config = nullptr) {
        return GetSummaryItemSetup(config ? QStringLiteral("Pilot") : QString(), kind, index, config, options, folder);
    }
    // Reads the disk on each call, which lets a test tell a change that was written from one that
    // exists only in options.
    QByteArray fileBytes() const { return readFile(folder + QStringLiteral("GlobalOptions.dat")); }

    QTemporaryDir dir;
    QString folder;
    GlobalOptionsRecord options;
};

}  // namespace

TEST_F(SummaryTable, AFreshFolderGetsThirtyRowsWithTheRemainingTimesShown) {
    // Pairs of kind and index in stored order. The order matters because a new row's position is
    // its row number, and the six remaining-time rows of kinds -2 and -4 must come first to be the
    // ones shown.
    const std::vector<std::pair<int, int>> expected = {
        {-2, 1},  {-2, 2}, {-4, 1},  {-4, 2},  {-4, 3},  {-4, 4},  {-1, 1},  {-1, 2},  {-3, 1},  {-3, 2},
        {-3, 3},  {-3, 4}, {-15, 1}, {-15, 2}, {-16, 1}, {-14, 1}, {-14, 2}, {-14, 3}, {-14, 4}, {-13, 1},
        {-12, 1}, {-5, 1}, {-9, 1},  {-10, 1}, {-11, 1}, {-6, 1},  {-7, 1},  {-8, 1},  {-17, 1}, {-18, 1}};
    EXPECT_EQ(RowsInUse(options.SummaryItems), expected);
    for (int n = 0; n < 30; ++n) {
        EXPECT_EQ(options.SummaryItems[n].DisplayIndex, n + 1);
        // A true flag is stored as -1, not 1.
        EXPECT_EQ(options.SummaryItems[n].Display, n < 6 ? -1 : 0) << n;
    }
    // Written at once, row 30 at byte 259 + 29 x 108.
    const QByteArray file = fileBytes();
    // Rows start at byte 259 and take 108 bytes each, so the table of 50 ends at byte 5659 and
    // another 168 bytes follow it.
    ASSERT_EQ(file.size(), 5827);
    // Row 30 starts at 259 + 3132 = 3391. The kind is the first field of a row and the position
    // lies 6 bytes in.
    EXPECT_EQ(readLe16(file, 259 + 29 * 108), -18);
    EXPECT_EQ(readLe16(file, 259 + 29 * 108 + 6), 30);
    EXPECT_EQ(SummaryItemTotalCount(), 30);
}

TEST_F(SummaryTable, CompletingAgainChangesNothing) {
    const QByteArray before = options.encode();
    // The table was completed in SetUp, so a second pass must find each default row present and
    // add no duplicates.
    CompleteSummaryItemTable(options, folder);
    EXPECT_EQ(options.encode(), before);
}

TEST_F(SummaryTable, AFullTableGetsNoDefaultsAndKeepsEveryRow) {
    // Fills all 50 rows with kinds -30 to -79, none of which is a default, and gives them
    // positions 50 down to 1. The default kinds are then all missing, but there is no free row to
    // put them in.
    for (int n = 0; n < 50; ++n) {
        options.SummaryItems[n] = SummaryItemRow{int16_t(-30 - n), 1, 0, int16_t(50 - n), QByteArray(100, 'r')};
    }
    const QByteArray before = options.encode();
    CompleteSummaryItemTable(options, folder);
    EXPECT_EQ(options.encode(), before);

    // A kind without a row cannot be registered: it is hidden, without a position, and nothing is written.
    const QByteArray file = fileBytes();
    SummaryItemSetup extra = item(-19, 1);
    EXPECT_FALSE(extra.Display());
    EXPECT_EQ(extra.DisplayIndex(), 0);
    EXPECT_EQ(fileBytes(), file);
    // An item without a row can be fetched but not saved, and the failed save leaves the table as
    // it was.
    EXPECT_EQ(ErrorNumberOf([&] { SaveSummaryItemDisplay(extra, options, folder); }), 9);
    EXPECT_EQ(options.encode(), before);
}

TEST_F(SummaryTable, FetchingAKindWithoutARowAppendsItHiddenOnce) {
    // Kind -19 is not among the thirty defaults, so the fetch itself adds it as row 31, hidden and
    // in the next free position.
    const SummaryItemSetup instrument = item(dbSummaryItemInstrumentTime, 1);
    EXPECT_FALSE(instrument.Display());
    EXPECT_EQ(instrument.DisplayIndex(), 31);
    EXPECT_EQ(options.SummaryItems[30].TheType, -19);
    // The row is on disk already, although nothing was saved explicitly.
    EXPECT_EQ(readLe16(fileBytes(), 259 + 30 * 108), -19);

    const QByteArray after = options.encode();
    // The second fetch finds the row added by the first, so the table does not grow again.
    EXPECT_EQ(item(dbSummaryItemInstrumentTime, 1).DisplayIndex(), 31);
    EXPECT_EQ(options.encode(), after);

    // A kind outside the enumeration is an item too: no defaults, a hidden row of its own.
    const SummaryItemSetup odd = item(-30, 1);
    EXPECT_EQ(odd.DisplayIndex(), 32);
    EXPECT_EQ(odd.Title(), QString());
    EXPECT_EQ(odd.Days(), 0);
    EXPECT_EQ(odd.DataType(), 0);
    // Such a kind can be fetched and given a row, but asking for the name of its type still raises
    // an error.
    EXPECT_EQ(ErrorNumberOf([&] { odd.TypeDescription(); }), 1);
}

TEST_F(SummaryTable, SavingANewPositionSwapsPlacesWithItsHolder) {
    SummaryItemSetup third = item(-4, 1);  // position 3
    ASSERT_EQ(third.DisplayIndex(), 3);
    third.setDisplayIndex(1);
    SaveSummaryItemDisplay(third, options, folder);
    // The row keeps its place in the table and only the position numbers move: the third row takes
    // 1, and the first row, which held 1, takes 3.
    EXPECT_EQ(options.SummaryItems[2].DisplayIndex, 1);
    EXPECT_EQ(options.SummaryItems[0].DisplayIndex, 3);
    EXPECT_EQ(GlobalOptionsRecord::decode(fileBytes()).encode(), options.encode());

    // The setup window's pass: every listed position saved with its row number.
    std::vector<SummaryItemSetup> listed;
    // Positions no longer match row numbers after the swap, so each item is looked up by position.
    for (int16_t position = 1; position <= 30; ++position) {
        int32_t kind;
        int16_t index;
        SummaryItemByDisplayIndex(options.SummaryItems, position, kind, index);
        listed.push_back(item(kind, index));
    }
    // Reversing makes the pass move items: the one at position 30 is saved as 1, which sends the
    // item at 1 to 30. Later saves therefore meet rows that earlier ones have already moved, while
    // the copies in listed still hold the positions they were fetched with.
    std::reverse(listed.begin(), listed.end());
    for (int16_t row = 1; row <= 30; ++row) {
        listed[row - 1].setDisplayIndex(row);
        SaveSummaryItemDisplay(listed[row - 1], options, folder);
    }
    std::vector<int> positions;
    positions.reserve(30);
    for (int n = 0; n < 30; ++n) positions.push_back(options.SummaryItems[n].DisplayIndex);
    // Once sorted, the positions must be exactly 1 to 30, which shows that no save left a
    // duplicate or a gap. Which item ended up where is not checked.
    std::sort(positions.begin(), positions.end());
    for (int n = 0; n < 30; ++n) EXPECT_EQ(positions[n], n + 1);
}

TEST_F(SummaryTable, APositionOutsideTheRowsInUseIsRefused) {
    const QByteArray before = options.encode();
    // With thirty rows in use the valid positions are 1 to 30, so 31 is refused although the table
    // has room for more rows.
    for (int16_t bad : {int16_t(0), int16_t(-3), int16_t(31)}) {
        SummaryItemSetup shown = item(-2, 1);
        // The setter takes any of these values; the refusal comes from the save, before the record
        // is touched.
        shown.setDisplayIndex(bad);
        EXPECT_EQ(ErrorNumberOf([&] { SaveSummaryItemDisplay(shown, options, folder); }), kAppBase + 2) << bad;
        EXPECT_EQ(options.encode(), before);
    }
}

TEST_F(SummaryTable, DatabaseWideItemsCarryTheSharedTitlesAndNoLimits) {
    // The length of this window is a pilot's own setting. Without a pilot the title names both
    // lengths and Days is 0, so callers cannot use Days as a window here.
    const SummaryItemSetup flight = item(-3, 3);
    EXPECT_EQ(flight.Title(), QStringLiteral("28/30 Day"));
    EXPECT_EQ(flight.DaysString(), QStringLiteral("28/30"));
    EXPECT_EQ(flight.Days(), 0);
    EXPECT_EQ(flight.Description(), QStringLiteral("Flight - 28/30 Day"));
    // A description is the kind's text, a dash and the title, which repeats the word for RNAV. A
    // pilot's RNAV item has the single word.
    EXPECT_EQ(item(-16, 1).Description(), QStringLiteral("RNAV - RNAV"));
    EXPECT_EQ(item(-15, 2).Title(), QStringLiteral("GPS 2"));
    EXPECT_EQ(item(-15, 2).Days(), 180);
    EXPECT_EQ(item(-4, 2).HourLimit(), 0);
    EXPECT_EQ(item(-2, 1).Description(), QStringLiteral("Duty Remaining - 7 Day"));
    // An item without a window gives "0" as its text of days, not an empty string.
    EXPECT_EQ(item(-7, 1).DaysString(), QStringLiteral("0"));
}

TEST_F(SummaryTable, EveryItemKnowsTheDayValueItTotalsAndItsPlaceInTheTotals) {
    struct Case {
        int32_t kind;
        int16_t index;
        const char* title;
        // dataField is the day value an item totals and fieldIndex its place in the pilot's
        // totals; 0 means it has none. Completed and remaining items share the first but not the
        // second: kinds -1 and -2 both total field 7, but are found at places 1 and 3 for 7 days.
        int16_t days, dataField, fieldIndex;
    };
    // The last case shows that index 0 gives an empty item, whereas an index above the kind's
    // count raises an error.
    const Case cases[] = {
        {-1, 1, "7 Day", 7, 7, 1},      {-1, 2, "14 Day", 14, 7, 2},    {-2, 1, "7 Day", 7, 7, 3},
        {-2, 2, "14 Day", 14, 7, 4},    {-3, 1, "7 Day", 7, 2, 5},      {-3, 4, "365 Day", 365, 2, 8},
        {-4, 2, "14 Day", 14, 2, 10},   {-4, 3, "28/30 Day", 0, 2, 11}, {-5, 1, "90 Day", 90, 15, 14},
        {-6, 1, "90 Day", 90, 16, 15},  {-7, 1, "Due", 0, 16, 16},      {-8, 1, "Required", 0, 16, 17},
        {-9, 1, "90 Day", 90, 17, 18},  {-10, 1, "Due", 0, 17, 19},     {-11, 1, "Required", 0, 17, 20},
        {-12, 1, "90 Day", 90, 14, 13}, {-13, 1, "90 Day", 90, 22, 28}, {-14, 1, "ILS", 35, 8, 21},
        {-14, 2, "VOR", 90, 10, 22},    {-14, 3, "NDB", 90, 9, 23},     {-14, 4, "DGA", 90, 11, 24},
        {-15, 1, "GPS 1", 180, 12, 26}, {-16, 1, "RNAV", 90, 0, 25},    {-17, 1, "", 0, 0, 0},
        {-18, 1, "", 0, 0, 0},          {-19, 1, "90 Day", 90, 0, 0},   {-20, 1, "365 Day", 365, 3, 0},
        {-21, 1, "90 Day", 90, 1, 40},  {-22, 1, "", 0, 0, 0},          {-3, 0, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SummaryItemSetup s = item(c.kind, c.index);
        EXPECT_EQ(s.Title(), QString::fromLatin1(c.title)) << c.kind << "," << c.index;
        EXPECT_EQ(s.Days(), c.days) << c.kind << "," << c.index;
        EXPECT_EQ(s.DataField(), c.dataField) << c.kind << "," << c.index;
        EXPECT_EQ(s.FieldIndex(), c.fieldIndex) << c.kind << "," << c.index;
        // Only the two remaining-time kinds have an hour limit, so all the others must report that
        // they use none.
        const bool remaining = c.kind == -2 || c.kind == -4;
        if (remaining)
            EXPECT_EQ(s.HourLimitUsageMethod(), dbSummaryItemSetupHourLimitFixed);
        else
            EXPECT_EQ(s.HourLimitUsageMethod(), dbSummaryItemSetupHourLimitNone);
    }
}

TEST_F(SummaryTable, APilotsItemsTakeTheirWindowLimitsAndUnitsFromTheConfiguration) {
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setFlightTimeDays(30);
    // A limit of 0 hours means that no limit is set, which is why HourLimitSpecified is false for
    // this window below.
    config.setMaxFlightHours(1, 0);
    config.setMaxFlightHours(3, 100);
    config.setMaxDutyHours(2, 60);
    config.setGPSUnits(2);
    // The name comes back as ten characters, KLN94 and five blanks, so code that compares titles
    // has to allow for the padding.
    config.setGPSName(1, QStringLiteral("KLN94"));

    const SummaryItemSetup flight = item(-3, 3, &config);
    EXPECT_EQ(flight.Title(), QStringLiteral("30 Day"));
    EXPECT_EQ(flight.DaysString(), QStringLiteral("30"));
    EXPECT_EQ(flight.Days(), 30);
    EXPECT_EQ(item(-4, 3, &config).HourLimit(), 100);
    EXPECT_TRUE(item(-4, 3, &config).HourLimitSpecified());
    EXPECT_FALSE(item(-4, 1, &config).HourLimitSpecified());
    EXPECT_EQ(item(-2, 2, &config).HourLimit(), 60);
    EXPECT_EQ(item(-16, 1, &config).Description(), QStringLiteral("RNAV"));
    // Unit names are titles as stored, blank padding included.
    EXPECT_EQ(item(-15, 1, &config).Title(), QStringLiteral("KLN94     "));
    EXPECT_EQ(item(-15, 1, &config).Days(), 180);

    // A window of 0 days still gives "0 Day". The "28/30" title depends on there being no
    // configuration, not on the value in it.
    config.setFlightTimeDays(0);
    EXPECT_EQ(item(-3, 3, &config).Title(), QStringLiteral("0 Day"));
}

TEST_F(SummaryTable, HourLimitMembersWorkOnRemainingTimesOnly) {
    const int locked = kAppBase + 8;
    SummaryItemSetup completed = item(-3, 1);
    // A completed total has no limit to read, set or test, so all three members raise the locked
    // error and do not answer 0 or false.
    EXPECT_EQ(ErrorNumberOf([&] { completed.HourLimit(); }), locked);
    EXPECT_EQ(ErrorNumberOf([&] { completed.setHourLimit(5); }), locked);
    EXPECT_EQ(ErrorNumberOf([&] { completed.HourLimitSpecified(); }), locked);
    SummaryItemSetup remaining = item(-4, 1);
    // A remaining time can refuse as well: this item's limit is the fixed kind, and the calculated
    // limit is locked for it.
    EXPECT_EQ(ErrorNumberOf([&] { remaining.HourLimitCalculated(45000.0); }), locked);
    remaining.setHourLimit(30);
    EXPECT_TRUE(remaining.HourLimitSpecified());
    EXPECT_EQ(item(-14, 2).InstrumentApproachesRequiredInDays(), 1);
    // The number of approaches required belongs to the instrument approach kind, so the flight
    // check, kind -13, refuses it.
    EXPECT_EQ(ErrorNumberOf([&] { item(-13, 1).InstrumentApproachesRequiredInDays(); }), locked);
}

TEST_F(SummaryTable, AnIndexBeyondTheKindIsOutOfBounds) {
    try {
        // Flight remaining has four windows, so 5 is the first index beyond them.
        item(dbSummaryItemFlightRemainingTime, 5);
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), kAppBase + 2);
        EXPECT_EQ(e.description(), QStringLiteral("Index: 5 out of bounds"));
    }
}

TEST(SummaryItemKinds, CountsDataTypesAndDescriptionsFollowTheKindTable) {
    struct Case {
        int32_t kind;
        // How many indexes the kind has, starting at 1.
        int16_t perType;
        int16_t dataType;
        const char* description;  // null: the kind has none
    };
    // Kinds outside the enumeration, such as 0 and -30, count as one item with data type 0. Only
    // asking for their description is an error.
    const Case cases[] = {
        {-1, 2, 4, "Duty"},
        {-2, 2, 4, "Duty Remaining"},
        {-3, 4, 4, "Flight"},
        {-4, 4, 4, "Flight Remaining"},
        {-6, 1, 2, "Night Takeoffs"},
        {-13, 1, 0, "Instrument Flight Check"},
        {-14, 4, 2, "Instrument Approach"},
        {-15, 2, 2, "GPS Approach"},
        {-17, 1, 8, "Earliest Sign on"},
        {-18, 1, 7, "Last Entry"},
        {-19, 1, 4, nullptr},
        {-22, 1, 0, nullptr},
        {0, 1, 0, nullptr},
        {-30, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryItemsPerType(c.kind), c.perType) << c.kind;
        EXPECT_EQ(SummaryItemDataType(c.kind), c.dataType) << c.kind;
        if (c.description) {
            EXPECT_EQ(SummaryItemTypeDescriptionOf(c.kind), QString::fromLatin1(c.description));
        } else {
            try {
                SummaryItemTypeDescriptionOf(c.kind);
                FAIL() << c.kind;
            } catch (const OrvError& e) {
                EXPECT_EQ(e.number(), 1);
                // The text ends with the kind that was asked for, so the expected string is built
                // for each case.
                EXPECT_EQ(e.description(), QStringLiteral("Invalid enum: ") + QString::number(c.kind));
            }
        }
    }
}

// The published collection over the store's cached table.
class SummaryCollection : public ::testing::Test {
protected:
    // The collection takes no folder or record of its own, so the current store must be given
    // both, and a completed table, before setups is used. Each test replaces what the one before
    // it left in the store.
    void SetUp() override {
        DataStore& store = CurrentStore();
        store.DataDirectory = dir.path() + QStringLiteral("/");
        store.OptionsRecord = ReadGlobalOptionsFile(store.DataDirectory);
        CompleteSummaryItemTable(store.OptionsRecord, store.DataDirectory);
    }
    QTemporaryDir dir;
    SummaryItemSetups setups;
};

TEST_F(SummaryCollection, ItemResolvesKindsPositionsAndDescriptions) {
    // Count gives the rows in use, not the 50 the table can hold.
    EXPECT_EQ(setups.Count(), 30);
    // A negative number is a kind, and the index is 1 when it is not given.
    const SummaryItemSetup byKind = setups.Item(OrvVariant::fromInteger(-18));
    EXPECT_EQ(byKind.TheType(), -18);
    EXPECT_EQ(byKind.TypeIndex(), 1);
    const SummaryItemSetup byLongKind = setups.Item(OrvVariant::fromLong(-3), 2);
    EXPECT_EQ(byLongKind.TypeIndex(), 2);
    EXPECT_EQ(byLongKind.Title(), QStringLiteral("14 Day"));
    // A positive number is a display position. Position 3 is the third default row, the first of
    // kind -4.
    const SummaryItemSetup byPosition = setups.Item(OrvVariant::fromInteger(3));
    EXPECT_EQ(byPosition.TheType(), -4);
    EXPECT_EQ(byPosition.TypeIndex(), 1);
    // Text is matched against the description without regard to case.
    const SummaryItemSetup byText = setups.Item(OrvVariant(QStringLiteral("flight remaining - 7 day")));
    EXPECT_EQ(byText.TheType(), -4);
    EXPECT_EQ(byText.TypeIndex(), 1);
    EXPECT_EQ(setups.ItemFromEnum(dbSummaryItemGPSApproach, 2).Title(), QStringLiteral("GPS 2"));

    // Nothing matching gives the empty item.
    const SummaryItemSetup none = setups.Item(OrvVariant(QStringLiteral("Flight Remaining - 28 Day")));
    EXPECT_EQ(none.TheType(), 0);
    EXPECT_EQ(none.TypeIndex(), 0);
    // A position beyond the rows in use gives the empty item too, unlike a save to such a
    // position, which raises an error.
    EXPECT_EQ(setups.Item(OrvVariant::fromInteger(45)).TheType(), 0);
}

TEST_F(SummaryCollection, ItemRefusesValuesThatAreNeitherIntegersNorTexts) {
    // The type decides, not the value: a Double of exactly 1.0 is refused although an Integer 1
    // would be a valid position.
    for (const OrvVariant& v : {OrvVariant::fromByte(1), OrvVariant::fromDouble(1.0), OrvVariant::fromSingle(1.0f),
                                OrvVariant::fromDate(45000.0), OrvVariant()}) {
        try {
            setups.Item(v);
            FAIL() << "accepted";
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), kAppBase + 4);
            EXPECT_EQ(e.description(), QStringLiteral("Invalid data type, expected Integer or String"));
        }
    }
}

TEST_F(SummaryCollection, SaveWritesThroughToTheStoresTable) {
    SummaryItemSetup last = setups.ItemFromEnum(dbSummaryItemLastEntry, 1);
    // Changes only this copy of the item. The store's table and the file follow when Save is
    // called.
    last.setDisplay(true);
    last.Save();
    EXPECT_TRUE(setups.ItemFromEnum(dbSummaryItemLastEntry, 1).Display());
    const QByteArray file = readFile(dir.path() + QStringLiteral("/GlobalOptions.dat"));
    // Last Entry is row 30, and its display flag lies 4 bytes into the row, stored as -1 for
    // shown.
    EXPECT_EQ(readLe16(file, 259 + 29 * 108 + 4), -1);
}
