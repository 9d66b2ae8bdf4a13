// A change journal the program did not write (planted, or damaged) is never acted
// on beyond what it made: the next open moves, deletes and truncates nothing inside
// or outside the folder, reads no more than a journal's bound, and reports it.
#include "FolderLockFile.h"
#include "SaveFaults.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>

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

}  // namespace
