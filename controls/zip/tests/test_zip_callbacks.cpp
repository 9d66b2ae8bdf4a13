// What Zip and Unzip hand the engine and how they turn its callbacks into
// events, with a script standing in for the engine's inner work.
#include "ByteCodec.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "Unzip.h"
#include "Zip.h"
#include "ZipTestSupport.h"
#include "engine/ZipEngine.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

// Both scripts and both installed flags sit outside the fixture and outlive a test. Most scripts
// here capture a test's locals by reference, so TearDown replaces them with empty ones before
// another test can run into dangling captures, and it does so even when a failed ASSERT leaves the
// test early.
class ZipScriptedEngine : public ::testing::Test {
protected:
    void TearDown() override {
        SetZipEngineScript({});
        SetUnzipEngineScript({});
        SetZipEngineInstalled(ZipEngineLibrary::Zip, true);
        SetZipEngineInstalled(ZipEngineLibrary::Unzip, true);
    }

    // Runs zip once with the script standing in for the engine.
    void runZip(Zip& zip, std::function<int32_t(const ZipEngineCall&)> script) {
        // The script stays set after the run. Captures by reference hold good because ZipFiles
        // calls it, if at all, before runZip returns to the test that owns the variables.
        SetZipEngineScript(std::move(script));
        zip.ZipFiles();
    }

    // The length goes along separately, so a zero byte inside the text does not shorten what the
    // callback is given.
    static int32_t send(int32_t (*callback)(const char*, uint32_t), const QByteArray& text) {
        return callback(text.constData(), static_cast<uint32_t>(text.size()));
    }
};

// The password a callback answer put in the buffer, and the answer.
struct PasswordAnswer {
    int32_t answer;
    QByteArray password;
};
PasswordAnswer askPassword(int32_t (*callback)(char*, int32_t, const char*, const char*)) {
    // The buffer starts as zeros, so a refusal that writes nothing reads back as an empty
    // password.
    char buffer[kZipPasswordBufferSize] = {};
    const int32_t answer = callback(buffer, kZipPasswordBufferSize, "Enter password: ", "x.zip");
    // QByteArray stops at the first zero byte, so the result holds just the characters before the
    // terminator.
    return {answer, QByteArray(buffer)};
}

}  // namespace

// The whole call is copied out of the script and checked after the run. The patterns must arrive
// in the order they were added, and the archive name keeps its blanks.
TEST_F(ZipScriptedEngine, ZipHandsTheEngineItsOptionsArchiveAndTerminatedPatternList) {
    Zip zip;
    zip.setZipFile(QStringLiteral("/backups/2024-03-05 ORV Pilot Data.zip"));
    zip.setBasePath(QStringLiteral("/data/orv"));
    zip.setEncrypt(true);
    zip.AddFileSpec(QStringLiteral("Aircraft.dat"));
    zip.AddFileSpec(QStringLiteral("*.60D"));
    ZipEngineCall seen;
    runZip(zip, [&](const ZipEngineCall& call) {
        seen = call;
        return 0;
    });
    // The record is read again after the run, so this also shows that ZipFiles leaves the options
    // as the engine saw them.
    EXPECT_EQ(seen.options, zip.ZipOptionRecord());
    EXPECT_EQ(seen.rootDir, QByteArray("/data/orv"));
    EXPECT_EQ(seen.archive, QByteArray("/backups/2024-03-05 ORV Pilot Data.zip"));
    EXPECT_EQ(seen.names, (QList<QByteArray>{"Aircraft.dat", "*.60D"}));
    EXPECT_TRUE(seen.listTerminated);
}

