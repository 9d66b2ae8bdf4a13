// Opening a folder on one thread and on many gives the same store, the same load
// problems in the same order and the same files on disk, including the writes the
// open makes (blank days, upgrades, created files) and an open that fails part-way.
#include "DataFolderFixture.h"
#include "FolderLockFile.h"
#include "LogbookRecordBytes.h"

#include "AppErrors.h"
#include "PilotAircraftTypeRecord.h"
#include "PilotReadAhead.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <memory>

namespace {

// Everything the store holds of a pilot, as bytes (paths by file name, since the copies differ in folder).
QByteArray EntryBytesOf(const PilotTableEntry& entry) {
    QByteArray bytes =
        entry.Name.toUtf8() + '|' + (entry.Usable ? "usable" : "unusable") + '|' + entry.Problem.toUtf8();
    for (const QString& path : entry.FilePaths) bytes += '|' + QFileInfo(path).fileName().toUtf8();
    bytes += "|days:" + QFileInfo(entry.Days.PilotPath).fileName().toUtf8();
    for (const DayRecord& day : entry.Days.Days()) bytes += day.toBytes();
    bytes += "|logbook:" + QFileInfo(entry.Logbook.FilePath).fileName().toUtf8();
    for (const LogbookEntryRecord& record : entry.Logbook.Records) bytes += record.encode();
    bytes += "|remarks:" + QFileInfo(entry.Remarks.FilePath).fileName().toUtf8();
    for (const DayRemarksRecord& record : entry.Remarks.Records) bytes += record.toBytes();
    bytes += "|types:" + QFileInfo(entry.AircraftTypes.FilePath).fileName().toUtf8();
    for (const PilotAircraftTypeRecord& record : entry.AircraftTypes.Records) bytes += record.encode();
    bytes += "|config:" + entry.Config.toBytes() + entry.ConfigSecond.toBytes();
    return bytes;
}

// The lock file by its name alone: its change counters move with every lock taken.
std::map<QString, QByteArray> FilesOf(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden); it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        files[it.fileName()] = it.fileName() == FolderLockFileName() ? QByteArray() : file.readAll();
    }
    return files;
}

void CopyFiles(const QString& from, const QString& to) {
    for (const auto& [name, bytes] : FilesOf(from)) {
        QFile file(to + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

struct OpenOutcome {
    std::vector<QByteArray> pilots;
    QStringList problems;
    QString failure;  // "number: text" of an open that failed
    std::map<QString, QByteArray> files;
};

}  // namespace

class FolderOpenThreadsTest : public DataFolderTest {
protected:
    void TearDown() override {
        SetFolderOpenThreads(0);
        DataFolderTest::TearDown();
    }

    // Opens a copy of the folder on the given number of threads.
    OpenOutcome openCopy(unsigned threads) {
        const QString folder = copies_.emplace_back(std::make_unique<QTemporaryDir>())->path() + u'/';
        CopyFiles(folder_, folder);
        SetFolderOpenThreads(threads);
        OpenOutcome outcome;
        try {
            db_.OpenDatabase(folder);
        } catch (const OrvError& error) {
            outcome.failure = QString::number(error.number()) + QStringLiteral(": ") + error.description();
        }
        for (const PilotTableEntry& entry : CurrentStore().PilotTable) outcome.pilots.push_back(EntryBytesOf(entry));
        outcome.problems = db_.LoadProblems();
        outcome.files = FilesOf(folder);
        return outcome;
    }

    // A folder of pilots whose opens write nothing, between pilots whose opens write,
    // fail to decode or cannot be used.
    void writeMixedFolder() {
        for (const char* name : {"Anne", "Cole", "Erin", "Gus", "Ivy", "Kim"}) {
            writeDays(name, {Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 25}}), Day(Serial(2024, 3, 2))});
            writeRemarks(name, {{Serial(2024, 3, 1), QStringLiteral("Night check")}});
            writeConfig(name);
            QByteArray logbook;
            for (int n = 1; n <= 40; ++n)
                logbook += EntryBytes({Serial(2024, 2, 1) + n, 1, 1, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 0, 0,
                                       n % 2 ? "SELF" : "SMITH", "", n % 3 ? "YSSY-YMML" : "YMML-YSSY"});
            writeBytes(QString::fromUtf8(name) + ".60L", logbook);
            writeBytes(QString::fromUtf8(name) + ".60A", QByteArray());
        }
        writeDays("Bea", {});  // an empty day file gets a blank day
        writeDays("Dan", {Day(Serial(2024, 3, 1), {}, {{dayExtInstrumentGround, 7}})});
        writeConfig("Dan", [](PilotConfigRecord& record) { record.setConfigVersion(5); });  // upgraded at open
        writeDays("Fay", {Day(Serial(2024, 3, 1))});  // its other files are created
        writeDays("Hal", {Day(Serial(2024, 3, 1))});
        writeBytes("Hal.60L", QByteArray(qsizetype{314} * 32768, '\0'));  // too many records: unreadable
        writeDays("Jo", {Day(-800000)});                                  // a date no day can have
        writeDays("anne", {Day(Serial(2024, 3, 1))});                     // Anne's case twin
        writeBytes("Kim.60L-saving", QByteArray());
    }

    std::vector<std::unique_ptr<QTemporaryDir>> copies_;
};

