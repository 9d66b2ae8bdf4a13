// The one door: a door installed for a scope sees every change the file layer
// makes (and only while the scope lives); the unsynced door of the tools skips
// the syncs alone; the steps built on the door act as the calls they replace.
#include "FileEvents.h"
#include "FileRewrite.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "FixtureFiles.h"
#include "PilotFiles.h"
#include "RecordFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace {

// Names each call it passes on, with the file's name.
class CallLog final : public FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    // No lock guards this list, so the log suits changes made from one thread at a time.
    QStringList calls;

    int Open(const QByteArray& path, int flags, mode_t mode, bool* created) override {
        // The entry is added before the call is passed on, so a call that then fails is logged as
        // well.
        log("open", path);
        return FileSystemWrapper::Open(path, flags, mode, created);
    }
    bool Write(int fd, const QByteArray& path, const char* data, int64_t size) override {
        log("write", path);
        return FileSystemWrapper::Write(fd, path, data, size);
    }
    bool WriteAt(int fd, const QByteArray& path, int64_t offset, const char* data, int64_t size) override {
        // Logged under the same word as Write, so the log does not tell a write at an offset from
        // a sequential one.
        log("write", path);
        return FileSystemWrapper::WriteAt(fd, path, offset, data, size);
    }
    bool SyncData(int fd, const QByteArray& path) override {
        log("sync", path);
        return FileSystemWrapper::SyncData(fd, path);
    }
    bool SyncFolder(const QByteArray& folder) override {
        // The folder goes unnamed because the tests' temporary folder has a different name on each
        // run, which no fixed list could match.
        calls << QStringLiteral("sync folder");
        return FileSystemWrapper::SyncFolder(folder);
    }
    bool Rename(const QByteArray& from, const QByteArray& to) override {
        // Only the old name is logged, so the last step of an atomic write shows as a rename of
        // the temporary file.
        log("rename", from);
        return FileSystemWrapper::Rename(from, to);
    }
    bool Unlink(const QByteArray& path) override {
        log("unlink", path);
        return FileSystemWrapper::Unlink(path);
    }

private:
    void log(const char* call, const QByteArray& path) {
        // The temporary names end in a varying suffix, so they are all logged as "(temporary)" and
        // whole lists can be compared exactly.
        const QString name = QFileInfo(QFile::decodeName(path)).fileName();
        calls << QString::fromLatin1(call) + u' ' +
                     (IsRewriteTemporaryName(name) ? QStringLiteral("(temporary)") : name);
    }
};

// The door returned by Files() is shared by all threads, so a test puts its own door or recording
// in place through a scope object that restores the earlier one.
class FileSystemDoorTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(FileSystemDoorTest, ADoorInstalledForAScopeSeesEverySaveAndGoesWithIt) {
    // Wraps the door in use before the scope begins, so calls are passed on to the real file
    // system. It is declared outside the block because the scope refers to it and its list is read
    // afterwards.
    CallLog log(Files());
    {
        const FileSystemScope scope(log);
        ASSERT_TRUE(WriteWholeFileAtomically(path("a.dat"), "abc"));
        RecordFile file(path("b.60D"), 4);
        file.write(1, "wxyz");
        ASSERT_TRUE(DeleteFileIfExists(path("a.dat")));
    }
    // The first five entries are the atomic write: the data is synced before the rename, so the
    // final name never points at unsynced bytes, and the folder sync then makes the rename itself
    // durable. Five more come from the record file and the last from the deletion, 11 in all.
    EXPECT_EQ(log.calls, QStringList({"open (temporary)", "write (temporary)", "sync (temporary)", "rename (temporary)",
                                      "sync folder", "open b.60D", "open b.60D", "write b.60D", "sync b.60D",
                                      "sync folder", "unlink a.dat"}));
    // Gone with its scope: the door before it is back.
    EXPECT_EQ(&Files(), &FileSystem::Posix());
    ASSERT_TRUE(WriteWholeFileAtomically(path("c.dat"), "c"));
    // Still 11: the write of c.dat went past the log because its scope had ended.
    EXPECT_EQ(log.calls.size(), 11);
}

