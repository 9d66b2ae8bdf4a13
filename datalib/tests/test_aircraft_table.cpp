// The aircraft table "Aircraft.dat" and the aircraft types derived from it.
#include "AircraftTable.h"
#include "OrvError.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace fixture;

namespace {

// Lays out one 46-byte record by hand, so the tests compare against bytes that do not come from
// AircraftRecord::encode(). The id is at 0, the registration in bytes 2 to 21, the type in 22 to
// 41, the engines at 42 and the engine type at 44. A change to the stored layout has to be
// repeated here.
QByteArray AircraftBytes(int16_t id, const char* registration, const char* type, int16_t engines, int16_t engineType) {
    QByteArray b(46, '\0');
    le16(b, 0, id);
    text(b, 2, 20, registration);
    text(b, 22, 20, type);
    le16(b, 42, engines);
    le16(b, 44, engineType);
    return b;
}

// Decodes the records straight into memory in the order given, so the lookup and grouping tests
// need no file. Their expected positions depend on that order.
AircraftTable TableOf(std::initializer_list<QByteArray> records) {
    AircraftTable table;
    for (const QByteArray& r : records) table.Records.push_back(AircraftRecord::decode(r));
    return table;
}

}  // namespace

TEST(AircraftRecordTest, DecodesItsFieldsAndEncodesTheSameBytes) {
    QByteArray bytes = AircraftBytes(7, " VH-ABC", "C172", 1, 2);
    // Byte 41 is the last one of the type field (22 + 19). trimmedType() must still give "C172"
    // with it there, while encode() must return it untouched, so decoding cannot keep just a
    // trimmed copy.
    bytes[41] = '\0';  // a NUL in the padding survives a round trip
    const AircraftRecord r = AircraftRecord::decode(bytes);
    EXPECT_EQ(r.AircraftID, 7);
    // The leading blank is dropped by this accessor, yet the byte comparison at the end needs it
    // kept in the record.
    EXPECT_EQ(r.trimmedRegistration(), QStringLiteral("VH-ABC"));
    EXPECT_EQ(r.trimmedType(), QStringLiteral("C172"));
    EXPECT_EQ(r.Engines, orvMultiEngine);
    EXPECT_EQ(r.EngineType, orvTurboJetEngine);
    EXPECT_EQ(r.encode(), bytes);
}

TEST(AircraftTableTest, AnEmptyOrMissingFileGetsAFirstAircraft) {
    QTemporaryDir dir;
    const QString path = AircraftFilePath(dir.path());
    const AircraftTable table = LoadAircraftFile(path);
    ASSERT_EQ(table.Count(), 1);
    // The first aircraft is written to disk as well as returned: exactly one record with id 1 and
    // zero in both engine fields.
    EXPECT_EQ(readFile(path), AircraftBytes(1, "AAA", "C000", 0, 0));
    EXPECT_EQ(BuildAircraftTypeTable(table).Entries.at(0).TheType, QStringLiteral("C000"));

    // Another folder's empty table is numbered after this folder's highest id.
    const QString other = dir.path() + QStringLiteral("/other.dat");
    writeFile(other, QByteArray());
    // The second argument becomes the id of the first aircraft; without it the id was 1.
    EXPECT_EQ(LoadAircraftFile(other, 8).Records.at(0).AircraftID, 8);
    EXPECT_EQ(readLe16(readFile(other), 0), 8);
}

TEST(AircraftTableTest, LoadsWholeRecordsOnlyAndWritesThemBackUnchanged) {
    QTemporaryDir dir;
    const QString path = AircraftFilePath(dir.path());
    const QByteArray two = AircraftBytes(1, "VH-AAA", "C172", 0, 0) + AircraftBytes(5, "VH-BBB", "BE20", 1, 1);
    // Two records are 92 bytes and the tail adds 7, so 99 bytes hold two whole records and a
    // remainder that is ignored.
    writeFile(path, two + QByteArray("partial"));
    const AircraftTable table = LoadAircraftFile(path);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Records[1].AircraftID, 5);
    // Takes no path, so the table has to remember the file it was loaded from. The rewrite
    // shortens the file from 99 to 92 bytes.
    WriteAircraftFile(table);
    EXPECT_EQ(readFile(path), two);
}