TEST_F(FolderOpenThreadsTest, ManyThreadsOpenTheSameStoreWithTheSameProblemsAndFiles) {
    writeMixedFolder();
    const OpenOutcome one = openCopy(1);
    const OpenOutcome many = openCopy(8);
    ASSERT_EQ(one.failure, QString());
    ASSERT_EQ(one.pilots.size(), 12u);
    EXPECT_EQ(many.failure, one.failure);
    EXPECT_EQ(many.problems, one.problems);
    EXPECT_EQ(one.problems.size(), 2);  // Hal and the twin
    ASSERT_EQ(many.pilots.size(), one.pilots.size());
    for (size_t i = 0; i < one.pilots.size(); ++i) EXPECT_EQ(many.pilots[i], one.pilots[i]) << "pilot " << i + 1;
    EXPECT_EQ(many.files, one.files);
}

TEST_F(FolderOpenThreadsTest, AFailedOpenStopsAtTheSamePilotOnEveryNumberOfThreads) {
    writeMixedFolder();
    openCopy(1);  // the store a failed open must leave in place
    const std::vector<QByteArray> before = openCopy(1).pilots;
    // Erin's files cannot even be looked at: the open fails there, after Bea's blank
    // day and Dan's upgrade were written and before Fay's files are created.
    SetPilotFileAccessCheck([](const QString& file, QString&) -> bool {
        if (file.contains("Erin.")) throw OrvError(RuntimeError::PermissionDenied, QStringLiteral("Permission denied"));
        return true;
    });
    const OpenOutcome one = openCopy(1);
    const OpenOutcome many = openCopy(8);
    EXPECT_EQ(one.failure, QStringLiteral("70: Permission denied"));
    EXPECT_EQ(many.failure, one.failure);
    EXPECT_EQ(one.pilots, before);
    EXPECT_EQ(many.pilots, before);
    EXPECT_EQ(many.files, one.files);
    EXPECT_EQ(one.files.at("Bea.60D").size(), 168);
    EXPECT_FALSE(one.files.contains("Fay.60R"));
}

// The read-only open of a folder gives the store the ordinary open gives (blank
// days, upgrades, completed tables and brought-forward hours in memory only) and
// finds the same pilots unusable, on one thread and on many, while the folder stays
// byte for byte as it was; a logbook save cut short is reported instead of finished.
TEST_F(FolderOpenThreadsTest, AReadOnlyOpenGivesTheOrdinaryStoreAndWritesNothing) {
    writeMixedFolder();
    writeDays("Lou", {Day(Serial(2024, 3, 1))});
    writeConfig("Lou", [](PilotConfigRecord& record) {
        record.setConfigVersion(1);
        record.setPastExperienceVersion(0);
    });
    PilotAircraftTypeRecord broughtForward = PilotAircraftTypeRecord::decode(QByteArray());
    broughtForward.TheType = QStringLiteral("Brought Fwd");
    writeBytes("Lou.60A", broughtForward.encode());
    const std::map<QString, QByteArray> before = FilesOf(folder_);
    ASSERT_FALSE(before.contains("GlobalOptions.dat"));
    ASSERT_FALSE(before.contains("Aircraft.dat"));

    const OpenOutcome ordinary = openCopy(1);
    ASSERT_EQ(ordinary.failure, QString());
    const GlobalOptionsRecord options = CurrentStore().OptionsRecord;
    const AircraftTable aircraft = CurrentStore().Aircraft;
    for (unsigned threads : {1u, 8u}) {
        SCOPED_TRACE(threads);
        SetFolderOpenThreads(threads);
        OpenDataStoreReadOnly(folder_);
        std::vector<QByteArray> pilots;
        for (const PilotTableEntry& entry : CurrentStore().PilotTable) pilots.push_back(EntryBytesOf(entry));
        ASSERT_EQ(pilots.size(), ordinary.pilots.size());
        for (size_t i = 0; i < pilots.size(); ++i) EXPECT_EQ(pilots[i], ordinary.pilots[i]) << "pilot " << i + 1;
        EXPECT_EQ(CurrentStore().OptionsRecord.encode(), options.encode());
        ASSERT_EQ(CurrentStore().Aircraft.Count(), aircraft.Count());
        EXPECT_EQ(CurrentStore().Aircraft.Records.front().encode(), aircraft.Records.front().encode());
        QStringList problems = db_.LoadProblems();
        const qsizetype cutShort =
            problems.indexOf(QRegularExpression(QStringLiteral("Pilot Kim: a logbook save was cut short.*")));
        ASSERT_GE(cutShort, 0) << problems.join(u'\n').toStdString();
        problems.removeAt(cutShort);
        EXPECT_EQ(problems, ordinary.problems);
        EXPECT_EQ(FilesOf(folder_), before);
        // A reload of a read-only store reads without writing too.
        db_.Refresh();
        EXPECT_TRUE(CurrentStore().ReadOnly);
        EXPECT_EQ(FilesOf(folder_), before);
    }
    // What the ordinary open wrote, so the comparison above covered writes.
    EXPECT_EQ(ordinary.files.at("Bea.60D").size(), 168);
    EXPECT_TRUE(ordinary.files.contains("Fay.60R"));
    EXPECT_TRUE(ordinary.files.contains("GlobalOptions.dat"));
    EXPECT_FALSE(ordinary.files.contains("Kim.60L-saving"));
}
