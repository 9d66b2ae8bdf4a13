// One pilot's files damaged, one kind at a time, beside a sound pilot: the folder
// opens, the sound pilot reads whole, every crew group still lists both, and the
// damaged one is either loaded unusable with its file and the cause in words, or
// loaded as its files allow, refusing with a numbered error only what cannot be
// worked out from them.
#include "DataFolderFixture.h"

#include "AppErrors.h"
#include "CrewGroups.h"
#include "LogbookRecordBytes.h"
#include "PilotCurrencyCheck.h"
#include "PilotExperience.h"
#include "PilotLogbook.h"
#include "Pilots.h"
#include "ReadWholePilot.h"
#include "SummaryItemSetups.h"

#include <unistd.h>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

const QString kGood = QStringLiteral("Good");
const QString kDamaged = QStringLiteral("Damaged");

// The fixed seed gives the same bytes on every run, so a failing case can be repeated. Callers
// working with record files pass whole multiples of a record, such as 314 * 4, so the length stays
// plausible and only the contents are wrong.
QByteArray RandomBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
    return bytes;
}

class DamagedPilotTest : public DataFolderTest {
protected:
    // Writes a pilot whose files agree with each other. Day figures are in tenths of an hour: the
    // two 1.0 h entries on day_ match its 20, and the single entry on the day before matches its
    // 10. Change one side without the other and the 2.0 h checks below no longer describe a sound
    // pilot.
    void writePilot(const QString& name) {
        writeDays(name, {Day(day_ - 1, {{dayFieldFlightTime, 10}}), Day(day_, {{dayFieldFlightTime, 20}})});
        writeConfig(name);
        writeBytes(name + ".60L", EntryBytes({day_, 1, 1, 1.0f}) + EntryBytes({day_, 2, 1, 1.0f}) +
                                      EntryBytes({day_ - 1, 1, 1, 1.0f}));
    }

    const double day_ = Serial(2024, 3, 1);
};

struct DamageCase {
    const char* what;
    // Runs once both pilots are written whole and before the folder is opened. It must touch only
    // the damaged pilot, because the same checks on the sound one follow every case.
    std::function<void()> damage;
    // The load problem of a pilot loaded unusable; none when it loads.
    std::optional<QString> problem;
};

}  // namespace