TEST_F(FileSystemDoorTest, TheToolsUnsyncedDoorSkipsTheSyncsAndPassesEverythingElseOn) {
    CallLog log(Files());
    const FileSystemScope scope(log);
    {
        // Placed over the logging door, so the log shows just what the bulk door lets through.
        BulkWrites bulk;
        ASSERT_TRUE(WriteWholeFileAtomically(path("a.dat"), "abc"));
        EXPECT_TRUE(bulk.finish(dir_.path()));
    }
    // Three entries instead of the five of an ordinary atomic write: the data sync and the folder
    // sync are gone, and finish() adds none to the log.
    EXPECT_EQ(log.calls, QStringList({"open (temporary)", "write (temporary)", "rename (temporary)"}));
    EXPECT_EQ(fixture::readFile(path("a.dat")), QByteArray("abc"));
    // With the bulk object gone, a folder sync reaches the log again.
    ASSERT_TRUE(SyncFolder(dir_.path()));
    EXPECT_EQ(log.calls.last(), QStringLiteral("sync folder"));
}

TEST_F(FileSystemDoorTest, TheRecorderReportsWhatReachedTheDiskInOrder) {
    fixture::writeFile(path("source.txt"), QByteArray(10000, 's'));
    std::vector<FileEvent> events;
    {
        const FileEventRecording recording([&](const FileEvent& event) { events.push_back(event); });
        ASSERT_TRUE(CopyFileWithoutSync(path("source.txt"), path("copy.txt")));
        EXPECT_FALSE(RemoveFile(path("missing")));  // a call that fails reports nothing
    }
    // Create, write, set mode and rename; there is no sync event because this copy leaves syncing
    // out. The source file was written before the recording began, so it does not count.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, FileEvent::Kind::Create);
    EXPECT_EQ(events[1].kind, FileEvent::Kind::Write);
    // The copy's bytes, though the kernel moved them.
    EXPECT_EQ(events[1].bytes, QByteArray(10000, 's'));
    // The inode ties the events to one file, which a path cannot do because the rename changes it.
    EXPECT_EQ(events[1].inode, events[0].inode);
    EXPECT_EQ(events[2].kind, FileEvent::Kind::SetMode);  // the source's mode
    EXPECT_EQ(events[3].kind, FileEvent::Kind::Rename);
    EXPECT_EQ(events[3].target, path("copy.txt"));
}

TEST_F(FileSystemDoorTest, FolderStepsMakeAndRemoveWholeTrees) {
    ASSERT_TRUE(MakeFolderPath(path("a/b/c")));
    EXPECT_TRUE(MakeFolderPath(path("a/b/c")));  // already there
    fixture::writeFile(path("a/b/c/f"), "f");
    ASSERT_TRUE(QFile::link(path("a/b/c/f"), path("a/link")));
    fixture::writeFile(path("outside"), "kept");
    // Points out of the tree that is about to be removed, so following it would destroy a file
    // that must stay.
    ASSERT_TRUE(QFile::link(path("outside"), path("a/b/out")));
    EXPECT_FALSE(RemoveFile(path("a")));  // never a folder
    ASSERT_TRUE(RemoveFolderTree(path("a")));
    EXPECT_FALSE(QFileInfo::exists(path("a")));
    // A link inside is removed, never followed.
    EXPECT_EQ(fixture::readFile(path("outside")), QByteArray("kept"));
    {
        const TemporaryFolder folder(dir_.path(), QStringLiteral(".work-"));
        ASSERT_TRUE(folder.isValid());
        EXPECT_TRUE(QFileInfo(folder.path()).isDir());
        EXPECT_TRUE(QFileInfo(folder.path()).fileName().startsWith(QStringLiteral(".work-")));
        fixture::writeFile(folder.filePath("x"), "x");
    }
    // The temporary folder is gone together with the file "x" inside it, removed when its object
    // left the block.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"outside"});
    ASSERT_TRUE(RenameWithoutReplacing(path("outside"), path("moved")));
    fixture::writeFile(path("other"), "o");
    // A plain rename would silently replace "moved"; this one must fail and leave the existing
    // content alone.
    EXPECT_FALSE(RenameWithoutReplacing(path("other"), path("moved")));
    EXPECT_EQ(fixture::readFile(path("moved")), QByteArray("kept"));
}

