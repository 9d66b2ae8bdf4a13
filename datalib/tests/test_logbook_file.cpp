// A pilot's logbook file ".60L": its 314-byte records and the lookup by date and index.
#include "LogbookEntryRecord.h"
#include "OrvError.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace fixture;

namespace {

// The parts follow each other without a gap: the 30-byte text at 12 ends at 42, the 40-byte one at
// 82, the 100-byte one at 182, the fifteen floats run from 182 to 242, and 72 bytes of filler end
// at 314.
QByteArray EntryBytes(double date, int16_t index, int16_t aircraft) {
    QByteArray b(314, '\0');
    f64(b, 0, date);
    le16(b, 8, index);
    le16(b, 10, aircraft);
    text(b, 12, 30, "SELF");
    text(b, 42, 40, "J Citizen");
    text(b, 82, 100, "  Training circuits");
    f32(b, 182, 0.5f);
    f32(b, 186, 0.25f);
    f32(b, 190, 0.125f);
    // Eight different values, so two swapped role fields would fail the decode test. The float for
    // index 3 goes to 194 + 12 = 206 and comes back as DualNight, 2.5.
    const float roles[8] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f};
    for (int i = 0; i < 8; ++i) f32(b, 194 + 4 * i, roles[i]);
    f32(b, 226, 0.7f);
    f32(b, 230, 0.3f);
    f32(b, 234, 9.0f);  // instructor kinds 4 and 5 are kept, never used
    f32(b, 238, 8.0f);
    // Filler that is not zero: a record that dropped these bytes and encoded zeros would fail the
    // round trip.
    fill(b, 242, 72, char(0xAB));
    return b;
}

}  // namespace

TEST(LogbookEntryRecordTest, DecodesEveryFieldAndKeepsTheUnusedBytes) {
    const QByteArray bytes = EntryBytes(45292.0, 2, 7);
    const LogbookEntryRecord r = LogbookEntryRecord::decode(bytes);
    EXPECT_EQ(r.TheDate, 45292.0);
    EXPECT_EQ(r.EntryIndex, 2);
    EXPECT_EQ(r.AircraftID, 7);
    EXPECT_EQ(r.PilotInCommand.trimmed(), QStringLiteral("SELF"));
    EXPECT_EQ(r.OtherPilotOrCrew.trimmed(), QStringLiteral("J Citizen"));
    EXPECT_EQ(r.Details.trimmed(), QStringLiteral("Training circuits"));
    EXPECT_EQ(r.Instructor[2], 0.125f);
    EXPECT_EQ(r.ICUSDay, 1.0f);
    EXPECT_EQ(r.DualNight, 2.5f);
    EXPECT_EQ(r.CommandDay, 3.0f);
    EXPECT_EQ(r.CoPilotNight, 4.5f);
    EXPECT_EQ(r.InstrumentFlight, 0.7f);
    EXPECT_EQ(r.InstrumentGround, 0.3f);
    EXPECT_EQ(r.Instructor[3], 9.0f);
    // The byte comparison also covers what has no check of its own above, such as the blanks in
    // front of the details text and the 72 filler bytes.
    EXPECT_EQ(r.encode(), bytes);
}

TEST(LogbookFileTest, LoadsTheWholeRecordsOfATruncatedFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Pilot.60L");
    // 2 * 314 + 100 = 728 bytes, so two whole records fit and the last 100 bytes are too short to
    // be a third.
    writeFile(path, EntryBytes(45292.0, 1, 1) + EntryBytes(45293.0, 1, 1) + QByteArray(100, 'x'));
    PilotFileCache<LogbookEntryRecord> cache;
    LoadLogbookFile(path, cache);
    EXPECT_EQ(cache.FilePath, path);
    ASSERT_EQ(cache.Count, 2);
    ASSERT_EQ(cache.Records.size(), 2u);
    // at() counts from 1, unlike the vector behind it, so at(2) is the second record.
    EXPECT_EQ(cache.at(2).TheDate, 45293.0);
    // Loading reads only.
    EXPECT_EQ(readFile(path).size(), 2 * 314 + 100);
}

TEST(LogbookFileTest, AMissingFileIsCreatedEmpty) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/New.60L");
    PilotFileCache<LogbookEntryRecord> cache;
    cache.Count = 3;  // whatever the cache held before is replaced
    LoadLogbookFile(path, cache);
    EXPECT_EQ(cache.Count, 0);
    EXPECT_TRUE(cache.Records.empty());
    EXPECT_TRUE(QFile::exists(path));
    // The folder "gone" does not exist, so here the file cannot be created and the load has to
    // raise an error.
    EXPECT_THROW(LoadLogbookFile(dir.path() + QStringLiteral("/gone/x.60L"), cache), OrvError);
}

TEST(LogbookFileTest, FindsTheFirstEntryOfExactlyThatDateAndIndex) {
    PilotFileCache<LogbookEntryRecord> cache;
    for (const QByteArray& b : {EntryBytes(45292.0, 1, 1), EntryBytes(45293.0, 1, 1), EntryBytes(45292.0, 2, 1),
                                EntryBytes(45292.0, 2, 3), EntryBytes(45292.5, 3, 1)})
        cache.Records.push_back(LogbookEntryRecord::decode(b));
    // Pushing into Records does not change Count, so the test sets it to match the five records.
    cache.Count = 5;
    EXPECT_EQ(FindLogbookEntry(cache, 45292.0, 1), 1);
    // Records 3 and 4 share this date and index and differ in the aircraft; the earlier one wins.
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(FindLogbookEntry(cache, 45292.0, 2), 3);
    EXPECT_EQ(FindLogbookEntry(cache, 45292.0, 3), 0);  // a time part is a different date
    EXPECT_EQ(FindLogbookEntry(cache, 45292.5, 3), 5);
    EXPECT_EQ(FindLogbookEntry(PilotFileCache<LogbookEntryRecord>(), 45292.0, 1), 0);
}
