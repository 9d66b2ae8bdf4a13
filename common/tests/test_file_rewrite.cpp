/*
 * Exercises replacing files whole or at the head, copying them and writing through links, and
 * checks content, permissions and leftovers after each kind of change. Every fixture test works in
 * a temporary folder of its own, which goes away with the fixture. Failure is told by a false
 * result, with errno holding the cause, so a test that checks errno reads it right after the
 * failing call.
 */
#include "FileRewrite.h"
#include "FixtureFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class FileRewriteTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Hidden files are included because the temporary names begin with a dot and would otherwise
    // go unseen. Subfolders are left out, and sorting by name lets the result be compared with a
    // fixed list.
    QStringList entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QTemporaryDir dir_;
};

TEST_F(FileRewriteTest, AHeadIsReplacedAndTheBytesPastItKept) {
    fixture::writeFile(path("o.dat"), "0123456789");
    ASSERT_TRUE(ReplaceFileHead(path("o.dat"), "abc"));
    EXPECT_EQ(fixture::readFile(path("o.dat")), QByteArray("abc3456789"));
    // Twelve bytes over a ten-byte file leave nothing of the old content and lengthen the file,
    // whereas the three bytes before replaced only "012".
    ASSERT_TRUE(ReplaceFileHead(path("o.dat"), "ABCDEFGHIJKL"));
    EXPECT_EQ(fixture::readFile(path("o.dat")), QByteArray("ABCDEFGHIJKL"));
    ASSERT_TRUE(ReplaceFileHead(path("new.dat"), "xy"));
    EXPECT_EQ(fixture::readFile(path("new.dat")), QByteArray("xy"));
    EXPECT_EQ(entries(), QStringList({"new.dat", "o.dat"}));
}

