// A full disk under every kind of save and rewrite: the save reports the failure
// and leaves every file as it was (no file emptied or cut short, no temporary file
// left, no new file), or it completes whole. The disk runs full in two ways: a
// file-size limit on a child process (needs no privileges, always runs) and a
// small tmpfs filled to the last page (where mounting is allowed).
#include "SaveFaults.h"

#include <sys/resource.h>
#include <QDir>

namespace {

// A file-size limit too small for any save to write what it needs.
constexpr int64_t kSizeLimit = 64;

// Writes past bytes fail in this process as on a full disk (EFBIG, no signal).
void LimitFileSize(int64_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// "error N" of an outcome.
QString ErrorNumberOf(const QString& outcome) { return outcome.section(u':', 0, 0); }
const QString kDiskFull = QStringLiteral("error 61");

class FullDiskTest : public OperatorFolderTest {};

TEST_F(FullDiskTest, AFileSizeLimitFailsEverySaveAndLeavesEveryFileAsItWas) {
    for (const SaveKind& kind : AllSaveKinds()) {
        if (kind.isTheOpen) continue;  // it opens for reading: the next test
        SCOPED_TRACE(kind.name);
        const FolderState before = preparedFor(kind);
        ASSERT_FALSE(stateAfterSave(kind) == before) << "the save changes nothing";
        const ChildReport report = RunInChild([&] {
            LimitFileSize(kSizeLimit);
            return ChildReport{MakeSave(kind, folder_), {}};
        });
        EXPECT_EQ(ErrorNumberOf(report.outcome), kDiskFull) << report.outcome.toStdString();
        const FolderState after = ReadFolderState(folder_);
        EXPECT_TRUE(after == before) << StateDifference(after, before);
    }
}

TEST_F(FullDiskTest, OpeningAFolderThatNeedsNothingWritesNothingSoAFullDiskStillOpens) {
    const FolderState before = ReadFolderState(folder_);
    const SaveKind open = AllSaveKinds()[0];
    ASSERT_TRUE(open.isTheOpen);
    const ChildReport report = RunInChild([&] {
        LimitFileSize(kSizeLimit);
        return ChildReport{MakeSave(open, folder_), {}};
    });
    EXPECT_EQ(report.outcome, "ok");
    const FolderState after = ReadFolderState(folder_);
    EXPECT_TRUE(after == before) << StateDifference(after, before);
}

TEST_F(FullDiskTest, AnOpenThatCannotCompleteAFileOpensTheFolderForReadingAndNamesTheFile) {
    const SaveKind open = AllSaveKinds()[0];
    ASSERT_TRUE(open.isTheOpen);
    const FolderState before = preparedFor(open);
    const ChildReport report = RunInChild([&] {
        LimitFileSize(kSizeLimit);
        OrvDatabase db;
        QString outcome = Attempt([&] { db.OpenDatabase(folder_); });
        if (outcome == QStringLiteral("ok")) {
            // Every pilot reads as before, and the summary rows are there in memory.
            outcome = db.LoadProblems().join(u'\n');
            const Pilot anna = db.Pilots().Item(QStringLiteral("Anna"));
            if (anna.Logbook()->Item(kFirstFlight + 3).Count() != 2)
                outcome += QStringLiteral("; the logbook reads wrong");
            if (db.Options().SMTPServer() != QStringLiteral("mail.before.example"))
                outcome += QStringLiteral("; the options read wrong");
        }
        return ChildReport{outcome, {}};
    });
    EXPECT_TRUE(report.outcome.startsWith(
        QStringLiteral("GlobalOptions.dat: the summary table could not be completed in the file (Disk full")))
        << report.outcome.toStdString();
    EXPECT_TRUE(report.outcome.endsWith(QStringLiteral("); the folder is read as it stands")))
        << report.outcome.toStdString();
    const FolderState after = ReadFolderState(folder_);
    EXPECT_TRUE(after == before) << StateDifference(after, before);
}

TEST_F(FullDiskTest, ARecordCutShortByAFullDiskIsTakenBackAndTheFileReadsAsBefore) {
    const FolderState before = ReadFolderState(folder_);
    const int64_t aircraftBytes = before.at("Aircraft.dat").size();
    const SaveKind add = AllSaveKinds()[3];
    ASSERT_STREQ(add.name, "aircraft add");
    const ChildReport report = RunInChild([&] {
        LimitFileSize(aircraftBytes + 20);  // room for part of the new record only
        return ChildReport{MakeSave(add, folder_), {}};
    });
    EXPECT_EQ(ErrorNumberOf(report.outcome), kDiskFull) << report.outcome.toStdString();
    const FolderState after = ReadFolderState(folder_);
    EXPECT_TRUE(after == before) << StateDifference(after, before);
}

TEST_F(FullDiskTest, ALogbookSaveWhoseDayWriteFailsTakesItsLogbookWriteBack) {
    // A day file longer than the logbook, so a limit can let the logbook grow and not the days.
    QByteArray days = fixture::readFile(folder_ + "Anna.60D");
    for (int d = 1; d <= 100; ++d) days += DayRecord::blank(DateSerialFromParts(2023, 1, 1) + d).toBytes();
    fixture::writeFile(folder_ + "Anna.60D", days);
    const FolderState before = ReadFolderState(folder_);
    const int64_t logbookBytes = before.at("Anna.60L").size();
    ASSERT_GT(before.at("Anna.60D").size(), logbookBytes + 314);
    for (const int dayOffset : {3, 60}) {  // a date of the logbook, and one past its last
        SCOPED_TRACE(dayOffset);
        const ChildReport report = RunInChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            LimitFileSize(logbookBytes + 314);  // room for the entry, none for a new day
            return ChildReport{
                Attempt([&] {
                    PilotLogbookEntry entry =
                        db.Pilots().Item(QStringLiteral("Anna")).Logbook()->Item(kFirstFlight + dayOffset).Add();
                    entry.Command().Day = 2.5f;
                    entry.Save();
                }),
                {}};
        });
        EXPECT_EQ(ErrorNumberOf(report.outcome), kDiskFull) << report.outcome.toStdString();
        const FolderState after = ReadFolderState(folder_);
        EXPECT_TRUE(after == before) << StateDifference(after, before);
    }
}

