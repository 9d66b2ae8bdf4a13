// Another folder's aircraft table merged into this folder's: what is appended,
// which ids map, the records refused with their number and why, and a merge that
// would pass 32,767 aircraft refused in words.
#include "AircraftMerge.h"
#include "AppErrors.h"
#include "LogbookRecordBytes.h"
#include "OrvError.h"

#include <gtest/gtest.h>

namespace {

AircraftRecord Record(const AircraftRow& row) { return AircraftRecord::decode(AircraftBytes(row)); }

// A record whose registration field holds the raw bytes given (blank-padded).
AircraftRecord WithRegistrationBytes(int16_t id, const QByteArray& registration) {
    QByteArray bytes = AircraftBytes({id, "", "C172", 0, 0});
    bytes.replace(2, registration.size(), registration);
    return AircraftRecord::decode(bytes);
}

AircraftTable TableOf(std::initializer_list<AircraftRow> rows) {
    AircraftTable table;
    for (const AircraftRow& row : rows) table.Records.push_back(Record(row));
    return table;
}

std::vector<std::pair<int16_t, int16_t>> Pairs(const AircraftIdMapList& map) {
    std::vector<std::pair<int16_t, int16_t>> pairs;
    for (const AircraftUnIntegrated& pair : map) pairs.emplace_back(pair.OriginalAircraftID, pair.AircraftID);
    return pairs;
}

OrvError Refusal(const AircraftTable& table, const std::vector<AircraftRecord>& incoming) {
    try {
        MergeAircraftTables(table, incoming);
    } catch (const OrvError& error) {
        return error;
    }
    ADD_FAILURE() << "the merge was not refused";
    return OrvError(0, QString());
}

}  // namespace

TEST(AircraftMergeTest, KnownRegistrationsMapAndNewOnesAppendUnderAFreeId) {
    const AircraftTable table = TableOf({{1, "VH-AAA", "C172", 0, 0}, {2, "VH-BBB", "PA28", 0, 0}});
    const AircraftMerge merge =
        MergeAircraftTables(table, {Record({1, " vh-bbb", "PA28", 0, 0}), Record({2, "VH-AAA", "C172", 0, 0}),
                                    Record({3, "VH-CCC", "C182", 0, 0}), Record({1, "VH-DDD", "C182", 0, 0})});
    ASSERT_TRUE(merge.Appended);
    ASSERT_EQ(merge.Merged.Count(), 4);
    EXPECT_EQ(merge.Merged.Records[2].AircraftID, 3);
    EXPECT_EQ(merge.Merged.Records[2].trimmedRegistration(), QStringLiteral("VH-CCC"));
    EXPECT_EQ(merge.Merged.Records[3].AircraftID, 4);  // its own id 1 is taken
    EXPECT_EQ(Pairs(merge.Map), (std::vector<std::pair<int16_t, int16_t>>{{1, 2}, {2, 1}, {1, 4}}));

    const AircraftMerge nothingNew = MergeAircraftTables(table, {Record({1, "VH-AAA", "C172", 0, 0})});
    EXPECT_FALSE(nothingNew.Appended);
    EXPECT_TRUE(nothingNew.Map.empty());
}

TEST(AircraftMergeTest, TheFirstOfTwinRegistrationsInTheTableIsTheOneMappedTo) {
    // A table written before the checks may hold a registration twice.
    const AircraftTable table = TableOf({{5, "VH-AAA", "C172", 0, 0}, {6, "vh-aaa", "C172", 0, 0}});
    const AircraftMerge merge = MergeAircraftTables(table, {Record({9, "VH-AAA", "C172", 0, 0})});
    EXPECT_EQ(Pairs(merge.Map), (std::vector<std::pair<int16_t, int16_t>>{{9, 5}}));
}

TEST(AircraftMergeTest, OnceTheTopIdIsTakenTheLowestFreeIdsAreUsedInTurn) {
    const AircraftTable table =
        TableOf({{1, "VH-AAA", "C172", 0, 0}, {3, "VH-BBB", "C172", 0, 0}, {32767, "VH-TOP", "C172", 0, 0}});
    const AircraftMerge merge = MergeAircraftTables(
        table,
        {Record({3, "VH-X", "C172", 0, 0}), Record({1, "VH-Y", "C172", 0, 0}), Record({7, "VH-Z", "C172", 0, 0})});
    EXPECT_EQ(Pairs(merge.Map), (std::vector<std::pair<int16_t, int16_t>>{{3, 2}, {1, 4}}));
    EXPECT_EQ(merge.Merged.Records.back().AircraftID, 7);
}

