// A change journal the program did not write (planted, or damaged) is never acted
// on beyond what it made: the next open moves, deletes and truncates nothing inside
// or outside the folder, reads no more than a journal's bound, and reports it.
#include "FolderLockFile.h"
#include "SaveFaults.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <functional>

namespace {

const QString kJournal = QStringLiteral(".orv-changes-abc123");

QString IdentityOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QStringLiteral("0:0");
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

class PlantedJournalTest : public OperatorFolderTest {
protected:
    void SetUp() override {
        OperatorFolderTest::SetUp();
        ASSERT_TRUE(outside_.isValid());
        writePilot("Bert");
        open();
        fixture::writeFile(outsideFile(), "outside bytes, no newline");
    }

    QString outsideFile() const { return outside_.path() + QStringLiteral("/outside.txt"); }

    void plant(const QStringList& lines, bool ending = true) const {
        QByteArray bytes = "orv-changes\t1\n";
        for (const QString& line : lines) bytes += line.toUtf8() + '\n';
        if (!ending) bytes.chop(1);
        fixture::writeFile(path(kJournal), bytes);
    }

    // Opens the folder and answers its load problems; the folder (the lock file and
    // the planted journal aside, which goes once settled) and the outside file must
    // be as they were.
    QString openAndCheckNothingChanged(const FolderState& before, const QByteArray& outsideBefore) {
        open();
        FolderState after = ReadFolderState(folder_);
        FolderState expected = before;
        for (FolderState* state : {&after, &expected}) {
            state->erase(FolderLockFileName());
            state->erase(kJournal);
        }
        EXPECT_EQ(StateDifference(after, expected), "");
        EXPECT_EQ(fixture::readFile(outsideFile()), outsideBefore);
        return db_.LoadProblems().join(u'\n');
    }

    QTemporaryDir outside_;
};

TEST_F(PlantedJournalTest, APlantedJournalMovesDeletesAndTruncatesNothingAndIsReported) {
    const auto id = [this](const QString& name) { return IdentityOf(path(name)); };
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"a day file named as new, in the old form", {QStringLiteral("keep\tAnna.60D\t")}},
        {"a day file named as new, not the file the change made", {QStringLiteral("keep\tAnna.60D\t\t1:2")}},
        {"another pilot's day file named as the kept copy",
         {QStringLiteral("keep\tAnna.60D\tBert.60D\t") + id(QStringLiteral("Bert.60D"))}},
        {"a logbook named as a kept copy of a committed change",
         {QStringLiteral("keep\tAnna.60C\tAnna.60L\t") + id(QStringLiteral("Anna.60L")), QStringLiteral("commit")}},
        {"the lock file named as new", {QStringLiteral("keep\t.orv-lock\t\t") + id(QStringLiteral(".orv-lock"))}},
        {"a name with a control character", {QStringLiteral("keep\tAnna\x01.60D\t\t1:2")}},
        {"a name with a slash", {QStringLiteral("keep\t../outside.txt\t\t1:2")}},
        {"a rename of another pilot's file", {QStringLiteral("move\tBert.60D\tAnna.60D\t1:2")}},
        {"a line of no known kind", {QStringLiteral("remove\tAnna.60D")}},
    };
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        plant(lines);
        const FolderState before = ReadFolderState(folder_);
        const QString problems = openAndCheckNothingChanged(before, fixture::readFile(outsideFile()));
        EXPECT_TRUE(problems.contains(QStringLiteral("not one this program wrote")) ||
                    problems.contains(QStringLiteral("named files it did not make")))
            << problems.toStdString();
        QFile::remove(path(kJournal));
    }
}

TEST_F(PlantedJournalTest, AKeptCopyThatIsALinkOutOfTheFolderIsNeitherFollowedNorPutBack) {
    const QString kept = QStringLiteral(".Aircraft.dat.orv-import-abc123");
    ASSERT_EQ(::symlink(QFile::encodeName(outsideFile()).constData(), QFile::encodeName(path(kept)).constData()), 0);
    plant({QStringLiteral("keep\tAircraft.dat\t") + kept + u'\t' + IdentityOf(outsideFile())});
    const FolderState before = ReadFolderState(folder_);
    const QByteArray aircraft = readBytes(QStringLiteral("Aircraft.dat"));
    const QString problems = openAndCheckNothingChanged(before, fixture::readFile(outsideFile()));
    EXPECT_EQ(readBytes(QStringLiteral("Aircraft.dat")), aircraft);
    EXPECT_TRUE(QFileInfo(path(kept)).isSymLink());
    EXPECT_TRUE(problems.contains(kept)) << problems.toStdString();
}

TEST_F(PlantedJournalTest, AJournalLinkedToAnOutsideFileIsNotCutShort) {
    // No newline at its end: a journal of the program's own would lose that line.
    const QByteArray outside = "orv-changes\t1\nkeep\tAnna.60D\t\t1:2";
    fixture::writeFile(outsideFile(), outside);
    ASSERT_EQ(::link(QFile::encodeName(outsideFile()).constData(), QFile::encodeName(path(kJournal)).constData()), 0);
    const FolderState before = ReadFolderState(folder_);
    const QString problems = openAndCheckNothingChanged(before, outside);
    EXPECT_TRUE(problems.contains(kJournal) && problems.contains(QStringLiteral("2 names"))) << problems.toStdString();
}