// Writes until not one more byte fits.
void FillDisk(const QString& path) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    for (qint64 chunk = 65536; chunk >= 1; chunk /= 4)
        while (filler.write(QByteArray(chunk, 'x')) == chunk) {
        }
}

TEST_F(FullDiskTest, AFullTmpfsFailsASaveWholeOrLetsItCompleteWhole) {
    const QString mountPoint = dir_.path() + QStringLiteral("/tmpfs");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QString data = mountPoint + QStringLiteral("/data/");
    bool skipped = false;
    for (const SaveKind& kind : AllSaveKinds()) {
        SCOPED_TRACE(kind.name);
        const FolderState before = preparedFor(kind);
        const FolderState completed = stateAfterSave(kind);
        const ChildReport report = RunInChild([&] {
            if (!MountPrivateTmpfs(mountPoint)) return ChildReport{QStringLiteral("no mount"), {}};
            QDir().mkpath(data);
            RestoreFolderState(data, before);
            FillDisk(mountPoint + QStringLiteral("/filler"));
            const QString outcome = MakeSave(kind, data);
            return ChildReport{outcome, ReadFolderState(data)};
        });
        if (report.outcome == QStringLiteral("no mount")) {
            skipped = true;
            break;
        }
        if (report.outcome == QStringLiteral("ok"))
            // An open that cannot complete a file reads the folder as it stands.
            EXPECT_TRUE(report.state == completed || (kind.isTheOpen && report.state == before))
                << StateDifference(report.state, completed);
        else {
            EXPECT_EQ(ErrorNumberOf(report.outcome), kDiskFull) << report.outcome.toStdString();
            EXPECT_TRUE(report.state == before) << StateDifference(report.state, before);
        }
    }
    if (skipped) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
}

}  // namespace