TEST_F(DamagedPilotTest, OneDamagedPilotHidesNoOtherAndSaysWhatIsWrongInWords) {
    const std::vector<DamageCase> cases = {
        {"a currency count past the end of its table",
         [this] {
             // With the other count at zero, the old count of 30 is the only one that can run past
             // the table.
             writeConfig(kDamaged, [](PilotConfigRecord& record) {
                 record.setCurrencyCheckCount(0);
                 record.setOldCurrencyCheckCount(30);
             });
         },
         QStringLiteral("Damaged.60C: the currency table is damaged (Subscript out of range)")},
        {"settings whose duty method is no number a setting can hold",
         [this] { writeConfig(kDamaged, [](PilotConfigRecord& record) { record.setDutyCalculationMethod("1e9"); }); },
         std::nullopt},
        {"a configuration of random bytes", [this] { writeBytes("Damaged.60C", RandomBytes(15056, 1)); }, std::nullopt},
        {"a logbook date whose entry numbers skip one",
         [this] {
             writeBytes("Damaged.60L", EntryBytes({day_, 1, 1, 1.0f}) + EntryBytes({day_, 3, 1, 1.0f}));
         },
         std::nullopt},
        {"a logbook cut inside a record",
         [this] {
             // 200 of a record's 314 bytes, so the file holds no complete record at all.
             writeBytes("Damaged.60L", EntryBytes({day_, 1, 1, 1.0f}).left(200));
         },
         std::nullopt},
        {"a logbook of random bytes", [this] { writeBytes("Damaged.60L", RandomBytes(314 * 4, 2)); }, std::nullopt},
        {"a day file of random bytes", [this] { writeBytes("Damaged.60D", RandomBytes(168 * 3, 3)); }, std::nullopt},
        {"a remarks file of random bytes", [this] { writeBytes("Damaged.60R", RandomBytes(168 * 3, 4)); },
         std::nullopt},
        {"an aircraft-type file of random bytes", [this] { writeBytes("Damaged.60A", RandomBytes(736 * 2, 5)); },
         std::nullopt},
        {"a logbook that cannot be opened",
         [] {
             // Refuses one file by name and lets every other through, so the sound pilot still
             // loads. Unlike file modes, this refusal also works when the tests run as root.
             SetPilotFileAccessCheck([](const QString& file, QString& reason) {
                 if (!file.endsWith("Damaged.60L")) return true;
                 reason = QStringLiteral("Permission denied");
                 return false;
             });
         },
         QStringLiteral("Damaged.60L: the file cannot be opened (Permission denied)")},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, since files left by the case before would mix two
        // kinds of damage. The list is complete before the first removal, so deleting does not
        // disturb the loop.
        for (const QString& file : QDir(folder_).entryList(QDir::Files)) QFile::remove(path(file));
        SetPilotFileAccessCheck({});
        writePilot(kGood);
        writePilot(kDamaged);
        c.damage();
        open();

        // A failed assertion here ends the whole test, not just this case; the lookups by name
        // below need both pilots present.
        ASSERT_EQ(db_.Pilots().Count(), 2);
        const Pilot good = db_.Pilots().Item(kGood);
        // Outside any try block, so an error raised while reading the sound pilot fails the test.
        ReadWholePilot(good, day_);
        EXPECT_FLOAT_EQ(good.Days().Item(day_).Hours().FlightTime(), 2.0f);
        EXPECT_EQ(good.Logbook()->Item(day_).Count(), 2);

        // The whole list is compared, so a missing pilot, a repeated one or a changed order fails
        // alike.
        QStringList listed;
        const CrewGroupMembers members = db_.CrewGroups().Default().Members();
        for (const Pilot& pilot : members.Enumerator()) listed << pilot.Name();
        EXPECT_EQ(listed, (QStringList{kDamaged, kGood}));

        const Pilot damaged = db_.Pilots().Item(kDamaged);
        if (c.problem) {
            EXPECT_FALSE(damaged.IsUsable());
            EXPECT_EQ(damaged.Problem(), *c.problem);
            EXPECT_EQ(db_.LoadProblems(), QStringList{QStringLiteral("Pilot Damaged: ") + *c.problem});
            // The same cause has to reach the user twice: in the load problems, and at the end of
            // the error raised when the unusable pilot is read.
            const OrvError refused = RaisedBy([&] { ReadWholePilot(damaged, day_); });
            EXPECT_EQ(refused.number(), AppError::General);
            EXPECT_TRUE(refused.description().endsWith(*c.problem)) << refused.description().toStdString();
        } else {
            EXPECT_TRUE(damaged.IsUsable()) << damaged.Problem().toStdString();
            // Whatever cannot be worked out is a numbered error, never anything else.
            try {
                // Reading to the end and raising an OrvError both pass. Any other exception type
                // gets past the catch and fails the test.
                ReadWholePilot(damaged, day_);
            } catch (const OrvError&) {
            }
        }
    }
}

TEST_F(DamagedPilotTest, ADayFileWhoseNameIsNotValidUtf8IsReportedNotHidden) {
    writePilot(kGood);
    // The byte E9 opens a three-byte UTF-8 sequence, but the letter n cannot continue it, so the
    // name is invalid. The hex escape stops at n because n is no hex digit; a letter from a to f
    // there would be absorbed into it.
    const QByteArray badName = QFile::encodeName(folder_) + QByteArray("Bad\xE9name.60D");
    // Opened by its raw bytes, because a QString name would be encoded again on the way to the
    // disk and could not carry the lone byte.
    FILE* raw = std::fopen(badName.constData(), "wb");
    ASSERT_NE(raw, nullptr);
    std::fputs("x", raw);
    std::fclose(raw);
    open();
    ::unlink(badName.constData());  // nothing else can name it
    EXPECT_EQ(db_.Pilots().Count(), 1);
    EXPECT_EQ(
        db_.LoadProblems(),
        QStringList{QStringLiteral("Bad\\xE9name.60D: the file name is not valid UTF-8; the file is passed over")});
}