TEST_F(FileRewriteTest, ARewriteKeepsTheFilesPermissions) {
    fixture::writeFile(path("p.dat"), "old");
    // 0600 is narrower than a new file gets under a usual umask, so finding it afterwards shows
    // that the mode was carried over to the replacement.
    ASSERT_EQ(::chmod(QFile::encodeName(path("p.dat")).constData(), 0600), 0);
    ASSERT_TRUE(WriteWholeFileAtomically(path("p.dat"), "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("p.dat")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A new data file is made 0666 less the umask, so a group-shared folder's umask 002
// gives every desk write access; a file the user chose the same, and through a link
// to the file it names.
TEST_F(FileRewriteTest, AUserFileIsMadeAsAnyProgramMakesOneAndALinkIsWrittenThrough) {
    const auto modeOf = [&](const char* name) {
        struct stat st {};
        // lstat does not follow links, so a link put in place of a file would show its own mode; 0
        // stands for a name that cannot be read.
        return ::lstat(QFile::encodeName(path(name)).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    // The umask belongs to the whole process, so only the two writes that create files run under
    // 002: 0666 without 0002 gives 0664.
    const mode_t before = ::umask(002);
    ASSERT_TRUE(WriteWholeFileAtomically(path("data.dat"), "d"));
    ASSERT_TRUE(WriteUserFileAtomically(path("report.html"), "r"));
    ::umask(before);
    EXPECT_EQ(modeOf("data.dat"), 0664u);
    EXPECT_EQ(modeOf("report.html"), 0664u);
    // A mode that differs from the 0664 of a new file, so the next write must keep it rather than
    // work it out again.
    ASSERT_EQ(::chmod(QFile::encodeName(path("report.html")).constData(), 0640), 0);
    ASSERT_TRUE(WriteUserFileAtomically(path("report.html"), "again"));
    EXPECT_EQ(modeOf("report.html"), 0640u);

    // A link to a file, a relative link to a link, and a link to a file not there yet.
    ASSERT_TRUE(QFile::link(path("report.html"), path("link.html")));
    // Made with symlink itself so that the target stays relative: it is resolved from the link's
    // folder, not from the working directory.
    ASSERT_EQ(::symlink("link.html", QFile::encodeName(path("chain.html")).constData()), 0);
    ASSERT_TRUE(QFile::link(path("later.html"), path("dangling.html")));
    ASSERT_TRUE(WriteUserFileAtomically(path("chain.html"), "through"));
    ASSERT_TRUE(WriteUserFileAtomically(path("dangling.html"), "made"));
    // A rename onto the link's own name would have left a plain file there; the link must remain
    // and its target change.
    EXPECT_TRUE(QFileInfo(path("chain.html")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("link.html")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("dangling.html")).isSymLink());
    EXPECT_EQ(fixture::readFile(path("report.html")), QByteArray("through"));
    EXPECT_EQ(modeOf("report.html"), 0640u);
    EXPECT_EQ(fixture::readFile(path("later.html")), QByteArray("made"));
    // A loop of links is refused.
    ASSERT_TRUE(QFile::link(path("loop-b"), path("loop-a")));
    ASSERT_TRUE(QFile::link(path("loop-a"), path("loop-b")));
    EXPECT_FALSE(WriteUserFileAtomically(path("loop-a"), "x"));
    EXPECT_EQ(errno, ELOOP);
}

TEST_F(FileRewriteTest, ATargetWithTheLongestNameStillGetsATemporaryFile) {
    // 251 + 4 = 255 characters, the usual limit for one file name on Linux, so a temporary name
    // that merely added to this one would be too long to create.
    const QString name = QString(251, u'n') + QStringLiteral(".60L");
    ASSERT_TRUE(WriteWholeFileAtomically(path(name), "one"));
    ASSERT_TRUE(WriteWholeFileAtomically(path(name), "two"));
    EXPECT_EQ(fixture::readFile(path(name)), QByteArray("two"));
    EXPECT_EQ(entries(), QStringList({name}));
}

TEST_F(FileRewriteTest, AFailedRewriteOrCopyLeavesNothingBehind) {
    fixture::writeFile(path("keep.dat"), "kept");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    EXPECT_FALSE(WriteWholeFileAtomically(path("folder"), "x"));
    EXPECT_FALSE(WriteWholeFileAtomically(path("missing/f.dat"), "x"));
    EXPECT_EQ(errno, ENOENT);
    // The source is absent while the target exists, so the copy must fail without touching the
    // target.
    EXPECT_FALSE(CopyFileAtomically(path("absent.dat"), path("keep.dat")));
    {
        // Leaving the block without a commit discards the appended bytes, and the target keeps its
        // old content.
        FileRewrite abandoned(path("keep.dat"));
        ASSERT_TRUE(abandoned.append("never committed"));
    }
    EXPECT_EQ(fixture::readFile(path("keep.dat")), QByteArray("kept"));
    // The subfolder made above is missing from the list because entries() gives files only.
    EXPECT_EQ(entries(), QStringList({"keep.dat"}));
    ASSERT_TRUE(CopyFileAtomically(path("keep.dat"), path("copy.dat")));
    EXPECT_EQ(fixture::readFile(path("copy.dat")), QByteArray("kept"));
}

TEST_F(FileRewriteTest, TemporaryNamesAreToldApartFromPilotFiles) {
    EXPECT_TRUE(IsRewriteTemporaryName(".Anna.60L.orv-rewrite-a1B2c3"));
    EXPECT_FALSE(IsRewriteTemporaryName("Anna.60L.orv-rewrite-a1B2c3"));
    // The suffix after the marker must have its full length: "a1B2c3" has six characters and
    // passes, "a1B2" has four and does not.
    EXPECT_FALSE(IsRewriteTemporaryName(".Anna.60L.orv-rewrite-a1B2"));
    EXPECT_FALSE(IsRewriteTemporaryName(".Anna.60L"));
    EXPECT_FALSE(IsRewriteTemporaryName("Anna.60L"));
}

}  // namespace