TEST(AircraftTableTest, AMissingFolderIsAFileError) {
    QTemporaryDir dir;
    // A missing file is created, but a missing folder is not: the load throws instead.
    EXPECT_THROW(LoadAircraftFile(dir.path() + QStringLiteral("/gone/Aircraft.dat")), OrvError);
}

TEST(AircraftTableTest, LookupsByIdAndRegistration) {
    const AircraftTable table =
        TableOf({AircraftBytes(1, "ABC", "C172", 0, 0), AircraftBytes(2, "  xyz  ", "PA28", 0, 0),
                 AircraftBytes(5, "DEF", "C172", 0, 0), AircraftBytes(2, "GHI", "BE20", 1, 1)});
    EXPECT_EQ(HighestAircraftID(table), 5);
    EXPECT_EQ(HighestAircraftID(AircraftTable()), 0);
    // Positions count from 1, which leaves 0 free to mean "not found". Id 2 stands at positions 2
    // and 4, and 4 is returned.
    EXPECT_EQ(FindAircraftIndex(table, 2), 4);  // the last record of a repeated id
    EXPECT_EQ(FindAircraftIndex(table, 9), 0);
    EXPECT_EQ(FindAircraftIDByRegistration(table, QStringLiteral("abc")), 1);
    // The stored "  xyz  " is trimmed and compared without regard to case.
    EXPECT_EQ(FindAircraftIDByRegistration(table, QStringLiteral("XYZ")), 2);
    EXPECT_EQ(FindAircraftIDByRegistration(table, QStringLiteral(" ABC")), 0);  // the text itself is not trimmed
}

TEST(AircraftTableTest, TypesGroupByExactTextInOrderOfFirstAppearance) {
    const AircraftTable table = TableOf({AircraftBytes(1, "A1", "C172", 0, 0), AircraftBytes(2, "A2", "  C172", 1, 1),
                                         AircraftBytes(3, "A3", "c172", 1, 0), AircraftBytes(4, "A4", "BE20", 1, 1),
                                         AircraftBytes(6, "A6", "C172", 0, 0)});
    const std::vector<AircraftTypeGroup> groups = GroupAircraftByType(table);
    // Five records give three groups: the leading blanks of "  C172" are trimmed away, so aircraft
    // 2 joins aircraft 1, but case counts and "c172" stays apart.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].TheType, QStringLiteral("C172"));
    EXPECT_EQ(groups[0].AircraftIDs, (std::vector<int16_t>{1, 2, 6}));
    EXPECT_EQ(groups[1].TheType, QStringLiteral("c172"));
    EXPECT_EQ(groups[2].AircraftIDs, (std::vector<int16_t>{4}));

    // A type's engines are those of its first aircraft.
    const AircraftTypeTable types = BuildAircraftTypeTable(table);
    ASSERT_EQ(types.Count(), 3);
    // Aircraft 2 has the same type with engine values 1 and 1, but aircraft 1 comes first with 0
    // and 0.
    EXPECT_EQ(types.Entries[0].Engines, orvSingleEngine);
    EXPECT_EQ(types.Entries[0].EngineType, orvPistonEngine);
    EXPECT_EQ(types.Entries[1].Engines, orvMultiEngine);
}

TEST(AircraftTableTest, ARepeatedIdGroupsUnderItsLastRecordsType) {
    const AircraftTable table = TableOf({AircraftBytes(3, "A", "C172", 0, 0), AircraftBytes(3, "B", "PA28", 1, 0)});
    const std::vector<AircraftTypeGroup> groups = GroupAircraftByType(table);
    // Each record's type is looked up through its id, and the last record with id 3 says "PA28".
    // So "C172" forms no group, and the id is listed once for each of the two records.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].TheType, QStringLiteral("PA28"));
    EXPECT_EQ(groups[0].AircraftIDs, (std::vector<int16_t>{3, 3}));
}
