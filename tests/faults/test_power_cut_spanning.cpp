// A power cut at every point of a change that spans a pilot's files: a restore
// from an archive (with and without logbooks to renumber), another folder's pilot
// brought in by File > Open, and a version-5 conversion, first and again. Each state the disk could be left in (see
// PowerCutReplay.h), opened through the library, which settles what a journal
// left, must hold the folder as it was before the change or as the change left it.
#include "Archive.h"
#include "ConvertVersion5Pilot.h"
#include "PilotFromOtherFolder.h"
#include "PowerCutReplay.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

const QString kPilot = QStringLiteral("Anna");

// The pilots' files and the shared ones; what a change in progress keeps beside
// them (journals, kept copies, the converter's tables) is no part of either state.
FolderState DataFiles(FolderState state) {
    static const QStringList kinds{".60D", ".60R", ".60C", ".60L", ".60A", "Aircraft.dat", "GlobalOptions.dat"};
    std::erase_if(state, [](const auto& file) {
        const QString& name = file.first;
        return name.startsWith(u'.') || std::none_of(kinds.begin(), kinds.end(), [&](const QString& kind) {
                   return name.endsWith(kind, Qt::CaseInsensitive);
               });
    });
    return state;
}

// The folder as the library leaves it once opened, and what its open reported.
struct Settled {
    FolderState files;
    QStringList problems;
    bool operator==(const Settled&) const = default;
};

// A renumbering's journal names the logbook it brought in, and each renumbered copy,
// by its inode; the replay writes every file anew, so the journal is pointed at the
// file that holds the bytes brought in, and at the copy, as the disk would have kept them.
void FollowBroughtInLogbooks(const QString& folder, const std::map<QString, QByteArray>& broughtIn) {
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral(".orv-renumber-*")}, QDir::Files | QDir::Hidden)) {
        QByteArray journal = fixture::readFile(folder + name);
        QList<QByteArray> lines = journal.split('\n');
        for (QByteArray& line : lines) {
            QList<QByteArray> fields = line.split('\t');
            // A renumbered copy: the file of its name now.
            if (fields.size() == 4 && fields[0] == "move") {
                struct stat st {};
                if (::stat(QFile::encodeName(folder + QString::fromUtf8(fields[1])).constData(), &st) != 0) continue;
                fields[3] = QByteArray::number(static_cast<qulonglong>(st.st_ino));
                line = fields.join('\t');
                continue;
            }
            if (fields.size() != 3 || fields[0] != "logbook") continue;
            const QString logbook = QString::fromUtf8(fields[1]);
            const auto copy = broughtIn.find(logbook);
            if (copy == broughtIn.end() || fixture::readFile(folder + logbook) != copy->second) continue;
            struct stat st {};
            if (::stat(QFile::encodeName(folder + logbook).constData(), &st) != 0) continue;
            fields[2] = QByteArray::number(static_cast<qulonglong>(st.st_ino));
            line = fields.join('\t');
        }
        fixture::writeFile(folder + name, lines.join('\n'));
    }
}

// A crash state laid out as the disk keeps it (each inode one file: PowerCutReplay.h);
// a folder of files without one written anew.
Settled Settle(const QString& folder, const FolderState& files, const std::map<QString, QByteArray>& broughtIn = {},
               const powercut::CrashState* state = nullptr) {
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(folder + name).removeRecursively();
    if (state)
        powercut::RestoreCrashState(folder, *state);
    else
        RestoreFolderState(folder, files);
    FollowBroughtInLogbooks(folder, broughtIn);
    Settled settled;
    const QString opened = Attempt([&] { OrvDatabase().OpenDatabase(folder); });
    if (opened != QStringLiteral("ok")) settled.problems << QStringLiteral("the open failed: ") + opened;
    settled.problems << OrvDatabase().LoadProblems();
    // The open says which files it put back of a change the cut left undone: that is the old state.
    settled.problems.removeIf(
        [](const QString& problem) { return problem.contains(QStringLiteral("cut short was undone")); });
    settled.files = DataFiles(ReadFolderState(folder));
    return settled;
}

std::string Describe(const Settled& got, const Settled& before, const Settled& after) {
    return "problems [" + got.problems.join(u'|').toStdString() +
           "]; against the old state:" + StateDifference(got.files, before.files) +
           " against the new one:" + StateDifference(got.files, after.files);
}

class SpanningPowerCutTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        ASSERT_TRUE(replay_.isValid());
        replayFolder_ = replay_.path() + u'/';
    }

    // Records change on the folder as it stands, then opens every state a power
    // cut could leave; each must settle to the folder before or after the change,
    // and once the change has returned, to the folder after it.
    void expectOldOrNew(const char* name, const std::function<void()>& change, size_t piecesLimit = 16) {
        SCOPED_TRACE(name);
        const FolderState beforeFiles = ReadFolderState(folder_);
        OrvDatabase().OpenDatabase(folder_);
        const powercut::Recording recording = powercut::Record(folder_, change);
        ASSERT_FALSE(recording.events.empty());
        const Settled before = Settle(replayFolder_, beforeFiles);
        const Settled after = Settle(replayFolder_, ReadFolderState(folder_));
        ASSERT_NE(before.files, after.files) << "the change changed nothing";
        const std::vector<powercut::CrashState> states = powercut::CrashStates(recording, piecesLimit);
        int bad = 0;
        for (const powercut::CrashState& state : states) {
            const Settled got = Settle(replayFolder_, state.files, broughtIn_, &state);
            if (state.saveReturned ? got == after : (got == before || got == after)) continue;
            ++bad;
            ADD_FAILURE() << state.cut.toStdString() << (state.saveReturned ? " (returned)" : "") << ": "
                          << Describe(got, before, after);
        }
        EXPECT_EQ(bad, 0) << "of " << states.size() << " states";
        std::cout << name << ": " << states.size() << " crash states, " << bad << " bad\n";
    }

    // Opened thousands of times: in memory where the machine has a memory file system.
    QTemporaryDir replay_{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                              ? QStringLiteral("/dev/shm/orv-replay-XXXXXX")
                              : QDir::tempPath() + "/orv-replay-XXXXXX"};
    QString replayFolder_;
    // Restore: the archive's logbooks by name, as the journal of their renumbering knows them.
    std::map<QString, QByteArray> broughtIn_;
};

// ---- The restore

class RestorePowerCutTest : public SpanningPowerCutTest {
protected:
    void SetUp() override {
        SpanningPowerCutTest::SetUp();
        ASSERT_TRUE(archiveDir_.isValid());
        archive_ = archiveDir_.path() + u'/';
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot(kPilot, {{Serial(2024, 2, 1), 1, 1}});
        writePilot(QStringLiteral("Local"), {{Serial(2024, 2, 2), 1, 1}});
    }

    // The archive's pilot: other days, remarks and a logbook on the archive's ids.
    void writeArchive(const std::vector<AircraftRow>& aircraft, const std::vector<int16_t>& ids) {
        QByteArray table;
        for (const AircraftRow& row : aircraft) table += AircraftBytes(row);
        fixture::writeFile(archive_ + "Aircraft.dat", table);
        QByteArray days;
        for (int d = 0; d < 30; ++d) days += Day(Serial(2024, 1, 1) + d).toBytes();
        fixture::writeFile(archive_ + kPilot + ".60D", days);
        fixture::writeFile(archive_ + kPilot + ".60R", QByteArray(qsizetype{168} * 3, 'r'));
        fixture::writeFile(archive_ + kPilot + ".60C", readBytes(kPilot + ".60C"));
        QByteArray logbook;
        int16_t index = 1;
        for (int16_t id : ids) logbook += EntryBytes({Serial(2024, 1, 5), index++, id});
        fixture::writeFile(archive_ + kPilot + ".60L", logbook);
        fixture::writeFile(archive_ + kPilot + ".60A", QByteArray(60, 't'));
        broughtIn_[kPilot + ".60L"] = logbook;
    }

    std::function<void()> restore() {
        return [this] {
            Archive archive;
            archive.DataPath = folder_;
            archive.ArchivePath = archive_;
            archive.OverwriteFiles = true;
            QStringList errors;
            archive.GeneralError = [&](const QString& error) { errors << error; };
            archive.ArchivePilots(1, {kPilot});
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        };
    }

    QTemporaryDir archiveDir_;
    QString archive_;
};

TEST_F(RestorePowerCutTest, EveryStateOfARestoreSettlesToTheOldPilotOrTheRestoredOne) {
    writeArchive({{1, "VH-AAA", "C172"}}, {1, 1});
    expectOldOrNew("restore over a pilot", restore());
}

TEST_F(RestorePowerCutTest, EveryStateOfARestoreWhoseLogbookIsRenumberedSettlesToTheOldPilotOrTheRenumberedOne) {
    // In the archive id 1 is another aircraft and VH-AAA is id 2: every entry is renumbered.
    writeArchive({{1, "VH-BBB", "PA28"}, {2, "VH-AAA", "C172"}}, {1, 2, 1});
    expectOldOrNew("restore with renumbering", restore());
}

