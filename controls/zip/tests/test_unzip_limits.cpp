// Unzip at the edges of the file system: link entries, names at the length
// limit, and a target folder without room for what the archive holds.
#include "Unzip.h"
#include "ZipTestSupport.h"
#include "engine/ZipEngine.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <csignal>

namespace {

// Runs Unzip on archives whose entries are awkward to write out, and checks both the reported
// errors and what is left in the target folder. The tests build or alter an archive and unpack it
// through Extract, which returns the result together with the error events. DeclareSize, Le and
// PutLe32 edit the zip records in place, and Blocks works out how much room files take on disk.
// Several tests change state that outlasts a single call, such as the file size limit, the free
// space probe or a mount, and undo it so that later tests are not affected.
mode_t PermissionsOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << qPrintable(path);
    return status.st_mode;
}

// The fixed seed gives the same bytes on every run, and such noise hardly compresses. Each call
// starts the generator afresh, so a shorter result is a prefix of a longer one: the 5000 bytes
// used below equal the first 5000 of the 9000.
QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char& c : bytes) c = static_cast<char>(generator.bounded(256));
    return bytes;
}

struct ExtractRun {
    bool extracted = false;
    QStringList errors;
};

// Attaches the log before the run so that no event is missed. The folder need not exist yet, as
// the link test shows. Overwriting is on, so a file already in place is replaced rather than kept.
ExtractRun Extract(const QString& archive, const QString& folder) {
    Unzip unzip;
    EventLog log;
    log.attach(unzip);
    unzip.setZipFile(archive);
    unzip.setUnzipFolder(folder);
    unzip.setUseFolderNames(true);
    unzip.setOverwriteExisting(true);
    ExtractRun run;
    run.extracted = unzip.UnzipFiles();
    run.errors = log.matching(QStringLiteral("Progress: unzip error:"));
    return run;
}

// Rounds a size up to the folder's blocks, as the file system allocates it.
uint64_t Blocks(const QString& folder, uint64_t size) {
    struct statvfs fs {};
    EXPECT_EQ(::statvfs(QFile::encodeName(folder).constData(), &fs), 0);
    const uint64_t block = fs.f_frsize ? fs.f_frsize : 4096;
    // Adding block - 1 before the division rounds up while leaving exact multiples alone. With
    // 4096-byte blocks, 9000 becomes 13095 / 4096 = 3 blocks, or 12288 bytes, and 5000 becomes 2
    // blocks, or 8192.
    return (size + block - 1) / block * block;
}

