// Unzip extracting archives into a folder: selections, overwrites, passwords,
// damaged archives and entry names that try to leave the folder.
#include "FileEvents.h"
#include "Unzip.h"
#include "Zip.h"
#include "ZipTestSupport.h"
#include "engine/ZipEngine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sys/stat.h>

namespace {

// Zip times move in steps of two seconds, so an even second survives packing and can be compared
// exactly after extraction.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(14, 7, 30));

// A data package as the e-mail window sends it, made by Info-ZIP's zip.
class UnzipPackage : public ::testing::Test {
protected:
    // zip keeps the order of its arguments, so the entries are Aircraft.dat, SMITH.60D and
    // SMITH.60R; the cancel test depends on that order. The package lies in the source folder
    // itself, so a later pattern of "*" over that folder picks it up as well.
    void SetUp() override {
        source.write(QStringLiteral("Aircraft.dat"), QByteArray(700, 'A'), kStamp);
        source.write(QStringLiteral("SMITH.60D"), QByteArray(2000, 'D'), kStamp);
        source.write(QStringLiteral("SMITH.60R"), "remarks", kStamp);
        package = source.file(QStringLiteral("SMITH.orvp"));
        ASSERT_EQ(RunTool(QStringLiteral("zip"),
                          {QStringLiteral("-q"), package, QStringLiteral("Aircraft.dat"), QStringLiteral("SMITH.60D"),
                           QStringLiteral("SMITH.60R")},
                          source.path())
                      .exitCode,
                  0);
    }

    // Returns an Unzip that has listed the archive, with every entry selected, and that extracts
    // into target. The log is attached before Directory() so that a failed listing is recorded
    // too. A test may replace a handler or the folder afterwards, since UnzipFiles() has not run
    // yet. All objects made here share the one log of the fixture.
    std::unique_ptr<Unzip> listed(const QString& archive) {
        auto unzip = std::make_unique<Unzip>();
        log.attach(*unzip);
        unzip->setZipFile(archive);
        unzip->Directory();
        unzip->setUnzipFolder(target.path());
        return unzip;
    }

    QStringList errors() const { return log.matching(QStringLiteral("Progress: unzip error:")); }

    ScratchFolder source;
    ScratchFolder target;
    QString package;
    EventLog log;
};

void selectOnly(Unzip& unzip, const QString& name) {
    // Entries are numbered from 1. Each one is set explicitly, so earlier selections do not
    // linger.
    for (int i = 1; i <= unzip.FileCount(); ++i) unzip.setFileSelected(i, unzip.FileName(i) == name);
}

}  // namespace

TEST_F(UnzipPackage, TheImportToolsTwoPassesExtractExactlyWhatEachSelects) {
    auto first = listed(package);
    selectOnly(*first, QStringLiteral("Aircraft.dat"));
    EXPECT_TRUE(first->UnzipFiles());
    EXPECT_EQ(target.tree(), QStringList{QStringLiteral("Aircraft.dat")});

    ScratchFolder dataFolder;
    // An older copy is already there, and no OverwritePrompt is set, so the second pass depends on
    // OverwriteExisting to replace it.
    dataFolder.write(QStringLiteral("SMITH.60D"), "old days");
    auto second = listed(package);
    // The second pass takes the complement of the first: everything but Aircraft.dat, whatever the
    // case of its name.
    for (int i = 1; i <= second->FileCount(); ++i)
        second->setFileSelected(i,
                                second->FileName(i).compare(QStringLiteral("Aircraft.dat"), Qt::CaseInsensitive) != 0);
    second->setOverwriteExisting(true);
    // Replaces the target folder that listed() set, so the two passes write to different places.
    second->setUnzipFolder(dataFolder.path());
    EXPECT_TRUE(second->UnzipFiles());
    EXPECT_EQ(dataFolder.tree(), (QStringList{QStringLiteral("SMITH.60D"), QStringLiteral("SMITH.60R")}));
    EXPECT_EQ(ReadBytes(dataFolder.file(QStringLiteral("SMITH.60D"))), QByteArray(2000, 'D'));
    // Extraction restores the entry's own time instead of leaving the time of writing.
    EXPECT_EQ(Modified(dataFolder.file(QStringLiteral("SMITH.60R"))), kStamp);
    EXPECT_TRUE(errors().isEmpty());
}