TEST_F(PlantedJournalTest, AJournalLargerThanAnyChangeWritesIsNotReadAndIsReported) {
    plant({QStringLiteral("keep\tAnna.60D\t\t1:2")});
    // Two GiB, sparse: read whole it would take seconds and gigabytes.
    const int64_t size = int64_t{2} << 30;
    ASSERT_EQ(::truncate(QFile::encodeName(path(kJournal)).constData(), size), 0);
    const FolderState anna = {{QStringLiteral("Anna.60D"), readBytes(QStringLiteral("Anna.60D"))}};
    open();
    EXPECT_EQ(QFileInfo(path(kJournal)).size(), size);
    EXPECT_EQ(readBytes(QStringLiteral("Anna.60D")), anna.at(QStringLiteral("Anna.60D")));
    const QString problems = db_.LoadProblems().join(u'\n');
    EXPECT_TRUE(problems.contains(kJournal) && problems.contains(QStringLiteral("more than a change ever writes")))
        << problems.toStdString();
}

QString InodeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QStringLiteral("0");
    return QString::number(quint64(status.st_ino));
}

// A renumbering journal the program did not write moves, removes and renumbers
// nothing: it names only the restore's own table, the logbooks it lists and copies
// of its own pattern whose identity it wrote; anything else is left and reported.
TEST_F(PlantedJournalTest, APlantedRenumberingJournalMovesRemovesAndRenumbersNothingAndIsReported) {
    const QString journal = QStringLiteral(".orv-renumber-abc123");
    const QString copy = QStringLiteral(".Anna.60L.orv-renumbered-abc123");
    const QString anna = QStringLiteral("logbook\tAnna.60L\t") + InodeOf(path(QStringLiteral("Anna.60L")));
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"the folder's own aircraft table as the restored one", {"table\tAircraft.dat", "planned"}},
        {"another pilot's logbook renamed over one",
         {"table\taircraft.da0", anna, "planned", "mapped", "move\tBert.60L\tAnna.60L"}},
        {"a copy of its own pattern that is not the one it wrote",
         {"table\taircraft.da0", anna, "planned", "mapped", "move\t" + copy + "\tAnna.60L\t1"}},
        {"a copy of a logbook it does not list",
         {"table\taircraft.da0", "planned", "mapped", "move\t.Bert.60L.orv-renumbered-abc123\tBert.60L\t1"}},
        {"an id no aircraft can have", {"table\taircraft.da0", anna, "planned", "pair\t1\t99999", "mapped"}},
        {"a line of no known kind", {"remove\tAnna.60L"}},
    };
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        fixture::writeFile(path(copy), "planted copy");
        fixture::writeFile(path(journal), ("orv-renumber\t1\n" + lines.join(u'\n') + u'\n').toUtf8());
        FolderState before = ReadFolderState(folder_);
        open();
        FolderState after = ReadFolderState(folder_);
        for (FolderState* state : {&before, &after}) {
            state->erase(FolderLockFileName());
            state->erase(journal);
        }
        EXPECT_EQ(StateDifference(after, before), "");
        const QString problems = db_.LoadProblems().join(u'\n');
        EXPECT_TRUE((problems.contains(journal) && problems.contains(QStringLiteral("not one this program wrote"))) ||
                    (problems.contains(copy) && problems.contains(QStringLiteral("named files it did not make"))))
            << problems.toStdString();
        QFile::remove(path(journal));
    }
}

// A file of a journal's name that no run of this program wrote (bytes it never
// writes, a link to a device or a folder, a folder) is left as it is, and the open
// names it and says what to do, as every import refused for it does.
TEST_F(PlantedJournalTest, AJournalNameHoldingWhatNoRunWritesIsNamedWithWhatToDo) {
    const struct {
        const char* what;
        QString name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"bytes no run writes", QStringLiteral(".orv-changes-gb0001"),
         [](const QString& at) {
             fixture::writeFile(at, QByteArray("\x01\xfe not a journal\n"));
             return true;
         }},
        {"a link to /dev/zero", QStringLiteral(".orv-changes-ln0001"),
         [](const QString& at) { return ::symlink("/dev/zero", QFile::encodeName(at).constData()) == 0; }},
        {"a link to a folder", QStringLiteral(".orv-changes-ln0002"),
         [this](const QString& at) {
             return ::symlink(QFile::encodeName(outside_.path()).constData(), QFile::encodeName(at).constData()) == 0;
         }},
        {"a folder", QStringLiteral(".orv-changes-dr0001"), [](const QString& at) { return QDir().mkdir(at); }},
        {"a temporary journal holding more than a journal being made", QStringLiteral(".orv-changes-tm0001.new"),
         [](const QString& at) {
             fixture::writeFile(at, QByteArray("orv-changes\t1\nkeep\tAnna.60D\t\t1:2\n"));
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(path(c.name)));
        open();
        const QString problems = db_.LoadProblems().join(u'\n');
        EXPECT_TRUE(problems.contains(c.name) && problems.contains(QStringLiteral("Move it out of the folder")))
            << problems.toStdString();
        EXPECT_TRUE(QFileInfo(path(c.name)).isSymLink() || QFileInfo::exists(path(c.name)));
        // Refused once, it is refused again, in the same words, while it stays as it is.
        open();
        EXPECT_TRUE(db_.LoadProblems().join(u'\n').contains(c.name));
        QFile::remove(path(c.name));
        QDir().rmdir(path(c.name));
    }
}

}  // namespace
