// A package is held to every record of its pilot before anything is installed: an
// impossible day or entry anywhere refuses it, naming the file, the record and the
// value; what the program itself makes goes in, a type in two engine settings too.
#include "DateSerial.h"
#include "ImportChecks.h"
#include "PackageImportFixture.h"
#include "VbFormat.h"

#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace {

// Bytes of one day record. Record numbers count from 1, so record n starts at (n - 1) * kDay:
// record 100 at 99 * 168 = 16632.
constexpr int kDay = 168;
// Bytes of one logbook entry, counted the same way: entry 50 starts at 49 * 314 = 15386.
constexpr int kEntry = 314;
// A day and an entry far from today and from the last entry date, which a work-out of the pilot looks at.
constexpr qsizetype kDayRecord = 100;
constexpr qsizetype kEntryRecord = 50;
// The offset of a record's cell (0 the first) of four bytes.
constexpr qsizetype Cell(qsizetype cell) { return cell * 4; }

// Gives the dates in the expected messages, so they are worked out from the stored serial and not
// typed in.
QString dateText(double serial) { return FormatDate(serial, QStringLiteral("dd-mmm-yy")); }

// Keeps one unchanged package of the sender's pilot and derives the faulty ones from it. A helper
// swaps a single record, and another builds the start of the message that must name that record,
// so a test states only the changed cells and the complaint about them.
class PackageRecordsTest : public PackageImportTest {
protected:
    void SetUp() override {
        PackageImportTest::SetUp();
        honest = PackageEntries(sender(), pilot);
        // The records to be changed must exist in the sample: with fewer bytes, mid() would hand
        // the change a short or empty record.
        ASSERT_GT(honest[1].data.size(), (kDayRecord + 1) * kDay);
        ASSERT_GT(honest[4].data.size(), (kEntryRecord + 1) * kEntry);
        const double day = Int32At(honest[1].data, (kDayRecord - 1) * kDay);
        // An entry starts with its date as a double whose fraction is dropped here, while a day
        // record starts with a whole four-byte number.
        const double entry = std::floor(DoubleAt(honest[4].data, (kEntryRecord - 1) * kEntry));
        for (const double date : {day, entry}) {
            ASSERT_LT(date, Clock::todaySerial());
            ASSERT_LT(date, SerialFromDate(QDate(2024, 6, 1))) << "well before the sample's last entry";
        }
    }
    // The package with one record of a pilot file changed: the day record or the logbook entry above.
    template <typename Change>
    QByteArray withRecord(size_t file, qsizetype number, int size, Change change) const {
        // Works on a copy, so honest stays usable for the next case. The change sees only its own
        // record, with offsets counted from the record's start, and must keep its length, or the
        // records after it would shift.
        auto entries = honest;
        QByteArray record = entries[file].data.mid((number - 1) * size, size);
        change(record);
        entries[file].data.replace((number - 1) * size, size, record);
        return RawZip(entries);
    }
    template <typename Change>
    QByteArray withDay(Change change) const {
        // Entry 1 of the package is the pilot's ".60D" file.
        return withRecord(1, kDayRecord, kDay, change);
    }
    template <typename Change>
    QByteArray withEntry(Change change) const {
        // Entry 4 of the package is the pilot's ".60L" file.
        return withRecord(4, kEntryRecord, kEntry, change);
    }
    // The date comes from the unchanged package, so this fits only cases that leave the record's
    // date alone; the case of the doubled date spells out its own text.
    QString dayNamed() const {
        return QStringLiteral("'%1.60D', record %2 (%3): ")
            .arg(pilot)
            .arg(kDayRecord)
            .arg(dateText(Int32At(honest[1].data, (kDayRecord - 1) * kDay)));
    }
    QString entryNamed() const {
        const QByteArray& logbook = honest[4].data;
        const qsizetype at = (kEntryRecord - 1) * kEntry;
        // The entry number is a signed 16-bit value, low byte first, at offset 8. Each byte passes
        // through uint8_t because a plain char above 127 could be negative and spoil the high
        // byte: C8 00 must give 200.
        return QStringLiteral("'%1.60L', record %2 (%3, entry %4): ")
            .arg(pilot)
            .arg(kEntryRecord)
            .arg(dateText(DoubleAt(logbook, at)))
            .arg(int16_t(uint8_t(logbook[at + 8]) | (uint8_t(logbook[at + 9]) << 8)));
    }
    // The other pilot of the receiving folder.
    QString otherPilot() const {
        // Empty when the folder holds no second pilot.
        for (const QString& file : QDir(receiver()).entryList({QStringLiteral("*.60D")}))
            if (file.chopped(4) != pilot) return file.chopped(4);
        return {};
    }

