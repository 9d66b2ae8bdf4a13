// A lock file that is not a regular file of the folder (a link another user aimed
// at a file elsewhere, a named pipe, a folder): the open and every save are
// refused in words naming it, nothing is written through a link and nothing waits
// on a pipe.
#include "FlightFolderFixture.h"
#include "FolderLockFile.h"
#include "GlobalOptions.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotHours.h"
#include "PilotLogbook.h"
#include "TestSupport.h"
#include "UnsoundLockFiles.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

namespace {

// One folder holds an aircraft and pilot Anna, and a second temporary directory stands for the
// place a link can lead to. The tests compare the bytes of both sides around each refused call, so
// a stray write on either side shows up.
class LockFileNotRegularTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        ASSERT_TRUE(outside_.isValid());
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot("Anna");
        // The QFile closes when SetUp returns, which flushes these bytes to disk before a test
        // reads or links to them.
        QFile target(outside(QStringLiteral("target")));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("someone else's file\n");
    }
    QString outside(const QString& name) const { return outside_.path() + u'/' + name; }
    // Every file outside the folder with its bytes.
    std::map<QString, QByteArray> outsideFiles() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(outside_.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(outside(name));
            // The marker keeps a file that cannot be opened from passing as an empty one in the
            // comparison.
            files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        return files;
    }
    // The folder's data files (the lock file left out).
    std::map<QString, QByteArray> dataFiles() const {
        std::map<QString, QByteArray> files;
        // QDir::Files also lists a link that leads to a regular file, so without the name check a
        // linked lock file would be read through to the outside target.
        for (const QString& name : QDir(folder_).entryList(QDir::Files))
            if (name != FolderLockFileName()) files[name] = readBytes(name);
        return files;
    }

    // The lock file replaced by the shape.
    void makeLockFile(const UnsoundLockFile& shape) const {
        ASSERT_TRUE(PutUnsoundLockFile(shape, path(FolderLockFileName()), outside(QStringLiteral("target")),
                                       outside(QStringLiteral("missing"))));
    }
    // The message is compared whole: its start depends on the shape, its end is fixed, so a change
    // to the program's wording has to be made here too.
    QString refusal(const UnsoundLockFile& shape) const {
        return UnsoundLockFileRefusal(shape, path(FolderLockFileName())) +
               QStringLiteral(
                   ", so the folder's files cannot be locked and nothing is read or saved. Remove it; "
                   "the program makes a new lock file on the next save.");
    }

    QTemporaryDir outside_;
};

}  // namespace

TEST_F(LockFileNotRegularTest, TheOpenIsRefusedNamingTheLockFileAndWhatItIs) {
    for (const UnsoundLockFile& shape : UnsoundLockFiles()) {
        SCOPED_TRACE(shape.what);
        makeLockFile(shape);
        const auto before = dataFiles();
        // Both opens meet the same lock file, so the second refusal also shows that the first open
        // did not replace it with a sound one.
        for (const bool readOnly : {false, true}) {
            const OrvError error = RaisedBy([&] {
                if (readOnly)
                    OpenDataStoreReadOnly(folder_);
                else
                    open();
            });
            EXPECT_EQ(error.number(), 75);
            EXPECT_EQ(error.description(), refusal(shape));
        }
        EXPECT_EQ(dataFiles(), before);
        // One entry is expected: changed target bytes fail the comparison, and so does a new file,
        // such as one created at the "missing" path.
        EXPECT_EQ(outsideFiles(), (std::map<QString, QByteArray>{{"target", "someone else's file\n"}}));
    }
}

TEST_F(LockFileNotRegularTest, EverySaveAfterTheLockFileChangedIsRefusedAndWritesNothing) {
    const double date = Serial(2024, 3, 1);
    // Each lambda fetches its objects from db_ when it runs, not here, so it works on the folder
    // as reopened for the current shape.
    const std::vector<std::pair<const char*, std::function<void()>>> saves = {
        {"a day",
         [&] {
             PilotHours hours = db_.Pilots().Item("Anna").Days().Item(date).Hours();
             hours.setFlightTime(2.0f);
             hours.Save();
         }},
        {"a logbook entry",
         [&] {
             PilotLogbookEntry entry = db_.Pilots().Item("Anna").Logbook()->Item(date).Add();
             entry.Command().Day = 2.0f;
             entry.Save();
         }},
        {"the options",
         [&] {
             GlobalOptions options = db_.Options();
             options.setSMTPServer(QStringLiteral("mail.example"));
             options.Save();
         }},
    };
    for (const UnsoundLockFile& shape : UnsoundLockFiles()) {
        SCOPED_TRACE(shape.what);
        ::unlink(QFile::encodeName(path(FolderLockFileName())).constData());
        ::rmdir(QFile::encodeName(path(FolderLockFileName())).constData());
        // This open has to succeed, so the previous shape is removed first: unlink takes a link or
        // a pipe, rmdir an empty folder, and the call that does not fit fails with its result
        // ignored. The new shape goes in only afterwards, so the refusals below come from the
        // saves themselves.
        open();
        makeLockFile(shape);
        // Taken after the open, which may create missing pilot files of its own; one comparison
        // after the loop then covers all three saves.
        const auto before = dataFiles();
        for (const auto& [what, save] : saves) {
            SCOPED_TRACE(what);
            const OrvError error = RaisedBy(save);
            EXPECT_EQ(error.number(), 75);
            EXPECT_EQ(error.description(), refusal(shape));
        }
        EXPECT_EQ(dataFiles(), before);
        EXPECT_EQ(outsideFiles(), (std::map<QString, QByteArray>{{"target", "someone else's file\n"}}));
    }
}
