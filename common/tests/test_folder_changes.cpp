// Files replaced as one step, and what the next open does with a step a killed
// run left: undone unless its journal says it was committed, left alone while
// the run that writes it is alive, and no hidden file left once settled.
#include "FileRewrite.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderLockFile.h"
#include "PilotFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace {

using Picture = std::map<QString, QByteArray>;

class FolderChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + u'/';
        write(QStringLiteral("Anna.60D"), "old days");
        write(QStringLiteral("Anna.60L"), "old logbook");
        write(QStringLiteral("new.60D"), "new days");
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(folder_ + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    Picture picture() const {
        Picture files;
        for (const QString& name : QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (name == FolderLockFileName()) continue;  // the folder's lock file stays for good
            QFile file(folder_ + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[name] = file.readAll();
        }
        return files;
    }

    QTemporaryDir dir_;
    QString folder_;
};

// Another program, played by a forked child: it runs step and says whether that
// succeeded, then waits to be resumed, runs end (or is killed meanwhile) and exits
// with end's answer, undoing nothing on the way out.
class PausedChild {
public:
    PausedChild(const std::function<bool()>& step, const std::function<bool()>& end) {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            char byte = step() ? 'y' : 'n';
            (void)!::write(toParent_[1], &byte, 1);
            (void)!::read(toChild_[0], &byte, 1);
            ::_exit(end() ? 0 : 1);
        }
        ::close(toParent_[1]);
        toParent_[1] = -1;
    }
    ~PausedChild() {
        resume();
        for (int end : {toChild_[0], toChild_[1], toParent_[0]})
            if (end >= 0) ::close(end);
    }
    PausedChild(const PausedChild&) = delete;
    PausedChild& operator=(const PausedChild&) = delete;

    pid_t pid() const { return pid_; }
    // What step answered: 'y' or 'n'; 0 when the child ended before it said.
    char said() const {
        char byte = 0;
        return ::read(toParent_[0], &byte, 1) == 1 ? byte : '\0';
    }
    // Lets the child go on to its end; its wait status.
    int resume() {
        if (pid_ <= 0) return status_;
        (void)!::write(toChild_[1], "g", 1);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        return status_;
    }

private:
    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
    int status_ = -1;
};

TEST_F(FolderChangesTest, AStepKilledPartWayIsUndoneByTheNextSettleButNotWhileItRuns) {
    const Picture before = picture();
    std::optional<FolderChanges> changes;  // the child's
    PausedChild child(
        [&] {
            changes.emplace();
            return changes->install(folder_ + QStringLiteral("new.60D"), folder_ + QStringLiteral("Anna.60D")) &&
                   changes->install(folder_ + QStringLiteral("new.60D"), folder_ + QStringLiteral("Anna.60R"));
        },
        [] { return true; });  // as a kill: nothing is undone on the way out
    ASSERT_EQ(child.said(), 'y');
    const Picture during = picture();
    EXPECT_NE(during, before);
    // Another program opening the folder now leaves the running step alone.
    EXPECT_EQ(FinishLeftFolderChanges(folder_), QStringList());
    EXPECT_EQ(picture(), during);
    child.resume();
    // What the settle put back or removed is reported.
    EXPECT_EQ(FinishLeftFolderChanges(folder_).join(u'\n'),
              QStringLiteral("A change to Anna that was cut short was undone: Anna.60R removed, Anna.60D put back."));
    EXPECT_EQ(picture(), before);
}

QString IdentityOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return {};
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