    // The package's files in their order: 0 is "Aircraft.dat", 1 the ".60D", 3 the ".60C" and 4
    // the ".60L" file. Tests change copies of it.
    std::vector<RawEntry> honest;
};

// A record of the aircraft table.
QByteArray aircraftRecord(int16_t id, const char* registration, const char* type, int16_t engines, int16_t engineType) {
    // 46 bytes: the id in 2, registration and type in 20 each, then the two engine numbers in 2
    // each. The texts are padded with spaces and must not exceed 20 characters, since a longer one
    // would push the numbers out of place.
    QByteArray record(46, ' ');
    PutInt16At(record, 0, id);
    record.replace(2, 20, QByteArray(registration).leftJustified(20, ' '));
    record.replace(22, 20, QByteArray(type).leftJustified(20, ' '));
    PutInt16At(record, 42, engines);
    PutInt16At(record, 44, engineType);
    return record;
}

// 0 for an empty table, so highest + 1 gives an id not yet used, starting at 1.
int16_t highestId(const QByteArray& table) {
    int16_t highest = 0;
    for (const auto& [id, registration] : RegistrationsById(table)) highest = std::max(highest, id);
    return highest;
}

}  // namespace

TEST_F(PackageRecordsTest, AnImpossibleRecordAnywhereIsRefusedNamingTheFileTheRecordAndTheValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Start of the record just before the changed one: for day 100 this is record 99, at 98 * 168
    // = 16464.
    const qsizetype previousDay = (kDayRecord - 2) * kDay;
    QByteArray randomLogbook(honest[4].data.size(), '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The size stays
    // that of the real logbook, which leaves the contents as the only difference.
    QRandomGenerator generator(53);
    for (char& c : randomLogbook) c = static_cast<char>(generator.bounded(256));
    auto randomEntries = honest;
    randomEntries[4].data = randomLogbook;
    // A last entry date that is no date: the configuration is named, not a day.
    auto undatedEntries = honest;
    const double noDate = std::numeric_limits<double>::quiet_NaN();
    // The eight raw bytes of the NaN overwrite the stored date in place, so the file keeps its
    // length.
    undatedEntries[3].data.replace(3290, 8, QByteArray(reinterpret_cast<const char*>(&noDate), 8));
    // Each case pairs a package with the text its refusal must give. Where several cells are
    // wrong, the text also fixes which is reported: with duty -600 and flight -300 the flight time
    // is named. The time 2575 fails as hhmm because it would be 25 hours and 75 minutes. The
    // random logbook's text stops at the record, as the value complained of depends on the bytes.
    const struct {
        const char* what;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"duty -600 and flight -300", withDay([](QByteArray& r) {
             PutInt32At(r, Cell(6), -600);
             PutInt32At(r, Cell(1), -300);
         }),
         dayNamed() + QStringLiteral("the flight time -300 is negative.")},
        {"duty -600", withDay([](QByteArray& r) { PutInt32At(r, Cell(6), -600); }),
         dayNamed() + QStringLiteral("the duty time -600 is negative.")},
        {"a day stored twice", withDay([&](QByteArray& r) { r.replace(0, 4, honest[1].data.mid(previousDay, 4)); }),
         QStringLiteral("'%1.60D', record %2 (%3): the date is there twice (record %4 too).")
             .arg(pilot)
             .arg(kDayRecord)
             .arg(dateText(Int32At(honest[1].data, previousDay)))
             .arg(kDayRecord - 1)},
        {"a day of -32768 cells", withDay([](QByteArray& r) {
             // Starts at cell 1 (offset 4) and ends at cell 26, leaving the date in cell 0 intact
             // so that the message can still name the day. The next line fills four more cells
             // from offset 118.
             for (int k = 2; k <= 27; ++k) PutInt32At(r, Cell(k - 1), -32768);
             for (int k = 1; k <= 4; ++k) PutInt32At(r, 118 + Cell(k - 1), -32768);
         }),
         dayNamed() + QStringLiteral("the flight time -32768 is negative.")},
        {"-32768 night take-offs", withDay([](QByteArray& r) { PutInt32At(r, Cell(15), -32768); }),
         dayNamed() + QStringLiteral("the night take-offs -32768 are not 0 to 99.")},
        {"a sign-on of 2575", withDay([](QByteArray& r) { PutInt32At(r, Cell(2), 2575); }),
         dayNamed() + QStringLiteral("the duty 1 on time 2575 is not a time of day (hhmm).")},
        {"an entry on an aircraft id in no table", withEntry([](QByteArray& r) { PutInt16At(r, 10, 9999); }),
         entryNamed() + QStringLiteral("the aircraft id 9999 is no aircraft of 'Aircraft.dat'.")},
        {"NaN hours", withEntry([&](QByteArray& r) { PutFloatAt(r, 210, nan); }),
         entryNamed() + QStringLiteral("the command day hours nan are not 0 to 24.")},
        {"negative hours", withEntry([](QByteArray& r) { PutFloatAt(r, 222, -1.5f); }),
         entryNamed() + QStringLiteral("the co-pilot night hours -1.5 are not 0 to 24.")},
        {"3e38 hours", withEntry([](QByteArray& r) { PutFloatAt(r, 226, 3e38f); }),
         entryNamed() + QStringLiteral("the instrument flight hours 3e+38 are not 0 to 24.")},
        {"a logbook of random records", RawZip(randomEntries), QStringLiteral("'%1.60L', record 1").arg(pilot)},
        {"a last entry date that is no date", RawZip(undatedEntries),
         QStringLiteral("'%1.60C': the last entry date nan is not a date from 1 Jan 100 to 31 Dec 9999.").arg(pilot)},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, since the cases share the same checking line.
        SCOPED_TRACE(c.what);
        expectRefused(c.bytes, true, c.says);
    }
}