TEST_F(ZipScriptedEngine, ABlankBasePathGivesNoBaseFolderAndTheCurrentDirectoryNeverChanges) {
    const QString before = QDir::currentPath();
    // One base of three blanks and one real folder: the first must reach the engine as an empty
    // root, the second unchanged in the local 8-bit encoding.
    for (const QString& base : {QStringLiteral("   "), QDir::tempPath()}) {
        Zip zip;
        zip.setBasePath(base);
        QByteArray rootDir;
        runZip(zip, [&](const ZipEngineCall& call) {
            rootDir = call.rootDir;
            return 0;
        });
        EXPECT_EQ(rootDir, base.trimmed().isEmpty() ? QByteArray() : base.toLocal8Bit());
        // The base folder travels only in the call. Changing the process's directory instead would
        // alter how relative paths resolve for the rest of the program.
        EXPECT_EQ(QDir::currentPath(), before);
    }
}

// The 80 is a byte offset into the option record. The word is on for the length of a Delete only;
// left at 1, it would turn the next ZipFiles on the same object into a delete.
TEST_F(ZipScriptedEngine, DeleteRunsWithWord80SetAndClearsItAfterwards) {
    Zip zip;
    zip.AddFileSpec(QStringLiteral("old.dat"));
    // Starting at -1 makes a script that was never called fail the check, since neither 0 nor 1
    // can be mistaken for it.
    int32_t deleteWord = -1;
    SetZipEngineScript([&](const ZipEngineCall& call) {
        deleteWord = getInt32At(call.options, 80);
        return 0;
    });
    zip.Delete();
    EXPECT_EQ(deleteWord, 1);
    EXPECT_EQ(getInt32At(zip.ZipOptionRecord(), 80), 0);
}

// The limit is tried from both sides on one object: f0 to f1022 make 1,023 patterns and run, and
// f1022's successor f1023 makes 1,024 and is refused.
TEST_F(ZipScriptedEngine, OneThousandAndTwentyThreePatternsRunAndOneMoreFailsBeforeTheEngine) {
    Zip zip;
    for (int i = 0; i < 1023; ++i) zip.AddFileSpec(QStringLiteral("f%1").arg(i));
    int calls = 0;
    qsizetype names = 0;
    SetZipEngineScript([&](const ZipEngineCall& call) {
        ++calls;
        names = call.names.size();
        EXPECT_TRUE(call.listTerminated);
        return 0;
    });
    zip.ZipFiles();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(names, 1023);

    zip.AddFileSpec(QStringLiteral("f1023"));
    try {
        zip.ZipFiles();
        // FAIL returns from the test at once, so a run that raises nothing is reported here and
        // not by the count below.
        FAIL() << "1,024 patterns ran";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), RuntimeError::SubscriptOutOfRange);
    }
    // The count is still that of the first run, which proves the error came before the engine was
    // called.
    EXPECT_EQ(calls, 1);
}

// Texts of 1 byte and of 1,024 bytes raise no event, while 2 and 1,023 bytes do. Slashes become
// backslashes except one in first place, so "/x/y" is shown as "/x\y".
TEST_F(ZipScriptedEngine, MessagesOfTwoTo1023BytesBecomeProgressWithTheirSlashesTurned) {
    Zip zip;
    EventLog log;
    log.attach(zip);
    runZip(zip, [&](const ZipEngineCall& call) {
        // A text that is filtered out still answers 0, the same as one that was delivered.
        EXPECT_EQ(send(call.callbacks.message, "x"), 0);
        send(call.callbacks.message, "ab");
        send(call.callbacks.message, QByteArray(1023, 'm'));
        send(call.callbacks.message, QByteArray(1024, 'n'));
        send(call.callbacks.message, "  adding: C:/data/a.dat");
        send(call.callbacks.message, "/x/y");
        // The length of 9 counts the zero byte and the word after it. The event must end at the
        // zero byte, giving "cut".
        send(call.callbacks.message, QByteArray("cut\0after", 9));
        return 0;
    });
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("Progress: ab"), QStringLiteral("Progress: ") + QString(1023, u'm'),
                           QStringLiteral("Progress:   adding: C:\\data\\a.dat"), QStringLiteral("Progress: /x\\y"),
                           QStringLiteral("Progress: cut")}));
}