TEST_F(FileSystemDoorTest, TheRecorderReportsFoldersAndModesAndEveryThreadsChangesOneAtATime) {
    std::vector<FileEvent> events;  // unguarded: the recorder reports one change at a time
    {
        const FileEventRecording recording([&](const FileEvent& event) { events.push_back(event); });
        ASSERT_TRUE(MakeFolderPath(path("made")));
        // Opened through the door rather than with ::open, since the recorder sees only what
        // passes through the door.
        const int fd = Files().Open(QFile::encodeName(path("made/f")), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(Files().SetMode(fd, QFile::encodeName(path("made/f")), 0600));
        ::close(fd);
        ASSERT_TRUE(RemoveFolderTree(path("made")));
        { const TemporaryFolder temporary(dir_.path(), QStringLiteral("t-")); }
    }
    std::vector<FileEvent::Kind> kinds;
    kinds.reserve(events.size());
    for (const FileEvent& event : events) kinds.push_back(event.kind);
    using K = FileEvent::Kind;
    // Removing the tree gives Unlink before RemoveFolder, as a folder must be empty before it can
    // go. The last pair comes from the temporary folder, made and removed within its own block;
    // closing the descriptor reports nothing.
    EXPECT_EQ(kinds, std::vector<K>({K::MakeFolder, K::Create, K::SetMode, K::Unlink, K::RemoveFolder, K::MakeFolder,
                                     K::RemoveFolder}));
    EXPECT_EQ(events[0].path, path("made"));
    EXPECT_EQ(events[2].mode, mode_t{0600});
    EXPECT_EQ(events[2].inode, events[1].inode);

    // Starts the second recording from an empty list, so that the final count covers the threads'
    // events alone.
    events.clear();
    constexpr int kThreads = 4, kFiles = 100;
    {
        const FileEventRecording recording([&](const FileEvent& event) { events.push_back(event); });
        std::vector<std::thread> threads;
        threads.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Each thread writes names of its own, from "t0-0" to "t3-99", so no two writers
                // replace the same file and every write brings its full set of events.
                for (int i = 0; i < kFiles; ++i)
                    WriteWholeFileAtomically(path(QStringLiteral("t%1-%2").arg(t).arg(i)), "x");
            });
        // Joined inside the block, while the recording still stands; otherwise late changes would
        // go unreported, and destroying a thread not yet joined would end the program.
        for (std::thread& thread : threads) thread.join();
    }
    // Made, written, synced, renamed and the folder synced, for each file.
    EXPECT_EQ(events.size(), size_t{5} * kThreads * kFiles);
}

TEST_F(FileSystemDoorTest, AnOpenToCreateStopsAtADanglingLink) {
    ASSERT_TRUE(QFile::link(path("nowhere"), path("link")));
    // Starts as true so that the later check proves Open sets it to false even when it fails.
    bool created = true;
    // Cleared first so that ELOOP can only come from the call below.
    errno = 0;
    // A plain open with O_CREAT would follow the link and create "nowhere", a file at a place the
    // caller never named.
    EXPECT_EQ(Files().Open(QFile::encodeName(path("link")), O_WRONLY | O_CREAT, 0644, &created), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(created);
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
}

}  // namespace