TEST_F(PackageRecordsTest, AnInstrumentPilotAndNightTakeOffsWithoutFlightTimeAreImported) {
    // The sender's file on disk is changed here, not honest, so the package has to be built again
    // from the folder after the write.
    QByteArray days = ReadAll(sender() + u'/' + pilot + QStringLiteral(".60D"));
    // Approach ticks and the instrument check as the day page stores them: -1.
    for (qsizetype record = kDayRecord; record < kDayRecord + 10; ++record)
        for (const int field : {8, 9, 10, 11, 12, 13, 22}) PutInt32At(days, (record - 1) * kDay + Cell(field - 1), -1);
    // Record 120, clear of the ticked records 100 to 109, so the two conditions are tested on
    // different days.
    const qsizetype quiet = (kDayRecord + 20 - 1) * kDay;
    // No flight time but 3 night take-offs: unusual, yet within the 0 to 99 the check accepts, so
    // it must not be refused.
    PutInt32At(days, quiet + Cell(1), 0);
    PutInt32At(days, quiet + Cell(15), 3);
    PutInt32At(days, quiet + Cell(16), 2);
    ASSERT_TRUE(WriteAll(sender() + u'/' + pilot + QStringLiteral(".60D"), days));
    // Read before the import, because the comparison afterwards needs the receiver's table as it
    // was.
    const QByteArray oldTable = ReadAll(receiver() + QStringLiteral("/Aircraft.dat"));
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    EXPECT_EQ(run(package(RawZip(PackageEntries(sender(), pilot)))), 0) << messageTexts(prompts).toStdString();
    EXPECT_EQ(prompts.messages.back().text,
              QStringLiteral("'%1' was successfully imported to '%2'").arg(pilot, receiver()));
    ExpectImported(sender(), receiver(), pilot, oldTable);
}