// ---- Another folder's pilot brought in (File > Open)

class BringInPowerCutTest : public SpanningPowerCutTest {
protected:
    void SetUp() override {
        SpanningPowerCutTest::SetUp();
        ASSERT_TRUE(otherDir_.isValid());
        other_ = otherDir_.path() + u'/';
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot(QStringLiteral("Local"), {{Serial(2024, 2, 2), 1, 1}});
        // In the other folder id 1 is another aircraft and VH-AAA is id 2: every entry is renumbered.
        QByteArray table = AircraftBytes({1, "VH-BBB", "PA28"}) + AircraftBytes({2, "VH-AAA", "C172"});
        fixture::writeFile(other_ + "Aircraft.dat", table);
        QByteArray days;
        for (int d = 0; d < 30; ++d) days += Day(Serial(2024, 1, 1) + d).toBytes();
        fixture::writeFile(other_ + kPilot + ".60D", days);
        QByteArray logbook;
        int16_t index = 1;
        for (const int16_t id : {int16_t{1}, int16_t{2}, int16_t{1}})
            logbook += EntryBytes({Serial(2024, 1, 5), index++, id});
        fixture::writeFile(other_ + kPilot + ".60L", logbook);
    }

    std::function<void()> bringIn() {
        return [this] { EXPECT_EQ(BringInPilot(other_, folder_, kPilot).Refusal, QString()); };
    }

    QTemporaryDir otherDir_;
    QString other_;
};

TEST_F(BringInPowerCutTest, EveryStateOfBringingInANewPilotSettlesToNoPilotOrTheRenumberedOne) {
    fixture::writeFile(other_ + kPilot + ".60C", readBytes(QStringLiteral("Local.60C")));
    expectOldOrNew("a new pilot brought in", bringIn(), 8);
}

TEST_F(BringInPowerCutTest, EveryStateOfBringingInAPilotOverOneOfItsNameSettlesToTheOldOrTheNewOne) {
    writePilot(kPilot, {{Serial(2024, 2, 1), 1, 1}});
    writeRemarks(kPilot, {{Serial(2024, 2, 1), QStringLiteral("before")}});
    expectOldOrNew("a pilot brought in over another", bringIn(), 8);
}

// ---- The version-5 conversion

class ConversionPowerCutTest : public SpanningPowerCutTest {
protected:
    void SetUp() override {
        SpanningPowerCutTest::SetUp();
        SetVersion5Converter(QCoreApplication::applicationDirPath() + QStringLiteral("/orv-test-version5-converter"),
                             20000);
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot(QStringLiteral("Local"), {{Serial(2024, 2, 2), 1, 1}});
        // The orders the stand-in converter writes its tables from: a year ending
        // on slot 65 of 2024, every cell a small number of its own, three remarks.
        QString days, remarks;
        for (int r = 1; r <= kVersion5Rows; ++r) {
            QStringList cells;
            for (int c = 1; c <= kVersion5Columns; ++c)
                cells << QString::number(r == kVersion5Rows ? (c == 1 ? 65 : c == 2 ? 2024 : 0) : (r + c) % 20);
            days += cells.join(u',') + u'\n';
        }
        for (int k = 1; k <= kVersion5Slots; ++k)
            remarks += (k % 120 == 0 ? QStringLiteral("remark %1").arg(k) : QString()) + QStringLiteral("\r\n");
        fixture::writeFile(folder_ + kPilot + ".50d",
                           QJsonDocument(QJsonObject{{"days", days}, {"remarks", remarks}}).toJson());
    }
    void TearDown() override {
        SetVersion5Converter({});
        SpanningPowerCutTest::TearDown();
    }

    std::function<void()> convert() {
        return [this] {
            prompts_.answerMessage(answerYes);  // convert again
            EXPECT_TRUE(ConvertVersion5Pilot(folder_ + kPilot));
        };
    }

    ScriptedPrompts prompts_;
};

TEST_F(ConversionPowerCutTest, EveryStateOfAFirstConversionSettlesToNoPilotOrTheConvertedOne) {
    expectOldOrNew("first conversion", convert(), 4);
}

TEST_F(ConversionPowerCutTest, EveryStateOfAConversionAgainSettlesToThePilotBeforeOrTheConvertedOne) {
    writeDays(kPilot, {Day(Serial(2020, 5, 1)), Day(Serial(2020, 5, 2))});
    writeRemarks(kPilot, {{Serial(2020, 5, 1), QStringLiteral("before")}});
    writeConfig(kPilot);
    expectOldOrNew("conversion again", convert(), 4);
}

}  // namespace