// The handler's cancel flag decides the answer: "go/on" leaves it false and gives 0, "stop" sets
// it and gives 1.
TEST_F(ZipScriptedEngine, TheServiceCallbackRaisesCancelAndAnswersOneWhenTheHandlerCancels) {
    Zip zip;
    QStringList seen;
    zip.Cancel = [&](const QString& message, bool& cancel) {
        seen.append(message);
        cancel = message.contains(u"stop");
    };
    runZip(zip, [&](const ZipEngineCall& call) {
        EXPECT_EQ(send(call.callbacks.service, "go/on"), 0);
        EXPECT_EQ(send(call.callbacks.service, "stop"), 1);
        // One byte is too short to raise the event, so the handler never sees "s" and the answer
        // stays 0.
        EXPECT_EQ(send(call.callbacks.service, "s"), 0);
        return 0;
    });
    // The handler gets the text with its slashes already turned, as progress handlers do.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("go\\on"), QStringLiteral("stop")}));
}

// A refusal is remembered for one run only. Were it kept longer, one blank answer would lock the
// object out of every later encrypted run; were it not kept at all, the user would be asked again
// for each file.
TEST_F(ZipScriptedEngine, ABlankPasswordRefusesTheRestOfTheRunButTheNextRunAsksAgain) {
    Zip zip;
    QStringList answers{QStringLiteral("   "), QStringLiteral("second")};
    int asked = 0;
    // Each question takes the next answer, and value() gives an empty string once the list is used
    // up.
    zip.PasswordRequest = [&](QString& password, bool&) { password = answers.value(asked++); };
    std::vector<PasswordAnswer> replies;
    auto script = [&](const ZipEngineCall& call) {
        replies.push_back(askPassword(call.callbacks.password));
        replies.push_back(askPassword(call.callbacks.password));
        return 0;
    };
    runZip(zip, script);
    // The script asks twice, yet the handler ran once: after the blank answer the second question
    // is refused without raising the event.
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].answer, 1);
    EXPECT_EQ(replies[1].answer, 1);

    replies.clear();
    runZip(zip, script);
    // The second run asks twice more, 1 + 2 = 3, because a good password does not stop the next
    // question from reaching the handler.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(replies[0].answer, 0);
    EXPECT_EQ(replies[0].password, QByteArray("second"));
}

