// Files replaced as one step, and what the next open does with a step a killed
// run left: undone unless its journal says it was committed, left alone while
// the run that writes it is alive, and no hidden file left once settled.
#include "FileRewrite.h"
#include "FolderChanges.h"
#include "FolderLockFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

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

TEST_F(FolderChangesTest, AStepKilledPartWayIsUndoneByTheNextSettleButNotWhileItRuns) {
    const Picture before = picture();
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        FolderChanges changes;
        const bool made = changes.install(folder_ + QStringLiteral("new.60D"), folder_ + QStringLiteral("Anna.60D")) &&
                          changes.install(folder_ + QStringLiteral("new.60D"), folder_ + QStringLiteral("Anna.60R"));
        char byte = made ? 'y' : 'n';
        (void)!::write(toParent[1], &byte, 1);
        (void)!::read(toChild[0], &byte, 1);
        ::_exit(0);  // as a kill: nothing is undone on the way out
    }
    char made = 0;
    ASSERT_EQ(::read(toParent[0], &made, 1), 1);
    ASSERT_EQ(made, 'y');
    const Picture during = picture();
    EXPECT_NE(during, before);
    // Another program opening the folder now leaves the running step alone.
    EXPECT_EQ(FinishLeftFolderChanges(folder_), QStringList());
    EXPECT_EQ(picture(), during);
    (void)!::write(toChild[1], "g", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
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
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            FolderChanges changes;
            const bool done =
                changes.keep(table) && WriteWholeFileAtomically(table, "merged table") && changes.noteWritten(table);
            ::_exit(done ? 0 : 1);  // as a kill: nothing is undone on the way out
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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

}  // namespace