// Another program whose change runs step and is killed at its end, undoing nothing
// on the way out: true when the step succeeded.
bool KilledAfter(const std::function<bool(FolderChanges&)>& step) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        FolderChanges changes;
        ::_exit(step(changes) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FolderChangesTest, ALeftJournalIsSettledByWhatItsWholeLinesSay) {
    const QString kept = QStringLiteral(".Anna.60D.orv-import-abc123");
    const QByteArray header = "orv-changes\t1\n";
    struct Case {
        const char* what;
        QByteArray end;  // after the keep lines; no journal at all when null
        bool replaced;   // the step's files stay; otherwise the old ones come back
    };
    const Case cases[] = {
        {"committed", "commit\n", true},
        {"not committed", "", false},
        {"its commit cut short", "comm", false},
        {"killed before its first line", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Picture before = picture();
        // The state the step left: the days kept and replaced, the remarks new.
        QByteArray journal;
        if (!c.end.isNull()) {
            const QString days = IdentityOf(folder_ + QStringLiteral("Anna.60D"));
            ASSERT_EQ(::link(QFile::encodeName(folder_ + QStringLiteral("Anna.60D")).constData(),
                             QFile::encodeName(folder_ + kept).constData()),
                      0);
            ASSERT_TRUE(QFile::remove(folder_ + QStringLiteral("Anna.60D")));
            write(QStringLiteral("Anna.60D"), "new days");
            write(QStringLiteral("Anna.60R"), "new remarks");
            journal = header + "keep\tAnna.60D\t" + kept.toUtf8() + '\t' + days.toUtf8() + "\nkeep\tAnna.60R\t\t" +
                      IdentityOf(folder_ + QStringLiteral("Anna.60R")).toUtf8() + '\n' + c.end;
        }
        write(QStringLiteral(".orv-changes-zz99aa"), journal);
        const Picture left = picture();
        const QStringList reports = FinishLeftFolderChanges(folder_);
        if (c.replaced || c.end.isNull())
            EXPECT_EQ(reports, QStringList());
        else
            EXPECT_EQ(reports.join(u'\n'), QStringLiteral("A change to Anna that was cut short was undone: Anna.60R "
                                                          "removed, Anna.60D put back."));
        Picture want = c.replaced ? left : before;
        std::erase_if(want, [](const auto& file) { return file.first.startsWith(u'.'); });
        EXPECT_EQ(picture(), want);
        for (const QString& name : QDir(folder_).entryList(QDir::Files | QDir::Hidden)) QFile::remove(folder_ + name);
    }
}

// A step killed after it merged the shared table: the old table comes back,
// unless another program changed the merged one since (one that did not settle
// the step first): then the step is finished, not undone, and that is reported.
TEST_F(FolderChangesTest, ATableAnotherProgramChangedSinceTheKilledStepWroteItStays) {
    const QString table = folder_ + QStringLiteral("Aircraft.dat");
    for (const bool changedSince : {false, true}) {
        SCOPED_TRACE(changedSince ? "changed since" : "untouched since");
        write(QStringLiteral("Aircraft.dat"), "old table");
        ASSERT_TRUE(KilledAfter([&](FolderChanges& changes) {
            return changes.keep(table) && WriteWholeFileAtomically(table, "merged table") && changes.noteWritten(table);
        }));
        if (changedSince) {
            QFile file(table);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(" and another aircraft");
        }
        EXPECT_EQ(FinishLeftFolderChanges(folder_).join(u'\n'),
                  changedSince ? QStringLiteral("A change to the shared files that was cut short was finished rather "
                                                "than undone: Aircraft.dat changed since, and that change is kept.")
                               : QStringLiteral("A change to the shared files that was cut short was undone: "
                                                "Aircraft.dat put back."));
        const Picture after = picture();
        EXPECT_EQ(after.at(QStringLiteral("Aircraft.dat")),
                  changedSince ? QByteArray("merged table and another aircraft") : QByteArray("old table"));
        for (const auto& [name, bytes] : after) EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    }
}

// A pilot's lock reads the folder's journals afresh only when one may have come or
// gone: one a killed run left just after the last reading, while other files of the
// folder come and go around it, is still settled before the pilot is written.
TEST_F(FolderChangesTest, AJournalLeftJustAfterTheLastReadingIsSettledByTheNextLock) {
    const QString days = folder_ + QStringLiteral("Anna.60D");
    ASSERT_TRUE(SettleLeftFolderChangesOf(folder_, QStringLiteral("Anna"), 0).settled());
    for (int i = 0; i < 20; ++i) write(QStringLiteral("Other%1.60D").arg(i), "days");
    ASSERT_TRUE(KilledAfter([&](FolderChanges& changes) {
        return changes.keep(days) && WriteWholeFileAtomically(days, "killed run's days") && changes.noteWritten(days);
    }));
    write(QStringLiteral("Other20.60D"), "days");
    ASSERT_TRUE(SettleLeftFolderChangesOf(folder_, QStringLiteral("Anna"), 0).settled());
    EXPECT_EQ(TakeFolderChangeReports().join(u'\n'),
              QStringLiteral("A change to Anna that was cut short was undone: Anna.60D put back."));
    EXPECT_EQ(picture().at(QStringLiteral("Anna.60D")), QByteArray("old days"));
    for (const auto& [name, bytes] : picture()) EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
}

// A kept copy of a link is the link itself: it goes once the step is done, and an
// undone step puts the link back, whether the step ends in this run or a killed
// run's journal is settled later.
TEST_F(FolderChangesTest, AKeptCopyThatIsALinkIsDroppedOnceTheStepIsSettled) {
    const QString target = folder_ + QStringLiteral("Anna.60D");
    const QString kept = QStringLiteral(".Anna.60D.orv-import-abc123");
    enum class End { Commit, Rollback, LeftCommitted };
    const struct {
        const char* what;
        End end;
        bool replaced;  // the new file stays; otherwise the link comes back
    } cases[] = {
        {"committed", End::Commit, true},
        {"rolled back", End::Rollback, false},
        {"committed by a run killed before it dropped the copy", End::LeftCommitted, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        ASSERT_EQ(::symlink("Anna.60L", QFile::encodeName(target).constData()), 0);
        if (c.end == End::LeftCommitted) {
            // The link kept under the journal's own name, the step committed, the run gone.
            ASSERT_EQ(::linkat(AT_FDCWD, QFile::encodeName(target).constData(), AT_FDCWD,
                               QFile::encodeName(folder_ + kept).constData(), 0),
                      0);
            write(QStringLiteral(".orv-changes-zz88aa"), "orv-changes\t1\nkeep\tAnna.60D\t" + kept.toUtf8() + '\t' +
                                                             IdentityOf(folder_ + kept).toUtf8() + "\ncommit\n");
            EXPECT_EQ(FinishLeftFolderChanges(folder_), QStringList());
        } else {
            FolderChanges changes;
            ASSERT_TRUE(changes.install(folder_ + QStringLiteral("new.60D"), target));
            if (c.end == End::Commit)
                ASSERT_TRUE(changes.commit());
            else
                changes.rollback();
        }
        EXPECT_EQ(QFileInfo(target).isSymLink(), !c.replaced);
        for (const QString& name : QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
            EXPECT_TRUE(!name.startsWith(u'.') || name == u"." || name == u".." || name == FolderLockFileName())
                << name.toStdString();
    }
}

// A door that fails every removal of a kept copy, as a file system gone read-only
// or a failing disk would.
class KeptCopiesStay : public FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    bool Unlink(const QByteArray& path) override {
        if (path.contains(".orv-import-")) {
            errno = EIO;
            return false;
        }
        return FileSystemWrapper::Unlink(path);
    }
};

// A delete whose last removal (of the copies it kept) fails is still a delete, and
// its journal stays, so the next open drops the hidden copies of the deleted files.
TEST_F(FolderChangesTest, ADeleteWhoseKeptCopiesCannotBeRemovedLeavesThemForTheNextOpen) {
    const QStringList pilot{folder_ + QStringLiteral("Anna.60D"), folder_ + QStringLiteral("Anna.60L")};
    {
        KeptCopiesStay door(Files());
        const FileSystemScope scope(door);
        EXPECT_EQ(DeletePilotFiles(pilot), QString());
    }
    Picture left = picture();
    EXPECT_EQ(left.count(QStringLiteral("Anna.60D")) + left.count(QStringLiteral("Anna.60L")), 0u);
    const auto hidden = [this] {
        QStringList names;
        for (const auto& [name, bytes] : picture())
            if (name.startsWith(u'.')) names << name;
        return names;
    };
    EXPECT_EQ(hidden().size(), 3) << hidden().join(u' ').toStdString();  // two copies and the journal
    EXPECT_EQ(FinishLeftFolderChanges(folder_), QStringList());
    EXPECT_EQ(hidden(), QStringList());
    EXPECT_EQ(picture().count(QStringLiteral("Anna.60D")), 0u);
}

// A door that waits between making a file and answering, as a slow or busy disk
// may: a journal's run then sits between creating its journal and locking it.
class SlowJournalBirth : public FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    int Open(const QByteArray& path, int flags, mode_t mode, bool* created) override {
        const int fd = FileSystemWrapper::Open(path, flags, mode, created);
        if (fd >= 0 && (flags & O_CREAT) && path.contains("/.orv-changes-"))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return fd;
    }
};

// Records the journals another program removes.
class RemovalRecorder : public FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    bool Unlink(const QByteArray& path) override {
        removed << QFile::decodeName(path).section(u'/', -1);
        return FileSystemWrapper::Unlink(path);
    }
    QStringList removed;
};