// Reads a little-endian number of up to four bytes, starting from its highest byte: 50 01 in hex
// gives 0x0150, or 336. The cast to uint8_t matters where char is signed, since a byte above 0x7F
// would otherwise set all the higher bits.
uint32_t Le(const QByteArray& bytes, qsizetype at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

void PutLe32(QByteArray& bytes, qsizetype at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Makes the archive's directory and the entry's local header declare another
// uncompressed size for the entry, as a hostile archiver would.
void DeclareSize(const QString& archive, const QByteArray& entry, uint32_t size) {
    QByteArray bytes = ReadBytes(archive);
    // The end record closes the archive, so the search runs backwards; the same four bytes could
    // also turn up earlier, inside entry data. A failed assertion here leaves only this helper,
    // not the test that called it.
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(end, 0);
    // The end record holds the directory's offset at byte 16 and the number of entries at byte 10.
    qsizetype at = Le(bytes, end + 16, 4);
    for (uint32_t n = Le(bytes, end + 10, 2); n > 0; --n) {
        const uint32_t nameLength = Le(bytes, at + 28, 2);
        if (bytes.mid(at + 46, nameLength) == entry) {
            // The directory header has the uncompressed size at byte 24 and the local header's
            // offset at byte 42; the local header has its own copy of the size at byte 22. Both
            // are changed so that they agree, while the compressed data stays as it was.
            PutLe32(bytes, at + 24, size);
            PutLe32(bytes, Le(bytes, at + 42, 4) + 22, size);
        }
        // A directory header is 46 fixed bytes followed by the name, the extra field and the
        // comment, all of variable length, so all three lengths are needed to reach the next one.
        at += 46 + nameLength + Le(bytes, at + 30, 2) + Le(bytes, at + 32, 2);
    }
    QFile out(archive);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

}  // namespace

TEST(UnzipLimits, AnEntryInflatingPastItsDeclaredSizeIsRefusedAfterWritingNoMore) {
    ScratchFolder scratch;
    const QString archive = scratch.file(QStringLiteral("backup.zip"));
    constexpr uint32_t kDeclared = 2 * 168;
    MakeRawArchive(archive,
                   {{"Aircraft.dat", QByteArray(46, 'A'), true}, {"SMITH.60R", QByteArray(64 << 20, '\0'), false}});
    DeclareSize(archive, "SMITH.60R", kDeclared);
    // 64 MiB of zeros fit in under 1 MiB only when deflated, so this confirms that the entry
    // really inflates far beyond the 336 bytes it declares.
    ASSERT_LT(QFileInfo(archive).size(), 1 << 20);
    const QString folder = scratch.makeFolder(QStringLiteral("data"));

    // While it runs no file may grow past the declared size: such a write fails.
    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    struct rlimit limited = unlimited;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = kDeclared;
    // SIGXFSZ ends the process by default. When it is ignored, a write past the limit fails with
    // an error that the code under test can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ExtractRun run = Extract(archive, folder);
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(run.extracted);
    ASSERT_EQ(run.errors.size(), 1) << qPrintable(run.errors.join(u'\n'));
    // The message has to name the declared size, so a run stopped merely by a failed write, with
    // some other error, does not pass.
    EXPECT_TRUE(run.errors[0].contains(
        QStringLiteral("SMITH.60R: the data inflates past its declared size of 336 bytes (the file was not written)")))
        << qPrintable(run.errors[0]);
    // The honest entry is in place; of the refused one no file, whole or partial, is left.
    EXPECT_EQ(scratch.tree(QStringLiteral("data")), QStringList{QStringLiteral("Aircraft.dat")});
}

TEST(UnzipLimits, ALinkEntryBecomesAnOrdinaryFileWithTheUsualPermissions) {
    ScratchFolder scratch;
    scratch.write(QStringLiteral("src/tool.sh"), "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(scratch.file(QStringLiteral("src/tool.sh")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // The target does not exist, and a symbolic link does not need it to. Its text is what the
    // archive stores and what the extracted file must contain.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../outside/secret.txt"), scratch.file(QStringLiteral("src/link"))));
    const QString archive = scratch.file(QStringLiteral("links.zip"));
    // -y stores the link itself, as Info-ZIP's zip does on a Unix system.
    ASSERT_EQ(RunTool(QStringLiteral("zip"),
                      {QStringLiteral("-q"), QStringLiteral("-y"), archive, QStringLiteral("link"),
                       QStringLiteral("tool.sh")},
                      scratch.file(QStringLiteral("src")))
                  .exitCode,
              0);

    const QString into = scratch.file(QStringLiteral("into"));
    EXPECT_TRUE(Extract(archive, into).extracted);
    const QString link = into + QStringLiteral("/link");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(link).isFile());
    // PermissionsOf uses lstat, which does not follow links, so a link left here would show its
    // own type instead of S_IFREG.
    EXPECT_EQ(PermissionsOf(link), mode_t(S_IFREG | 0644));
    EXPECT_EQ(ReadBytes(link), QByteArray("../../outside/secret.txt"));
    // An ordinary file keeps the permissions it was stored with.
    EXPECT_EQ(PermissionsOf(into + QStringLiteral("/tool.sh")), mode_t(S_IFREG | 0755));
}

TEST(UnzipLimits, NamesUpToTheFileNameLimitExtract) {
    ScratchFolder scratch;
    // Common Linux file systems allow 255 bytes for one name. If extraction went through a
    // temporary name eight characters longer, 247 would still fit and 248 would not.
    for (const int length : {247, 248, 251, 255}) {
        SCOPED_TRACE(length);
        const QByteArray name = QByteArray(length - 4, 'n') + ".60D";
        const QString archive = scratch.file(QStringLiteral("long%1.zip").arg(length));
        MakeRawArchive(archive, {{name, "days", false}});
        const ToolResult check = RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive});
        EXPECT_EQ(check.exitCode, 0) << qPrintable(check.output);

        const QString into = scratch.makeFolder(QStringLiteral("into%1").arg(length));
        const ExtractRun run = Extract(archive, into);
        EXPECT_TRUE(run.extracted) << qPrintable(run.errors.join(u'\n'));
        EXPECT_EQ(scratch.tree(QStringLiteral("into%1").arg(length)), QStringList{QFile::decodeName(name)});
        EXPECT_EQ(ReadBytes(into + u'/' + QFile::decodeName(name)), QByteArray("days"));
    }
}