// Answer 0 comes with a password in the buffer, answer 1 with nothing written to it. A password of
// 300 characters is cut to 254, and blanks around one are trimmed. A cancel or an error wins over
// a password that the handler has already set.
TEST_F(ZipScriptedEngine, PasswordAnswersCutLongPasswordsAndRefuseCancelsAndFailingHandlers) {
    struct Case {
        const char* name;
        std::function<void(QString&, bool&)> handler;
        int32_t answer;
        QByteArray password;
    };
    const Case cases[] = {
        {"a password of 300 characters", [](QString& p, bool&) { p = QString(300, u'k'); }, 0, QByteArray(254, 'k')},
        {"blanks around a password", [](QString& p, bool&) { p = QStringLiteral("  pw  "); }, 0, "pw"},
        {"a cancel",
         [](QString& p, bool& c) {
             p = QStringLiteral("pw");
             c = true;
         },
         1, ""},
        {"a failing handler",
         [](QString& p, bool&) {
             p = QStringLiteral("pw");
             throw OrvError(5, QStringLiteral("x"));
         },
         1, ""},
        {"no handler", nullptr, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zip zip;
        // The nullptr case leaves the event without a handler, which must refuse and not call an
        // empty function.
        zip.PasswordRequest = c.handler;
        PasswordAnswer reply{};
        runZip(zip, [&](const ZipEngineCall& call) {
            reply = askPassword(call.callbacks.password);
            return 0;
        });
        EXPECT_EQ(reply.answer, c.answer);
        EXPECT_EQ(reply.password, c.password);
    }
}

// The callbacks are plain C function pointers that the engine calls, so a handler's error must not
// travel out through them. The second message still reaches the handler and both answer 0, so an
// error neither ends the run nor unhooks the event.
TEST_F(ZipScriptedEngine, AnErrorRaisedByAProgressHandlerIsSwallowed) {
    Zip zip;
    int calls = 0;
    zip.Progress = [&](const QString&) {
        ++calls;
        throw OrvError(13, QStringLiteral("Type mismatch"));
    };
    runZip(zip, [&](const ZipEngineCall& call) {
        EXPECT_EQ(send(call.callbacks.message, "one"), 0);
        EXPECT_EQ(send(call.callbacks.message, "two"), 0);
        return 0;
    });
    EXPECT_EQ(calls, 2);
}

// The two libraries are switched separately: with the one for Zip gone, Unzip still reads
// installed.
TEST_F(ZipScriptedEngine, AMissingZipLibraryReadsNotInstalledAndFailsTheRunWithFileNotFound) {
    SetZipEngineInstalled(ZipEngineLibrary::Zip, false);
    Zip zip;
    EXPECT_FALSE(zip.IsInstalled());
    EXPECT_TRUE(Unzip().IsInstalled());
    for (auto run : {&Zip::ZipFiles, &Zip::Delete}) {
        try {
            (zip.*run)();
            FAIL() << "ran without the library";
        } catch (const OrvError& error) {
            EXPECT_EQ(error.number(), RuntimeError::FileNotFound);
            EXPECT_EQ(error.description(), QStringLiteral("File not found: vbzip11.dll"));
        }
    }
    // Delete sets word 80 for its run, and it must be back at 0 even though that run ended in an
    // error.
    EXPECT_EQ(getInt32At(zip.ZipOptionRecord(), 80), 0);
}

// ---- Unzip ----

namespace {

// The defaults describe a valid entry, so a test names only the path or the date it is about.
UnzipFileInfo entryInfo(const char* path, int year = 2024, int month = 3, int day = 5, int hour = 14, int minute = 7) {
    UnzipFileInfo info;
    info.size = 1000;
    info.packedSize = 400;
    info.ratio = 60;
    info.year = year;
    info.month = month;
    info.day = day;
    info.hour = hour;
    info.minute = minute;
    info.path = path;
    info.method = "Deflated";
    // The top bit is set on purpose: the value does not fit a positive int32_t, so FileCRC has to
    // hand it back as the negative number with the same bits.
    info.crc = 0xCBF43926u;
    return info;
}

// A script that lists the given entries when asked for a listing and records the call.
struct ListingScript {
    std::vector<UnzipFileInfo> entries;
    std::vector<UnzipEngineCall> calls;
    int32_t operator()(const UnzipEngineCall& call) {
        calls.push_back(call);
        // Directory sets word 24 to 1 and UnzipFiles runs with 0, so an extraction is recorded
        // here but reports no entries.
        if (getInt32At(call.options, 24) == 1)
            for (const UnzipFileInfo& info : entries) call.callbacks.fileInformation(info);
        return 0;
    }
};

}  // namespace

// The path "docs/" ends in a slash and names a folder, so three reported entries make a count of
// two. Folders are shown with backslashes, and an entry at the root has an empty folder.
TEST_F(ZipScriptedEngine, DirectorySplitsFoldersLeavesFolderEntriesOutAndListsTwiceWhenCalledTwice) {
    ListingScript script;
    script.entries = {entryInfo("data/sub/a.txt"), entryInfo("b.txt"), entryInfo("docs/")};
    // The script's entries count from 0 and Unzip's from 1, so this flag must show up at
    // FileEncrypted(2).
    script.entries[1].flags = kUnzipEncryptedFlag;
    SetUnzipEngineScript(std::ref(script));
    Unzip unzip;
    unzip.setZipFile(QStringLiteral("/in/package.orvp"));
    EXPECT_EQ(unzip.Directory(), 0);
    ASSERT_EQ(unzip.FileCount(), 2);
    EXPECT_EQ(unzip.FileName(1), QStringLiteral("a.txt"));
    EXPECT_EQ(unzip.FileDirectory(1), QStringLiteral("data\\sub"));
    EXPECT_EQ(unzip.FileName(2), QStringLiteral("b.txt"));
    EXPECT_EQ(unzip.FileDirectory(2), QString());
    EXPECT_FALSE(unzip.FileEncrypted(1));
    EXPECT_TRUE(unzip.FileEncrypted(2));
    EXPECT_TRUE(unzip.FileSelected(1));
    EXPECT_EQ(unzip.FileSize(1), 1000);
    EXPECT_EQ(unzip.FilePackedSize(1), 400);
    EXPECT_EQ(unzip.FileCompressionRatio(1), 60);
    EXPECT_EQ(unzip.FileCompressionMethod(1), QStringLiteral("Deflated"));
    EXPECT_EQ(unzip.FileCRC(1), static_cast<int32_t>(0xCBF43926u));

    // A listing names the archive and nothing else: no target folder and no include or exclude
    // paths.
    const UnzipEngineCall& call = script.calls.at(0);
    EXPECT_EQ(call.archive, QByteArray("/in/package.orvp"));
    EXPECT_TRUE(call.extractFolder.isEmpty());
    EXPECT_TRUE(call.include.isEmpty());
    EXPECT_TRUE(call.exclude.isEmpty());

    // Directory adds to the list and does not clear it first, so 2 + 2 entries make 4. Setting
    // another archive is what empties it.
    unzip.Directory();
    EXPECT_EQ(unzip.FileCount(), 4);
    unzip.setZipFile(QStringLiteral("/in/other.orvp"));
    EXPECT_EQ(unzip.FileCount(), 0);
}

// The cut is at the last slash, and one in first place does not count: "/etc/x" gives "/etc" and
// "x", while "/x" stays whole as a name. A backslash in the path is an ordinary character and
// never splits it.
TEST_F(ZipScriptedEngine, EntryPathsSplitOnlyAtSlashesAfterTheFirstCharacter) {
    struct Case {
        const char* path;
        QString folder;
        QString name;
    };
    const Case cases[] = {
        {"/etc/x", QStringLiteral("/etc"), QStringLiteral("x")}, {"/x", QString(), QStringLiteral("/x")},
        {"../x", QStringLiteral(".."), QStringLiteral("x")},     {"C:\\x", QString(), QStringLiteral("C:\\x")},
        {"a/b\\c", QStringLiteral("a"), QStringLiteral("b\\c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ListingScript script;
        script.entries = {entryInfo(c.path)};
        SetUnzipEngineScript(std::ref(script));
        Unzip unzip;
        unzip.setZipFile(QStringLiteral("x.zip"));
        unzip.Directory();
        ASSERT_EQ(unzip.FileCount(), 1);
        EXPECT_EQ(unzip.FileDirectory(1), c.folder);
        EXPECT_EQ(unzip.FileName(1), c.name);
    }
}

// Out-of-range parts carry over and raise no error: month 13 of 2023 becomes 1 January 2024, and
// 30 February 2024, in a leap year of 29 days, becomes 1 March. Seconds are zero because an entry
// carries none.
TEST_F(ZipScriptedEngine, EntryDatesKeepTheMinuteAndRollOverLikeTheRuntime) {
    ListingScript script;
    script.entries = {entryInfo("a"), entryInfo("b", 2023, 13, 1, 0, 0), entryInfo("c", 2024, 2, 30, 23, 59)};
    SetUnzipEngineScript(std::ref(script));
    Unzip unzip;
    unzip.setZipFile(QStringLiteral("x.zip"));
    unzip.Directory();
    ASSERT_EQ(unzip.FileCount(), 3);
    EXPECT_EQ(DateTimeFromSerial(unzip.FileDate(1)), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0)));
    EXPECT_EQ(DateTimeFromSerial(unzip.FileDate(2)), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_EQ(DateTimeFromSerial(unzip.FileDate(3)), QDateTime(QDate(2024, 3, 1), QTime(23, 59)));
}

// An empty include list tells the engine to take the whole archive. With entry 2 unselected, the
// list holds the one remaining path, in the archive's own form with slashes; with both selected it
// is empty.
TEST_F(ZipScriptedEngine, UnzipSendsTheSelectedPathsOrAnEmptyListForTheWholeArchive) {
    ListingScript script;
    script.entries = {entryInfo("data/sub/a.txt"), entryInfo("b.txt"), entryInfo("docs/")};
    SetUnzipEngineScript(std::ref(script));
    Unzip unzip;
    unzip.setZipFile(QStringLiteral("/in/x.zip"));
    unzip.setUnzipFolder(QStringLiteral("/out"));
    unzip.setOverwriteExisting(true);
    unzip.Directory();
    unzip.setFileSelected(2, false);
    EXPECT_TRUE(unzip.UnzipFiles());
    unzip.setFileSelected(2, true);
    EXPECT_TRUE(unzip.UnzipFiles());

    // Call 0 is the listing, call 1 the extraction of one entry and call 2 that of the whole
    // archive.
    ASSERT_EQ(script.calls.size(), 3u);
    EXPECT_EQ(script.calls[1].include, QList<QByteArray>{"data/sub/a.txt"});
    EXPECT_EQ(script.calls[1].extractFolder, QByteArray("/out"));
    EXPECT_EQ(getInt32At(script.calls[1].options, 24), 0);
    EXPECT_EQ(getInt32At(script.calls[1].options, 40), 1);
    EXPECT_TRUE(script.calls[2].include.isEmpty());
}

TEST_F(ZipScriptedEngine, UnzipCallsNoEngineWithoutAnArchiveOrWhenEveryListedEntryIsUnselected) {
    ListingScript script;
    script.entries = {entryInfo("a.txt"), entryInfo("b.txt")};
    SetUnzipEngineScript(std::ref(script));
    Unzip unzip;
    EXPECT_FALSE(unzip.UnzipFiles());
    EXPECT_TRUE(script.calls.empty());

    unzip.setZipFile(QStringLiteral("x.zip"));
    unzip.Directory();
    unzip.setFileSelected(1, false);
    unzip.setFileSelected(2, false);
    // With nothing selected the include list would be empty, which means everything. UnzipFiles
    // therefore has to stop before the engine, and the listing remains the only call.
    EXPECT_FALSE(unzip.UnzipFiles());
    EXPECT_EQ(script.calls.size(), 1u);

    // An object that never listed its archive has no entries to be unselected, so it extracts the
    // whole archive and is not treated as having nothing selected.
    Unzip unlisted;
    unlisted.setZipFile(QStringLiteral("x.zip"));
    EXPECT_TRUE(unlisted.UnzipFiles());
    ASSERT_EQ(script.calls.size(), 2u);
    EXPECT_TRUE(script.calls[1].include.isEmpty());
}

// Every nonzero result reads as false, the small ones included, so a caller cannot tell a warning
// from a failure by this value.
TEST_F(ZipScriptedEngine, UnzipIsTrueOnlyWhenTheEngineSucceeds) {
    for (int32_t result : {0, 1, 2, 11, 80}) {
        SCOPED_TRACE(result);
        SetUnzipEngineScript([result](const UnzipEngineCall&) { return result; });
        Unzip unzip;
        unzip.setZipFile(QStringLiteral("x.zip"));
        EXPECT_EQ(unzip.UnzipFiles(), result == 0);
    }
}

// Unzip passes on messages of 2 to 31,999 bytes, a far higher limit than Zip's 1,023. Paths in
// prompts and messages have their slashes turned, again except one in first place.
TEST_F(ZipScriptedEngine, UnzipCallbacksFilterMessagesAndPresetTheOverwriteAnswer) {
    Unzip unzip;
    EventLog log;
    log.attach(unzip);
    QStringList prompted;
    unzip.OverwritePrompt = [&](const QString& file, EUZOverWriteResponse& response) {
        prompted.append(file);
        // The handler starts from a refusal, so one that does nothing leaves the file on disk
        // alone.
        EXPECT_EQ(response, euzDoNotOverwrite);
        if (file.endsWith(u"all")) response = euzOverwriteAllFiles;
        if (file.endsWith(u"fail")) {
            // The answer is set before the error to show that a failing handler's choice is
            // dropped and the refusal, 100, goes to the engine.
            response = euzOverwriteThisFile;
            throw OrvError(5, QStringLiteral("x"));
        }
    };
    std::vector<int32_t> answers;
    SetUnzipEngineScript([&](const UnzipEngineCall& call) {
        call.callbacks.message("x", 1);
        call.callbacks.message(QByteArray(31999, 'm').constData(), 31999);
        call.callbacks.message(QByteArray(32000, 'n').constData(), 32000);
        call.callbacks.message("  inflating: /out/a/b.txt", 25);
        answers.push_back(call.callbacks.replace("/out/keep"));
        answers.push_back(call.callbacks.replace("/out/all"));
        answers.push_back(call.callbacks.replace("/out/fail"));
        return 0;
    });
    unzip.setZipFile(QStringLiteral("x.zip"));
    unzip.UnzipFiles();
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("Progress: ") + QString(31999, u'm'),
                                       QStringLiteral("Progress:   inflating: \\out\\a\\b.txt")}));
    EXPECT_EQ(prompted,
              (QStringList{QStringLiteral("/out\\keep"), QStringLiteral("/out\\all"), QStringLiteral("/out\\fail")}));
    EXPECT_EQ(answers, (std::vector<int32_t>{100, 103, 100}));
}