// An empty list and a list with nothing selected are different things. Without Directory() there
// is no selection to respect, so all three files come out; with a list whose entries are all
// deselected, UnzipFiles() returns false and writes nothing.
TEST_F(UnzipPackage, WithoutDirectoryTheWholeArchiveIsExtractedAndWithNothingSelectedNothingIs) {
    Unzip unlisted;
    unlisted.setZipFile(package);
    unlisted.setUnzipFolder(target.path());
    EXPECT_TRUE(unlisted.UnzipFiles());
    EXPECT_EQ(target.tree().size(), 3);

    ScratchFolder empty;
    auto none = listed(package);
    none->setUnzipFolder(empty.path());
    for (int i = 1; i <= none->FileCount(); ++i) none->setFileSelected(i, false);
    EXPECT_FALSE(none->UnzipFiles());
    EXPECT_TRUE(empty.tree().isEmpty());
}

TEST_F(UnzipPackage, ExistingFilesAreReplacedOnlyAsTheAnswersSay) {
    struct Case {
        const char* name;
        bool overwriteExisting;
        std::optional<EUZOverWriteResponse> answer;  // none: no handler
        int prompts;
        bool replaced;
    };
    // Two of the three entries already exist, so an answer for one file is asked for twice, while
    // an "all" or "none" answer is asked for once and also covers the second file.
    // OverwriteExisting wins over the handler, which is why its refusing answer is never
    // requested. Without a handler, or with the unknown value 101, the existing file is kept.
    const Case cases[] = {
        {"no handler", false, std::nullopt, 0, false},
        {"overwrite existing", true, euzDoNotOverwrite, 0, true},
        {"do not overwrite", false, euzDoNotOverwrite, 2, false},
        {"overwrite this file", false, euzOverwriteThisFile, 2, true},
        {"overwrite all files", false, euzOverwriteAllFiles, 1, true},
        {"overwrite none", false, euzOverwriteNone, 1, false},
        {"an answer outside the enumeration", false, static_cast<EUZOverWriteResponse>(101), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.write(QStringLiteral("SMITH.60D"), "mine");
        folder.write(QStringLiteral("SMITH.60R"), "mine");
        auto unzip = listed(package);
        unzip->setUnzipFolder(folder.path());
        unzip->setOverwriteExisting(c.overwriteExisting);
        int prompts = 0;
        // The handler stays unset for the first case, which must not prompt at all.
        if (c.answer) {
            unzip->OverwritePrompt = [&](const QString& file, EUZOverWriteResponse& response) {
                ++prompts;
                EXPECT_TRUE(file.endsWith(QStringLiteral("SMITH.60D")) || file.endsWith(QStringLiteral("SMITH.60R")));
                response = *c.answer;
            };
        }
        // Files that are kept do not count as a failure; the run succeeds in every case.
        EXPECT_TRUE(unzip->UnzipFiles());
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(ReadBytes(folder.file(QStringLiteral("SMITH.60D"))) != "mine", c.replaced);
        EXPECT_EQ(ReadBytes(folder.file(QStringLiteral("SMITH.60R"))) != "mine", c.replaced);
        // Aircraft.dat does not exist beforehand, so it is extracted without a question even when
        // the others are refused.
        EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Aircraft.dat"))));
    }
}

TEST_F(UnzipPackage, ExtractOnlyNewerKeepsFilesThatAreNotOlder) {
    // Both files exist, one a day newer than its entry and one a day older. With OverwriteExisting
    // also on, only the date check can save the newer one.
    target.write(QStringLiteral("SMITH.60D"), "newer", kStamp.addDays(1));
    target.write(QStringLiteral("SMITH.60R"), "older", kStamp.addDays(-1));
    auto unzip = listed(package);
    unzip->setExtractOnlyNewer(true);
    unzip->setOverwriteExisting(true);
    EXPECT_TRUE(unzip->UnzipFiles());
    EXPECT_EQ(ReadBytes(target.file(QStringLiteral("SMITH.60D"))), QByteArray("newer"));
    EXPECT_EQ(ReadBytes(target.file(QStringLiteral("SMITH.60R"))), QByteArray("remarks"));
}

TEST_F(UnzipPackage, ACancelStopsBeforeTheEntryItWasAskedAbout) {
    auto unzip = listed(package);
    // This handler takes the place of the one the log attached, so it adds its own line to the log
    // to keep the order of events visible.
    unzip->Cancel = [&](const QString& name, bool& cancel) {
        log.events.append(QStringLiteral("Cancel: ") + name);
        cancel = name == u"SMITH.60D";
    };
    EXPECT_FALSE(unzip->UnzipFiles());
    EXPECT_EQ(target.tree(), QStringList{QStringLiteral("Aircraft.dat")});
    // The order is a Cancel question before each entry, then its progress line. Aircraft.dat
    // passes and is written; SMITH.60D is cancelled, so no progress line for it follows, just the
    // error. The size is asserted first because the lines below index up to 3.
    ASSERT_GE(log.events.size(), 4);
    EXPECT_EQ(log.events[0], QStringLiteral("Cancel: Aircraft.dat"));
    EXPECT_TRUE(log.events[1].startsWith(QStringLiteral("Progress:  extracting: ")) ||
                log.events[1].startsWith(QStringLiteral("Progress:   inflating: ")));
    EXPECT_EQ(log.events[2], QStringLiteral("Cancel: SMITH.60D"));
    EXPECT_TRUE(log.events[3].startsWith(QStringLiteral("Progress: unzip error:")));
}

TEST_F(UnzipPackage, TestZipChecksEveryEntryAndWritesNothing) {
    auto unzip = listed(package);
    unzip->setTestZip(true);
    EXPECT_TRUE(unzip->UnzipFiles());
    EXPECT_TRUE(target.tree().isEmpty());
    // One line for each of the three entries shows that testing goes through the whole archive.
    EXPECT_EQ(log.matching(QStringLiteral("Progress:     testing: ")).size(), 3);
}

TEST_F(UnzipPackage, WhatZipWritesUnzipReadsBack) {
    ScratchFolder folder;
    Zip zip;
    // The new archive goes into a folder of its own, so the pattern "*" over source cannot pick up
    // the archive being written.
    zip.setZipFile(folder.file(QStringLiteral("round.zip")));
    zip.setBasePath(source.path());
    zip.AddFileSpec(QStringLiteral("*"));
    zip.setEncrypt(true);
    zip.PasswordRequest = [](QString& password, bool&) { password = QStringLiteral("pilot"); };
    zip.ZipFiles();
    auto unzip = listed(folder.file(QStringLiteral("round.zip")));
    unzip->PasswordRequest = [](QString& password, bool&) { password = QStringLiteral("pilot"); };
    // Four entries, not three: source also holds SMITH.orvp, the package made in SetUp.
    EXPECT_EQ(unzip->FileCount(), 4);
    EXPECT_TRUE(unzip->UnzipFiles());
    for (const QString& name :
         {QStringLiteral("Aircraft.dat"), QStringLiteral("SMITH.60D"), QStringLiteral("SMITH.orvp")}) {
        EXPECT_EQ(ReadBytes(target.file(name)), ReadBytes(source.file(name))) << qPrintable(name);
        // SMITH.orvp carries the moment it was made, which may be an odd second, while the archive
        // keeps steps of two. Halving makes both ends agree: seconds 30 and 31 both give 15.
        EXPECT_EQ(Modified(target.file(name)).toSecsSinceEpoch() / 2,
                  Modified(source.file(name)).toSecsSinceEpoch() / 2);
    }
}

// libzip writes and renames the archive unseen; what it wrote is synced once it is
// done, and the extracted files' sync names the folder they were written in.
TEST_F(UnzipPackage, TheArchiveWrittenAndTheFilesExtractedAreSynced) {
    ScratchFolder folder;
    const QString archive = folder.file(QStringLiteral("round.zip"));
    std::vector<FileEvent> events;
    const auto record = [&](const FileEvent& event) { events.push_back(event); };
    // A nonzero inode decides the match alone and the path is then ignored; with an inode of 0 the
    // cleaned path has to be equal. The archive is looked up by inode because it is renamed into
    // place, so an event may carry another path than the final one.
    const auto recorded = [&](FileEvent::Kind kind, const QString& path, uint64_t inode = 0) {
        return std::any_of(events.begin(), events.end(), [&](const FileEvent& event) {
            return event.kind == kind && (inode != 0 ? event.inode == inode : QDir::cleanPath(event.path) == path);
        });
    };
    {
        // The recording lives for this block only, so it covers the zip run and not the checks
        // after it.
        const FileEventRecording recording(record);
        Zip zip;
        zip.setZipFile(archive);
        zip.setBasePath(source.path());
        zip.AddFileSpec(QStringLiteral("*.60?"));
        zip.ZipFiles();
    }
    // The inode is read after the run, when the archive has its final name.
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(archive).constData(), &written), 0);
    EXPECT_TRUE(recorded(FileEvent::Kind::SyncFile, {}, written.st_ino));
    EXPECT_TRUE(recorded(FileEvent::Kind::SyncFolder, QDir::cleanPath(folder.path())));

    // Emptied so that the folder events checked below can come only from the extraction.
    events.clear();
    {
        const FileEventRecording recording(record);
        EXPECT_TRUE(listed(archive)->UnzipFiles());
    }
    EXPECT_EQ(ReadBytes(target.file(QStringLiteral("SMITH.60D"))), QByteArray(2000, 'D'));
    EXPECT_TRUE(recorded(FileEvent::Kind::SyncFolder, QDir::cleanPath(target.path())));
    // A folder event with an empty path would mean that the sync lost track of where the files
    // were written.
    EXPECT_FALSE(recorded(FileEvent::Kind::SyncFolder, QString()));
}