TEST_F(PackageRecordsTest, AFolderHoldingATypeInTwoEngineSettingsStillSendsAndTakesPackages) {
    // The sender set its "MIXED" up as a single piston, the receiver its own as a multi turbine.
    QByteArray senderTable = ReadAll(sender() + QStringLiteral("/Aircraft.dat"));
    // The new id is one above the highest in this table, so the aircraft clashes with none already
    // there. The type differs from the receiver's in letter case as well as engine numbers, and
    // still has to count as the same type.
    senderTable += aircraftRecord(static_cast<int16_t>(highestId(senderTable) + 1), "VH-SND", "MIXED", 0, 0);
    ASSERT_TRUE(WriteAll(sender() + QStringLiteral("/Aircraft.dat"), senderTable));
    QByteArray receiverTable = ReadAll(receiver() + QStringLiteral("/Aircraft.dat"));
    receiverTable += aircraftRecord(static_cast<int16_t>(highestId(receiverTable) + 1), "VH-MIX", "mixed", 1, 1);
    ASSERT_TRUE(WriteAll(receiver() + QStringLiteral("/Aircraft.dat"), receiverTable));
    // This notice follows the success text in the same box: the mixed settings are reported, but
    // the exit code stays 0.
    const QString twoSettings = QStringLiteral(
        "\n\nThe aircraft of type 'mixed' are set up with different engine configurations; the "
        "Aircraft window asks for one configuration per type before it saves the aircraft.");

    // One accepted import leaves the receiver's table holding the type in two settings.
    {
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        // ASSERT, because the rest of the test needs the receiver's table to hold both settings.
        ASSERT_EQ(run(package(RawZip(PackageEntries(sender(), pilot)))), 0) << messageTexts(prompts).toStdString();
        EXPECT_EQ(prompts.messages.back().text,
                  QStringLiteral("'%1' was successfully imported to '%2'").arg(pilot, receiver()) + twoSettings);
        ExpectImported(sender(), receiver(), pilot, receiverTable);
    }
    // Its packages go into a third folder and into itself.
    const QString third = root.path() + QStringLiteral("/third");
    ASSERT_TRUE(WriteSample(third, 1, 3));
    const QByteArray thirdTable = ReadAll(third + QStringLiteral("/Aircraft.dat"));
    // Two pilots into two folders make four imports: the pilot just received and the receiver's
    // own, each into the third folder and back into the folder it came from.
    for (const QString& pilotOfReceiver : {pilot, otherPilot()}) {
        SCOPED_TRACE(pilotOfReceiver.toStdString());
        // Built inside the loop, so the second pilot's package is read after the receiver has
        // taken the first one back.
        const QString orvp = package(RawZip(PackageEntries(receiver(), pilotOfReceiver)), pilotOfReceiver + ".orvp");
        for (const QString& folder : {third, receiver()}) {
            ScriptedPrompts prompts;
            prompts.answerMessage(answerYes);
            EXPECT_EQ(RunPackageImport({orvp}, folder), 0) << messageTexts(prompts).toStdString();
            EXPECT_EQ(
                prompts.messages.back().text,
                QStringLiteral("'%1' was successfully imported to '%2'").arg(pilotOfReceiver, folder) + twoSettings);
        }
    }
    // The receiver is the sending side here, and the third folder's table from before the loop is
    // the old one.
    ExpectImported(receiver(), third, pilot, thirdTable, false);
}

TEST_F(PackageRecordsTest, AnImportOpensNoOtherPilotOfTheFolderAndTheNextRemovesAKilledOnesWorkingFolder) {
    // The other pilot lacks the file an open makes and holds a record an open takes out.
    const QString other = otherPilot();
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(QFile::remove(receiver() + u'/' + other + QStringLiteral(".60A")));
    QByteArray logbook = ReadAll(receiver() + u'/' + other + QStringLiteral(".60L"));
    // The added entry is 314 zero bytes. Were this pilot opened, the entry would go and the ".60A"
    // file would come back, and either shows in the snapshots.
    ASSERT_TRUE(WriteAll(receiver() + u'/' + other + QStringLiteral(".60L"), logbook + QByteArray(kEntry, '\0')));

    // Refused only once the pilot was opened: the work-out of its summary items overflows.
    QByteArray overflowing = honest[3].data;
    PutInt16At(overflowing, 12, -1);
    // A finite number, unlike the NaN of the undated case, but far too large for a date, so the
    // refusal comes from the summary items instead.
    const double pastAnyDate = 1e300;
    overflowing.replace(14, 8, QByteArray(reinterpret_cast<const char*>(&pastAnyDate), 8));
    // A copy again, because the unchanged package is imported further down.
    auto entries = honest;
    entries[3].data = overflowing;
    expectRefused(RawZip(entries), true, QStringLiteral("'%1.60C': the summary items of ").arg(pilot));

    // A killed import's working folder, unlocked, is removed by the next import.
    ASSERT_TRUE(QDir().mkpath(temporary() + QStringLiteral("/orv-package-Kil1ed")));
    ASSERT_TRUE(WriteAll(temporary() + QStringLiteral("/orv-package-Kil1ed/Aircraft.dat"), honest[0].data));
    // Taken after the refused import, so the comparison covers the successful one alone.
    const auto before = Snapshot(receiver());
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    EXPECT_EQ(run(package(RawZip(honest))), 0) << messageTexts(prompts).toStdString();
    // Neither the folder left behind nor the one this import worked in may remain.
    EXPECT_TRUE(QDir(temporary()).isEmpty());
    QStringList changed = DifferingNames(before, Snapshot(receiver()));
    // Only the imported pilot's files and the shared aircraft table may differ. The dot matters:
    // without it, pilot "AB" would also hide changes to "ABC.60D".
    changed.removeIf([&](const QString& name) { return name.startsWith(pilot + u'.') || name == u"Aircraft.dat"; });
    EXPECT_EQ(changed, QStringList()) << "the other pilot's files stay as they were";
}