TEST_F(ZipScriptedEngine, UnzipFailuresBeforeTheEngineCarryTheVBUnzipSource) {
    ListingScript script;
    std::vector<QByteArray> names;
    // The names are kept in the test so that their bytes last as long as the entries built from
    // them.
    names.reserve(1025);
    for (int i = 0; i < 1025; ++i) {
        names.push_back(QByteArray("f") + QByteArray::number(i));
        script.entries.push_back(entryInfo(names.back().constData()));
    }
    SetUnzipEngineScript(std::ref(script));
    Unzip unzip;
    unzip.setZipFile(QStringLiteral("x.zip"));
    unzip.Directory();
    // One entry must be unselected for this test: with all 1,025 selected the include list would
    // be empty and no limit would be reached. This leaves 1,024 names, one more than fits.
    unzip.setFileSelected(1, false);
    try {
        unzip.UnzipFiles();
        FAIL() << "1,024 names ran";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), RuntimeError::SubscriptOutOfRange);
        EXPECT_EQ(error.source(), QStringLiteral("Tessary.VBUnzip"));
    }
    EXPECT_EQ(script.calls.size(), 1u);

    SetZipEngineInstalled(ZipEngineLibrary::Unzip, false);
    EXPECT_FALSE(unzip.IsInstalled());
    // The plus turns each lambda into a plain function pointer, which gives both the same type for
    // the list. Directory and UnzipFiles return different types, so their member pointers could
    // not share one.
    for (auto run : {+[](Unzip& u) { u.Directory(); }, +[](Unzip& u) { u.UnzipFiles(); }}) {
        try {
            run(unzip);
            FAIL() << "ran without the library";
        } catch (const OrvError& error) {
            EXPECT_EQ(error.number(), RuntimeError::FileNotFound);
            EXPECT_EQ(error.description(), QStringLiteral("File not found: vbuzip10.dll"));
            EXPECT_EQ(error.source(), QStringLiteral("Tessary.VBUnzip"));
        }
    }
}

TEST_F(ZipScriptedEngine, UnzipEntryIndexesOutsideTheListRaiseSubscriptOutOfRange) {
    ListingScript script;
    script.entries = {entryInfo("a.txt")};
    SetUnzipEngineScript(std::ref(script));
    Unzip unzip;
    unzip.setZipFile(QStringLiteral("x.zip"));
    unzip.Directory();
    // With one entry, 0 lies just below the 1-based range and 2 just above it.
    for (int32_t index : {0, 2}) {
        try {
            unzip.FileName(index);
            FAIL();
        } catch (const OrvError& error) {
            EXPECT_EQ(error.number(), RuntimeError::SubscriptOutOfRange);
        }
    }
}