TEST(UnzipFolders, AnInfoZipArchiveWithFoldersIsRebuiltWithFolderNamesAndFlattenedWithout) {
    ScratchFolder source;
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7, 30));
    source.write(QStringLiteral("data/sub/a.txt"), "a", stamp);
    source.write(QStringLiteral("b.txt"), "b", stamp);
    source.makeFolder(QStringLiteral("docs"));
    const QString archive = source.file(QStringLiteral("tree.zip"));
    // docs is empty and exists in the archive only as a folder entry. It tells whether folder
    // entries are rebuilt, as no file would create it on the way.
    ASSERT_EQ(RunTool(QStringLiteral("zip"),
                      {QStringLiteral("-q"), QStringLiteral("-r"), archive, QStringLiteral("data"),
                       QStringLiteral("b.txt"), QStringLiteral("docs")},
                      source.path())
                  .exitCode,
              0);
    struct Case {
        const char* name;
        bool useFolderNames;
        QStringList tree;
    };
    const Case cases[] = {
        {"folder names", true, {"b.txt", "data", "data/sub", "data/sub/a.txt", "docs"}},
        {"bare names", false, {"a.txt", "b.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder into;
        Unzip unzip;
        unzip.setZipFile(archive);
        unzip.setUnzipFolder(into.path());
        unzip.setUseFolderNames(c.useFolderNames);
        EXPECT_TRUE(unzip.UnzipFiles());
        EXPECT_EQ(into.tree(), c.tree);
        const QString a = into.file(c.useFolderNames ? QStringLiteral("data/sub/a.txt") : QStringLiteral("a.txt"));
        EXPECT_EQ(ReadBytes(a), QByteArray("a"));
        EXPECT_EQ(Modified(a), stamp);
    }
}

// ---- passwords ----

class UnzipEncryptedPackage : public UnzipPackage {
protected:
    // The base SetUp has to run first, as it writes the files that are packed here. Both entries
    // get the same password, so one answer can serve the whole run.
    void SetUp() override {
        UnzipPackage::SetUp();
        encrypted = source.file(QStringLiteral("locked.zip"));
        ASSERT_EQ(RunTool(QStringLiteral("zip"),
                          {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("right"), encrypted,
                           QStringLiteral("SMITH.60D"), QStringLiteral("SMITH.60R")},
                          source.path())
                      .exitCode,
                  0);
    }
    QString encrypted;
};

TEST_F(UnzipEncryptedPackage, TheRightPasswordIsAskedOnceForTheWholeRun) {
    auto unzip = listed(encrypted);
    int asked = 0;
    unzip->PasswordRequest = [&](QString& password, bool&) {
        ++asked;
        password = QStringLiteral("right");
    };
    EXPECT_TRUE(unzip->UnzipFiles());
    // There are two encrypted entries, so a count of 1 shows that the password is kept from the
    // first to the second.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadBytes(target.file(QStringLiteral("SMITH.60R"))), QByteArray("remarks"));
}

TEST_F(UnzipEncryptedPackage, AWrongOrRefusedPasswordWritesNoFile) {
    struct Case {
        const char* name;
        std::function<void(QString&, bool&)> handler;
        int asked;  // 0: at least once
    };
    // The number of questions for a wrong password is not fixed: about one wrong password in 256
    // passes the check byte, and the entry then fails later on its garbled data. Hence 0 stands
    // for "at least once". A refusal ends the questions after the first.
    const Case cases[] = {
        // A wrong password may pass the one-byte check of an entry now and then.
        {"a wrong password", [](QString& p, bool&) { p = QStringLiteral("wrong"); }, 0},
        {"a refusal", [](QString&, bool& cancel) { cancel = true; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        auto unzip = listed(encrypted);
        unzip->setUnzipFolder(folder.path());
        int asked = 0;
        // Wraps the handler of the case in order to count the calls.
        unzip->PasswordRequest = [&](QString& password, bool& cancel) {
            ++asked;
            c.handler(password, cancel);
        };
        EXPECT_FALSE(unzip->UnzipFiles());
        if (c.asked > 0) {
            EXPECT_EQ(asked, c.asked);
        } else {
            EXPECT_GE(asked, 1);
        }
        // tree() lists hidden files too, so a half-written temporary file would also fail this.
        EXPECT_TRUE(folder.tree().isEmpty()) << qPrintable(folder.tree().join(u' '));
    }
}

TEST(UnzipEncryption, AnEntryOfAnUnsupportedKindOfEncryptionIsRefusedWithoutAskingForAPassword) {
    ScratchFolder scratch;
    const QString raw = scratch.file(QStringLiteral("raw.zip"));
    MakeRawArchive(raw, {{"SMITH.60D", "days", true}});
    // General-purpose flag bits 0 and 6 (strong encryption) in the local and central headers.
    QByteArray bytes = ReadBytes(raw);
    // The flags start at byte 6 of the local header and at byte 8 of the central one. 0x41 is
    // binary 0100 0001, so the OR sets bits 0 and 6 in the low byte and keeps the others. Both
    // headers are changed so that they tell the same story.
    for (const auto& [signature, flagsAt] :
         {std::pair<QByteArray, int>{QByteArray("PK\x03\x04"), 6}, {QByteArray("PK\x01\x02"), 8}}) {
        const qsizetype at = bytes.indexOf(signature);
        ASSERT_GE(at, 0);
        bytes[at + flagsAt] = static_cast<char>(bytes[at + flagsAt] | 0x41);
    }
    const QString archive = scratch.write(QStringLiteral("strong.zip"), bytes);
    const QString into = scratch.makeFolder(QStringLiteral("into"));
    Unzip unzip;
    EventLog log;
    log.attach(unzip);
    int asked = 0;
    unzip.PasswordRequest = [&](QString& password, bool&) {
        ++asked;
        password = QStringLiteral("secret");
    };
    unzip.setZipFile(archive);
    unzip.setUnzipFolder(into);
    EXPECT_FALSE(unzip.UnzipFiles());
    // No password could help with this kind of encryption, so the refusal has to come before the
    // question.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(scratch.tree(QStringLiteral("into")).isEmpty());
    EXPECT_EQ(log.matching(QStringLiteral("Progress: unzip error: SMITH.60D: its kind of encryption is not supported"))
                  .size(),
              1)
        << qPrintable(log.events.join(u'\n'));
}

// ---- damaged archives ----

TEST_F(UnzipPackage, ADamagedOrMissingArchiveFailsWithAMessageAndLeavesTheFolderAsItWas) {
    const QByteArray bytes = ReadBytes(package);
    QByteArray badCrc;
    {
        const QString raw = source.file(QStringLiteral("raw.zip"));
        // The entry is stored, not deflated, so its text stands in the archive as it is and can be
        // found and changed there.
        MakeRawArchive(raw, {{"SMITH.60R", "the good remarks", true}});
        badCrc = ReadBytes(raw);
        const qsizetype at = badCrc.indexOf("the good remarks");
        // Turns "the good remarks" into "the Good remarks": offset 4 is the g. The size stays the
        // same, so nothing but the CRC recorded in the archive gives the change away.
        badCrc[at + 4] = 'G';
    }
    struct Case {
        const char* name;
        QString archive;
    };
    // The end record of an archive takes at least 22 bytes, so cutting 30 removes it and part of
    // the central directory before it.
    const Case cases[] = {
        {"a missing archive", source.file(QStringLiteral("missing.orvp"))},
        {"an archive cut short", source.write(QStringLiteral("short.orvp"), bytes.left(bytes.size() - 30))},
        {"a file that is not an archive", source.write(QStringLiteral("text.orvp"), "Dear pilot,\n")},
        {"a CRC error", source.write(QStringLiteral("crc.orvp"), badCrc)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        // The file in the way has the name of the damaged entry and overwriting is allowed. That
        // it survives shows that the data is checked before the old file is replaced.
        folder.write(QStringLiteral("SMITH.60R"), "mine");
        Unzip unzip;
        // A log for each case, separate from the fixture's, so that an error from one case cannot
        // satisfy the next.
        EventLog events;
        events.attach(unzip);
        unzip.setZipFile(c.archive);
        unzip.setUnzipFolder(folder.path());
        unzip.setOverwriteExisting(true);
        EXPECT_FALSE(unzip.UnzipFiles());
        // Also shows that no temporary file is left beside the old one.
        EXPECT_EQ(folder.tree(), QStringList{QStringLiteral("SMITH.60R")});
        EXPECT_EQ(ReadBytes(folder.file(QStringLiteral("SMITH.60R"))), QByteArray("mine"));
        EXPECT_FALSE(events.matching(QStringLiteral("Progress: unzip error:")).isEmpty())
            << qPrintable(events.events.join(u'\n'));
    }
}

// ---- names that try to leave the folder ----

TEST(UnzipNames, EntriesThatWouldLeaveTheFolderAreKeptInsideIt) {
    ScratchFolder scratch;
    const QString outside = scratch.makeFolder(QStringLiteral("outside"));
    const QString archive = scratch.file(QStringLiteral("hostile.zip"));
    // A real absolute path to a folder that exists, so an entry that was followed literally would
    // succeed and show up in outside.
    const QByteArray absolute = QFile::encodeName(outside) + "/abs.txt";
    MakeRawArchive(archive, {{"../up.txt", "up", true},
                             {"a/../../../twice.txt", "twice", true},
                             {absolute, "abs", true},
                             {"C:\\windows\\drive.txt", "drive", true},
                             {"..", "dots", true}});
    struct Case {
        const char* name;
        bool useFolderNames;
        QMap<QString, QByteArray> files;  // where each entry lands, below the folder
    };
    // With folder names, leading ".." parts, the root slash and the drive letter go, and
    // backslashes separate folders: C:\windows\drive.txt lands in windows/drive.txt. mid(1) drops
    // the slash that starts the absolute path. The entry ".." has no name left and yields no file
    // in either case, so it is not listed.
    const Case cases[] = {
        {"bare names", false, {{"up.txt", "up"}, {"twice.txt", "twice"}, {"abs.txt", "abs"}, {"drive.txt", "drive"}}},
        {"folder names",
         true,
         {{"up.txt", "up"},
          {"twice.txt", "twice"},
          {QFile::decodeName(absolute).mid(1), "abs"},
          {"windows/drive.txt", "drive"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString into = scratch.makeFolder(QStringLiteral("into/") + c.name);
        Unzip unzip;
        unzip.setZipFile(archive);
        unzip.setUnzipFolder(into);
        unzip.setUseFolderNames(c.useFolderNames);
        unzip.UnzipFiles();
        for (auto it = c.files.cbegin(); it != c.files.cend(); ++it)
            EXPECT_EQ(ReadBytes(QDir(into).filePath(it.key())), it.value()) << qPrintable(it.key());
        // With folder names the tree also holds the folders in between, so only bare names can be
        // compared whole. Both sides are sorted: QMap keeps its keys in order and tree() sorts its
        // names.
        if (!c.useFolderNames) {
            EXPECT_EQ(scratch.tree(QStringLiteral("into/") + c.name), c.files.keys());
        }
        EXPECT_TRUE(scratch.tree(QStringLiteral("outside")).isEmpty());
        // These are the places a literal reading would reach from into/<case>: "../up.txt" gives
        // into/up.txt, and "a/../../../twice.txt" goes into a, back out, and up two more levels to
        // the scratch folder itself.
        for (const QString& escaped :
             {QStringLiteral("up.txt"), QStringLiteral("twice.txt"), QStringLiteral("into/up.txt")})
            EXPECT_FALSE(QFile::exists(scratch.file(escaped))) << qPrintable(escaped);
    }
}

TEST(UnzipNames, ALinkAtTheTargetIsReplacedAndALinkedFolderIsRefused) {
    ScratchFolder scratch;
    const QString victim = scratch.write(QStringLiteral("outside/victim.txt"), "precious");
    const QString into = scratch.makeFolder(QStringLiteral("into"));
    // Two links wait in the folder: a.txt points to a file outside, sub to a folder outside.
    // Writing through either would change something beyond the target folder.
    ASSERT_TRUE(QFile::link(victim, scratch.file(QStringLiteral("into/a.txt"))));
    ASSERT_TRUE(QFile::link(scratch.file(QStringLiteral("outside")), scratch.file(QStringLiteral("into/sub"))));
    const QString archive = scratch.file(QStringLiteral("links.zip"));
    MakeRawArchive(archive, {{"a.txt", "from the archive", true}, {"sub/planted.txt", "planted", true}});

    Unzip unzip;
    EventLog log;
    log.attach(unzip);
    unzip.setZipFile(archive);
    unzip.setUnzipFolder(into);
    unzip.setUseFolderNames(true);
    // Overwriting is on, so the link at a.txt may be replaced; it does not make the linked folder
    // acceptable.
    unzip.setOverwriteExisting(true);
    EXPECT_FALSE(unzip.UnzipFiles());
    EXPECT_EQ(ReadBytes(victim), QByteArray("precious"));
    EXPECT_FALSE(QFile::exists(scratch.file(QStringLiteral("outside/planted.txt"))));
    // The link itself was removed and a regular file put in its place, which is why the file it
    // pointed to is unchanged.
    EXPECT_FALSE(QFileInfo(scratch.file(QStringLiteral("into/a.txt"))).isSymLink());
    EXPECT_EQ(ReadBytes(scratch.file(QStringLiteral("into/a.txt"))), QByteArray("from the archive"));
    // Just the entry below the linked folder fails; a.txt is extracted in spite of it.
    EXPECT_EQ(log.matching(QStringLiteral("Progress: unzip error:")).size(), 1);
}

TEST(UnzipNames, NamesMatchExactlyFirstAndOtherwiseIgnoringCaseUnlessCaseSensitive) {
    ScratchFolder scratch;
    const QString archive = scratch.file(QStringLiteral("cases.zip"));
    MakeRawArchive(archive, {{"A.txt", "upper", true}, {"a.txt", "lower", true}, {"b.txt", "b", true}});
    struct Case {
        const char* name;
        bool caseSensitive;
        QByteArray include;
        QStringList tree;
        int32_t result;
    };
    // "a.txt" takes its exact match and leaves A.txt alone, although that would match without
    // regard to case. "B.TXT" has no exact match and falls back to b.txt, unless case matters,
    // when the result is NoMatch and nothing is written.
    const Case cases[] = {
        {"an exact name", false, "a.txt", {"a.txt"}, UnzipResult::Ok},
        {"another case", false, "B.TXT", {"b.txt"}, UnzipResult::Ok},
        {"another case, case sensitive", true, "B.TXT", {}, UnzipResult::NoMatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder into;
        // The engine is called directly here, with a record in which every option is off except
        // the one under test.
        QByteArray options(kUnzipOptionRecordSize, '\0');
        options[UnzipOption::CaseSensitive] = c.caseSensitive ? 1 : 0;
        ZipNameList include{};
        // The list holds a plain pointer into the case's byte array, so that array has to stay
        // alive and unchanged during the call.
        include[0] = c.include.constData();
        include[1] = "";
        ZipNameList exclude{};
        exclude[0] = "";
        EXPECT_EQ(Wiz_SingleEntryUnzip(1, include, 0, exclude, options, QFile::encodeName(archive),
                                       QFile::encodeName(into.path()), UnzipCallbackRecord{}),
                  c.result);
        EXPECT_EQ(into.tree(), c.tree);
    }
}

TEST(UnzipOptionsAtWork, SpacesBecomeUnderscoresAndLineEndsBecomeCrLf) {
    ScratchFolder scratch;
    const QString archive = scratch.file(QStringLiteral("text.zip"));
    // The text holds a lone LF, a CR LF and a lone CR; each must come out as one CR LF, without
    // doubling the CR that is already there. The length 4 is given for data.bin because its last
    // byte is a zero, which would otherwise end the string early.
    MakeRawArchive(archive,
                   {{"my notes.txt", "one\ntwo\r\nthree\rfour", true}, {"data.bin", QByteArray("a\nb\0", 4), true}});
    Unzip unzip;
    unzip.setZipFile(archive);
    // Nothing makes this folder beforehand; the extraction creates it.
    unzip.setUnzipFolder(scratch.file(QStringLiteral("out")));
    unzip.setSpaceToUnderScore(true);
    unzip.setConvertCRToCRLF(true);
    EXPECT_TRUE(unzip.UnzipFiles());
    EXPECT_EQ(ReadBytes(scratch.file(QStringLiteral("out/my_notes.txt"))), QByteArray("one\r\ntwo\r\nthree\r\nfour"));
    // Binary data passes unchanged: its LF gets no CR although the conversion is on.
    EXPECT_EQ(ReadBytes(scratch.file(QStringLiteral("out/data.bin"))), QByteArray("a\nb\0", 4));
}

// Files wait for one sync of their batch before taking their names, yet a later
// entry sees every earlier one in place: a second file of the same name is asked
// about and replaces it, and a folder where a file was written is refused.
TEST(UnzipBatch, ALaterEntrySeesTheEarlierFilesOfTheRunInPlace) {
    ScratchFolder scratch;
    const QString archive = scratch.file(QStringLiteral("batch.zip"));
    // The names collide in two ways. As bare names a/x.txt and b/x.txt both become x.txt; with
    // folder names f is first a file and then needed as the folder of f/g.txt.
    MakeRawArchive(archive, {{"a/x.txt", "first", true},
                             {"b/x.txt", "second", false},
                             {"f", "file", true},
                             {"f/g.txt", "under", true},
                             {"last.txt", "last", true}});
    struct Case {
        const char* name;
        bool useFolderNames;
        bool extractedAll;
        QStringList tree;
        int prompts;
    };
    // Bare names give one question, for the second x.txt, and everything is extracted. With folder
    // names the two x.txt files stay apart and nothing is asked, but f/g.txt is refused, so the
    // run returns false.
    const Case cases[] = {
        {"bare names", false, true, {"f", "g.txt", "last.txt", "x.txt"}, 1},
        {"folder names", true, false, {"a", "a/x.txt", "b", "b/x.txt", "f", "last.txt"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString into = scratch.makeFolder(QStringLiteral("into/") + c.name);
        Unzip unzip;
        unzip.setZipFile(archive);
        unzip.setUnzipFolder(into);
        unzip.setUseFolderNames(c.useFolderNames);
        int prompts = 0;
        unzip.OverwritePrompt = [&](const QString& file, EUZOverWriteResponse& response) {
            EXPECT_TRUE(file.endsWith(QStringLiteral("x.txt"))) << qPrintable(file);
            ++prompts;
            response = euzOverwriteThisFile;
        };
        EXPECT_EQ(unzip.UnzipFiles(), c.extractedAll);
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(scratch.tree(QStringLiteral("into/") + c.name), c.tree);  // no temporary file left behind
        // f keeps its contents: the refused entry below it neither removed nor replaced the file.
        EXPECT_EQ(ReadBytes(QDir(into).filePath(QStringLiteral("f"))), "file");
        // The entry after the refused one is still extracted, so one refusal does not end the run.
        EXPECT_EQ(ReadBytes(QDir(into).filePath(QStringLiteral("last.txt"))), "last");
        if (!c.useFolderNames) {
            // The later entry wins, as the answer given was to overwrite.
            EXPECT_EQ(ReadBytes(QDir(into).filePath(QStringLiteral("x.txt"))), "second");
        }
    }
}