TEST(UnzipLimits, AnExtractionWithoutRoomIsRefusedBeforeAnythingIsWritten) {
    ScratchFolder scratch;
    const QString archive = scratch.file(QStringLiteral("package.zip"));
    const QByteArray days = RandomBytes(9000), remarks = RandomBytes(5000);
    MakeRawArchive(archive, {{"SMITH.60R", remarks, true}, {"SMITH.60D", days, true}});
    ASSERT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}).exitCode, 0);
    const QString folder = scratch.makeFolder(QStringLiteral("data"));
    // The old day file stays until its replacement is whole, so both need room at once.
    const uint64_t needed = Blocks(folder, 5000) + Blocks(folder, 9000);
    struct Case {
        const char* name;
        uint64_t free;
        bool extracted;
    };
    const Case cases[] = {
        {"one byte short", needed - 1, false},
        {"just enough", needed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the old state back for each round, because a successful extraction replaces the day
        // file and adds the remarks.
        scratch.write(QStringLiteral("data/SMITH.60D"), QByteArray(9000, 'o'));
        QFile::remove(scratch.file(QStringLiteral("data/SMITH.60R")));
        SetUnzipFreeSpaceProbe([&](const QByteArray&) { return std::optional<uint64_t>(c.free); });
        const ExtractRun run = Extract(archive, folder);
        // The probe is cleared before the checks, since a failed ASSERT leaves the test at once
        // and would keep it set for later tests, with a reference to a case that is gone.
        SetUnzipFreeSpaceProbe({});
        EXPECT_EQ(run.extracted, c.extracted);
        if (c.extracted) {
            EXPECT_TRUE(run.errors.isEmpty()) << qPrintable(run.errors.join(u'\n'));
            EXPECT_EQ(ReadBytes(scratch.file(QStringLiteral("data/SMITH.60D"))), days);
            EXPECT_EQ(ReadBytes(scratch.file(QStringLiteral("data/SMITH.60R"))), remarks);
        } else {
            ASSERT_EQ(run.errors.size(), 1);
            EXPECT_TRUE(run.errors[0].contains(QStringLiteral("not enough free space"))) << qPrintable(run.errors[0]);
            // SMITH.60R comes first in the archive, so its absence shows that the room for all
            // entries was summed up before the first was written.
            EXPECT_EQ(scratch.tree(QStringLiteral("data")), QStringList{QStringLiteral("SMITH.60D")});
            EXPECT_EQ(ReadBytes(scratch.file(QStringLiteral("data/SMITH.60D"))), QByteArray(9000, 'o'));
        }
    }
}

// The same on a real small file system, where mounting one is allowed.
TEST(UnzipLimits, AFullSmallFileSystemIsRefusedBeforeAnythingIsWritten) {
    ScratchFolder scratch;
    const QString mountPoint = scratch.makeFolder(QStringLiteral("small"));
    const QByteArray target = QFile::encodeName(mountPoint);
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    // Unmounts on every way out, including a failed ASSERT. Being declared after scratch, it is
    // destroyed first, so the mount is gone before the scratch folder is.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{target};
    const QString archive = scratch.file(QStringLiteral("package.zip"));
    // The first entry would fit into the 256 KiB (262144 bytes) and the second, at 300000, would
    // not. Writing entry by entry would therefore leave SMITH.60R behind.
    MakeRawArchive(archive, {{"SMITH.60R", RandomBytes(20000), false}, {"SMITH.60D", RandomBytes(300000), false}});

    const ExtractRun run = Extract(archive, mountPoint + QStringLiteral("/data"));
    EXPECT_FALSE(run.extracted);
    ASSERT_EQ(run.errors.size(), 1);
    EXPECT_TRUE(run.errors[0].contains(QStringLiteral("not enough free space"))) << qPrintable(run.errors[0]);
    EXPECT_TRUE(scratch.tree(QStringLiteral("small")).isEmpty())
        << qPrintable(scratch.tree(QStringLiteral("small")).join(u' '));
}