TEST(AircraftMergeTest, AMergePassing32767AircraftIsRefusedInWordsAndOneReachingItIsNot) {
    AircraftTable table = TableOf({{1, "VH-OWN", "C172", 0, 0}});
    std::vector<AircraftRecord> incoming;
    for (int id = 1; id <= 32766; ++id)
        incoming.push_back(Record({static_cast<int16_t>(id), ("X" + std::to_string(id)).c_str(), "C172", 0, 0}));
    EXPECT_EQ(MergeAircraftTables(table, incoming).Merged.Count(), 32767);

    incoming.push_back(Record({32767, "X32767", "C172", 0, 0}));
    const OrvError refused = Refusal(table, incoming);
    EXPECT_EQ(refused.number(), AppError::General);
    EXPECT_EQ(
        refused.description(),
        QStringLiteral("The aircraft could not be merged: the aircraft table would hold more than 32,767 aircraft."));
}

TEST(AircraftMergeTest, IncomingRecordsTheAircraftWindowWouldRefuseAreNamedAndNothingIsMerged) {
    const AircraftTable table = TableOf({{1, "VH-AAA", "C172", 0, 0}});
    const AircraftRecord good = Record({1, "VH-GOOD", "C172", 0, 0});
    const QString invalidCharacters =
        QStringLiteral("its registration or type holds a control character or a byte Windows-1252 leaves undefined.");
    const struct {
        const char* what;
        AircraftRecord record;
        QString message;
    } cases[] = {
        {"a blank registration", Record({2, "  ", "C172", 0, 0}),
         QStringLiteral(
             "Record 2 of the aircraft table: The aircraft registration number is invalid, please try again.")},
        {"a blank type", Record({2, "VH-B", "", 0, 0}),
         QStringLiteral("Record 2 of the aircraft table (VH-B): The aircraft type is invalid, please try again.")},
        {"a never-written record", AircraftRecord::decode(QByteArray(46, '\0')),
         QStringLiteral("Record 2 of the aircraft table: its aircraft id 0 is not above 0.")},
        {"a negative id", Record({-5, "VH-B", "C172", 0, 0}),
         QStringLiteral("Record 2 of the aircraft table (VH-B): its aircraft id -5 is not above 0.")},
        {"a NUL inside", WithRegistrationBytes(2, QByteArray("VH\0B", 4)),
         QStringLiteral("Record 2 of the aircraft table: ") + invalidCharacters},
        {"a line end", WithRegistrationBytes(2, "VH\r\nB"),
         QStringLiteral("Record 2 of the aircraft table: ") + invalidCharacters},
        {"a byte Windows-1252 leaves undefined",
         WithRegistrationBytes(2,
                               "VH\x81"
                               "B"),
         QStringLiteral("Record 2 of the aircraft table: ") + invalidCharacters},
        {"a registration twice", Record({2, "vh-good ", "C172", 0, 0}),
         QStringLiteral("Record 1 of the aircraft table (VH-GOOD): Duplicate registration number entered, please try "
                        "again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OrvError refused = Refusal(table, {good, c.record});
        EXPECT_EQ(refused.number(), AppError::General);
        EXPECT_EQ(refused.description(), c.message);
    }
    // Characters of Windows-1252 beyond ASCII are the table's own.
    EXPECT_NO_THROW(MergeAircraftTables(table, {good, WithRegistrationBytes(2, "F-\xC9T\xC9")}));
}

TEST(AircraftMergeTest, ATypeInTwoEngineSettingsMergesAsItCameAndIsNamed) {
    // This folder's C172 is single piston; the incoming folder set its C172s up otherwise.
    const AircraftTable table = TableOf({{1, "VH-AAA", "C172", 0, 0}, {2, "VH-JET", "B737", 1, 1}});
    const struct {
        const char* what;
        std::vector<AircraftRecord> incoming;
        QStringList named;
    } cases[] = {
        {"one type in two settings within the incoming table",
         {Record({1, "VH-X", "PA28", 0, 0}), Record({2, "VH-Y", "pa28 ", 1, 0})},
         {QStringLiteral("PA28")}},
        {"a type set up otherwise than here", {Record({7, "VH-CCC", "c172", 1, 1})}, {QStringLiteral("C172")}},
        {"a turbo-jet beside a turbo-prop, both turbine in the window", {Record({3, "VH-JET2", "B737", 1, 2})}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AircraftMerge merge = MergeAircraftTables(table, c.incoming);
        EXPECT_EQ(merge.Merged.Records.size(), table.Records.size() + c.incoming.size());
        for (size_t i = 0; i < c.incoming.size(); ++i) {
            const AircraftRecord& kept = merge.Merged.Records[table.Records.size() + i];
            EXPECT_EQ(kept.Engines, c.incoming[i].Engines);
            EXPECT_EQ(kept.EngineType, c.incoming[i].EngineType);
        }
        EXPECT_EQ(merge.TypesInTwoSettings, c.named);
        // The merged table merges again, into itself and into a folder that never saw it.
        EXPECT_NO_THROW(MergeAircraftTables(merge.Merged, merge.Merged.Records));
        EXPECT_NO_THROW(MergeAircraftTables(TableOf({{1, "VH-ZZZ", "C172", 0, 0}}), merge.Merged.Records));
    }
}