bool IsJournalName(const QString& name) {
    return name.startsWith(QStringLiteral(".orv-changes-")) && name.size() == 19;
}

// A run slow between making its journal and locking it: another program opening the
// folder meanwhile never sees the journal unlocked and never removes it; what it
// removes is only the journal's temporary making, which the run makes again. A run
// killed in that moment leaves a temporary journal the next open removes.
TEST_F(FolderChangesTest, AJournalIsNeverRemovedWhileItsRunLivesHoweverSlowItsMaking) {
    const Picture before = picture();
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed while making its journal" : "alive");
        std::optional<SlowJournalBirth> door;  // the child's
        std::optional<FileSystemScope> slowScope;
        std::optional<FolderChanges> changes;
        PausedChild child(
            [&] {
                door.emplace(Files());
                slowScope.emplace(*door);
                changes.emplace();
                return changes->install(folder_ + QStringLiteral("new.60D"), folder_ + QStringLiteral("Anna.60D"));
            },
            [&] { return changes->commit(); });
        RemovalRecorder recorder(Files());
        {
            const FileSystemScope scope(recorder);
            // Other programs open the folder while the run makes its journal; or the
            // run is killed then.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (std::chrono::steady_clock::now() < until) {
                if (!killed) {
                    EXPECT_EQ(FinishLeftFolderChanges(folder_), QStringList());
                } else if (!QDir(folder_)
                                .entryList({QStringLiteral(".orv-changes-*.new")}, QDir::Files | QDir::Hidden)
                                .isEmpty()) {
                    EXPECT_EQ(::kill(child.pid(), SIGKILL), 0);
                    break;
                }
            }
        }
        if (!killed) {
            ASSERT_EQ(child.said(), 'y');
            // The run's journal is there, named and locked, and nothing of it was removed.
            EXPECT_EQ(FinishLeftFolderChanges(folder_), QStringList());
            const QStringList journals =
                QDir(folder_).entryList({QStringLiteral(".orv-changes-*")}, QDir::Files | QDir::Hidden);
            EXPECT_EQ(journals.size(), 1) << journals.join(u' ').toStdString();
            EXPECT_TRUE(journals.size() == 1 && IsJournalName(journals.first()));
        }
        const int status = child.resume();
        EXPECT_EQ(killed, WIFSIGNALED(status)) << "the kill lands while the run makes its journal";
        for (const QString& name : recorder.removed)
            EXPECT_FALSE(IsJournalName(name)) << "removed the live journal " << name.toStdString();
        EXPECT_EQ(FinishLeftFolderChanges(folder_), QStringList());
        Picture after = picture();
        if (killed) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(after.at(QStringLiteral("Anna.60D")), QByteArray("new days"));
            write(QStringLiteral("Anna.60D"), "old days");
        }
        for (const auto& [name, bytes] : picture()) EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    }
}

}  // namespace