TEST_F(DamagedPilotTest, AllZeroRecordsAPowerCutLeftAreTakenOutOfEachFileAndReported) {
    const QByteArray zeroDay(168, '\0');
    writePilot(kGood);
    // Puts the zeros at records 2 and 3 of four, between two real days, so taking them out has to
    // move the last day up.
    writeBytes("Good.60D", Day(day_ - 1, {{dayFieldFlightTime, 10}}).toBytes() + zeroDay + zeroDay +
                               Day(day_, {{dayFieldFlightTime, 20}}).toBytes());
    writeBytes("Good.60L", EntryBytes({day_, 1, 1, 1.0f}) + QByteArray(314, '\0') + EntryBytes({day_, 2, 1, 1.0f}) +
                               EntryBytes({day_ - 1, 1, 1, 1.0f}));
    writeRemarks("Good", {{day_, QStringLiteral("kept")}});
    // Here the zeros come first, so the kept remark moves from record 2 to record 1.
    writeBytes("Good.60R", zeroDay + readBytes("Good.60R"));

    // A reader that only reads never takes one for a day.
    DayRecordSet readOnly;
    // Has to come before open(), which takes the zero records out of the file; afterwards there
    // would be nothing left for this reader to pass over.
    ASSERT_TRUE(ReadPilotDaysReadOnly(folder_ + kGood, readOnly));
    EXPECT_EQ(readOnly.DayCount(), 2);

    open();
    // Record numbers count from 1 in the file as it was before the removal, and two records in one
    // file make a single report.
    EXPECT_EQ(
        db_.LoadProblems(),
        (QStringList{
            QStringLiteral("Pilot Good: Good.60D: records 2, 3 held only zeros (writes a power cut did not finish) "
                           "and were taken out"),
            QStringLiteral("Pilot Good: Good.60L: record 2 held only zeros (a write a power cut did not finish) "
                           "and was taken out"),
            QStringLiteral("Pilot Good: Good.60R: record 1 held only zeros (a write a power cut did not finish) "
                           "and was taken out"),
        }));
    // The sizes show that the files themselves were shortened, not just the copies in memory: four
    // day records became two, four logbook records three, and two remarks records one.
    EXPECT_EQ(readBytes("Good.60D").size(), 2 * 168);
    EXPECT_EQ(readBytes("Good.60L").size(), 3 * 314);
    EXPECT_EQ(readBytes("Good.60R").size(), 168);
    const Pilot good = db_.Pilots().Item(kGood);
    ReadWholePilot(good, day_);
    EXPECT_FLOAT_EQ(good.Days().Item(day_).Hours().FlightTime(), 2.0f);
    EXPECT_EQ(good.Logbook()->Item(day_).Count(), 2);
    EXPECT_EQ(good.Days().Item(day_).Remarks(), QStringLiteral("kept"));

    // A day saved now lands on its own record, not on a neighbour's.
    PilotHours hours = LoadPilotHours(kGood, day_ - 1);
    hours.setSectors(5);
    hours.Save();
    // Opening again reads back what is on disk. No problems this time means the removal lasted,
    // and the 2.0 h on day_ shows that the save for the day before left its neighbour alone.
    open();
    EXPECT_TRUE(db_.LoadProblems().isEmpty()) << db_.LoadProblems().join(u'\n').toStdString();
    EXPECT_FLOAT_EQ(db_.Pilots().Item(kGood).Days().Item(day_).Hours().FlightTime(), 2.0f);
    EXPECT_EQ(LoadPilotHours(kGood, day_ - 1).Sectors(), 5);
}
