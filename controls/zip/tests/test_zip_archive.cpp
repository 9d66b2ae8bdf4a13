// Zip writing real archives, checked with Info-ZIP's unzip and zipinfo.
#include "Zip.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

// Runs Zip over a small data folder and checks the outcome from two sides: the events Zip reports
// and the archive as Info-ZIP's tools read it. For each test the fixture creates the folder anew,
// with files that share one time stamp, so sizes, times and order in a listing are known
// beforehand. Zips are made by zipOf, which connects them to the fixture's single log; a test with
// several runs clears that log before the run whose events it compares. Archives mostly go to a
// second folder, where leftovers of a failed run are easy to see.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(14, 7, 30));

// A data folder as the program keeps it, with a few things a backup must pass over.
class ZipDataFolder : public ::testing::Test {
protected:
    // By default *.60D finds only SMITH and JONES: the third such file has a leading dot, which
    // hides it on Unix, and the fourth lies in a subfolder. The lower-case smith.60r is there to
    // be matched by *.60R. Zip's DOS times count in steps of two seconds, so the stamp's even
    // seconds survive storing.
    void SetUp() override {
        data.write(QStringLiteral("Aircraft.dat"), QByteArray(500, 'a'), kStamp);
        data.write(QStringLiteral("GlobalOptions.dat"), "options", kStamp);
        data.write(QStringLiteral("SMITH.60D"), QByteArray(4000, 'd'), kStamp);
        data.write(QStringLiteral("JONES.60D"), QByteArray(168, '\0'), kStamp);
        data.write(QStringLiteral("smith.60r"), "remarks", kStamp);
        data.write(QStringLiteral(".hidden.60D"), "hidden", kStamp);
        data.write(QStringLiteral("sub/DEEP.60D"), "deep", kStamp);
    }

    // A Zip of the data folder into the archive, with the given patterns.
    std::unique_ptr<Zip> zipOf(const QString& archive, const QStringList& specs) {
        auto zip = std::make_unique<Zip>();
        zip->setZipFile(archive);
        zip->setBasePath(data.path());
        for (const QString& spec : specs) zip->AddFileSpec(spec);
        // The log takes over the Zip's callbacks here. A test that assigns its own Cancel
        // afterwards replaces the log's, and has to record those events itself if it wants them.
        log.attach(*zip);
        return zip;
    }

    QString archivePath() const { return out.file(QStringLiteral("2024-03-05 ORV Pilot Data.zip")); }

    ScratchFolder data;
    ScratchFolder out;
    // Collects the events of every Zip a test makes, in the order they arrive.
    EventLog log;
};

// name → "size time" as zipinfo lists them.
QMap<QString, QString> zipinfoSizesAndTimes(const QString& archive) {
    // With -T zipinfo prints times as digits, year first, which makes them easy to compare as
    // text.
    const ToolResult listing = RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-T"), archive});
    QMap<QString, QString> entries;
    for (const QString& line : listing.output.split(u'\n')) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // An entry line has the mode, version, system, size, type, method and time, then the name:
        // fields 3 and 6 give "4000 20240305.140730" for SMITH.60D. A name may contain spaces, so
        // everything from field 7 on is joined again, though a run of spaces shrinks to one.
        // Heading and summary lines fail the check of the first character.
        if (fields.size() >= 8 && (line.startsWith(u'-') || line.startsWith(u'd')))
            entries.insert(fields.mid(7).join(u' '), fields[3] + u' ' + fields[6]);
    }
    return entries;
}

bool unzipTestPasses(const QString& archive, const QStringList& extra = {}) {
    // With -t unzip unpacks each entry in memory and compares its checksum. The extra options go
    // before the archive, because arguments after it are taken as entry names. A mere warning also
    // gives a non-zero exit code and so counts as failure.
    const ToolResult result =
        RunTool(QStringLiteral("unzip"), QStringList{QStringLiteral("-t")} + extra + QStringList{archive});
    return result.exitCode == 0;
}

}  // namespace

TEST_F(ZipDataFolder, ABackupHoldsTheMatchedFilesUnderBareNamesInPatternOrder) {
    auto zip = zipOf(archivePath(), {QStringLiteral("Aircraft.dat"), QStringLiteral("GlobalOptions.dat"),
                                     QStringLiteral("*.60D"), QStringLiteral("*.60R")});
    zip->ZipFiles();

    EXPECT_TRUE(unzipTestPasses(archivePath()));
    // Names follow the order of the patterns, and within one pattern they are sorted: JONES
    // precedes SMITH although SetUp writes it later. The last name shows that *.60R ignores case.
    const QStringList names{QStringLiteral("Aircraft.dat"), QStringLiteral("GlobalOptions.dat"),
                            QStringLiteral("JONES.60D"), QStringLiteral("SMITH.60D"), QStringLiteral("smith.60r")};
    EXPECT_EQ(ZipinfoNames(archivePath()), names);
    const QMap<QString, QString> listed = zipinfoSizesAndTimes(archivePath());
    EXPECT_EQ(listed.value(QStringLiteral("SMITH.60D")), QStringLiteral("4000 20240305.140730"));
    EXPECT_EQ(listed.value(QStringLiteral("JONES.60D")), QStringLiteral("168 20240305.140730"));
    EXPECT_EQ(listed.value(QStringLiteral("GlobalOptions.dat")), QStringLiteral("7 20240305.140730"));

    // Zip asks whether to cancel before it reports each file. Comparing the whole log also rules
    // out any stray warning or error.
    QStringList expected;
    for (const QString& name : names) {
        expected.append(QStringLiteral("Cancel: ") + name);
        expected.append(QStringLiteral("Progress:   adding: ") + name);
    }
    EXPECT_EQ(log.events, expected);
}

TEST_F(ZipDataFolder, AnUnmatchedPatternWarnsAndTheRestIsStillArchived) {
    auto zip = zipOf(archivePath(), {QStringLiteral("Aircraft.dat"), QStringLiteral("*.60L")});
    zip->ZipFiles();
    EXPECT_EQ(log.matching(QStringLiteral("Progress: zip warning:")),
              QStringList{QStringLiteral("Progress: zip warning: name not matched: *.60L\n")});
    EXPECT_TRUE(log.matching(QStringLiteral("Progress: zip error:")).isEmpty());
    EXPECT_EQ(ZipinfoNames(archivePath()), QStringList{QStringLiteral("Aircraft.dat")});
}

TEST_F(ZipDataFolder, NothingMatchedIsAnErrorAndWritesNoArchive) {
    auto zip = zipOf(archivePath(), {QStringLiteral("*.60L"), QStringLiteral("missing.dat")});
    zip->ZipFiles();
    EXPECT_EQ(log.matching(QStringLiteral("Progress: zip error:")),
              QStringList{QStringLiteral("Progress: zip error: Nothing to do!\n")});
    EXPECT_FALSE(QFile::exists(archivePath()));
}

TEST_F(ZipDataFolder, FailuresArriveAsZipErrorsAndLeaveTheArchiveAlone) {
    struct Case {
        const char* name;
        std::function<QString()> prepare;  // returns the archive path
        QString expectedText;
    };
    const Case cases[] = {
        {"a missing backup folder", [&] { return out.file(QStringLiteral("no such folder/b.zip")); },
         QStringLiteral("Could not create output file")},
        {"an archive that is not a zip file",
         [&] { return out.write(QStringLiteral("notes.zip"), "these are notes, not an archive\n"); },
         QStringLiteral("Zip file structure invalid")},
        {"a matched link to nothing",
         [&] {
             // The target is never created, so the link matches the pattern but cannot be opened.
             // It stays in the data folder, where a later case would trip over it too, so this
             // case has to come last.
             QFile::link(data.file(QStringLiteral("gone.dat")), data.file(QStringLiteral("BROWN.60D")));
             return out.file(QStringLiteral("c.zip"));
         },
         QStringLiteral("Could not open for reading")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.events.clear();
        const QString archive = c.prepare();
        // Where the case has an archive already, these bytes must survive; where there is none,
        // the same comparison expects nothing new to read.
        const QByteArray before = ReadBytes(archive);
        auto zip = zipOf(archive, {QStringLiteral("*.60D")});
        zip->ZipFiles();
        const QStringList errors = log.matching(QStringLiteral("Progress: zip error: "));
        ASSERT_EQ(errors.size(), 1) << qPrintable(log.events.join(u'\n'));
        EXPECT_TRUE(errors[0].contains(c.expectedText)) << qPrintable(errors[0]);
        EXPECT_EQ(ReadBytes(archive), before);
        EXPECT_TRUE(log.matching(QStringLiteral("Progress:   adding:")).isEmpty());
    }
    // Only the file written by the second case remains, so neither an unfinished archive nor a
    // temporary file was left by the others.
    EXPECT_EQ(out.tree(), QStringList{QStringLiteral("notes.zip")});
}

TEST_F(ZipDataFolder, ACancelStopsTheRunWithAZipErrorAndKeepsTheOldArchive) {
    auto cancelled = zipOf(archivePath(), {QStringLiteral("*.60D")});
    // JONES.60D is accepted before the cancel at SMITH.60D, yet no archive may appear, not even
    // one with that first file.
    cancelled->Cancel = [](const QString& name, bool& cancel) { cancel = name == u"SMITH.60D"; };
    cancelled->ZipFiles();
    EXPECT_TRUE(out.tree().isEmpty());

    auto first = zipOf(archivePath(), {QStringLiteral("Aircraft.dat")});
    first->ZipFiles();
    const QByteArray before = ReadBytes(archivePath());

    log.events.clear();
    auto zip = zipOf(archivePath(), {QStringLiteral("*.60D"), QStringLiteral("*.60R")});
    // This replaces the log's own Cancel callback, so it records the question itself to keep the
    // order of events complete.
    zip->Cancel = [&](const QString& name, bool& cancel) {
        log.events.append(QStringLiteral("Cancel: ") + name);
        cancel = name == u"SMITH.60D";
    };
    zip->ZipFiles();
    // The run ends at the refused file: smith.60r, matched by the second pattern, is not even
    // asked about.
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("Cancel: JONES.60D"), QStringLiteral("Progress:   adding: JONES.60D"),
                           QStringLiteral("Cancel: SMITH.60D"),
                           QStringLiteral("Progress: zip error: Interrupted (aborting)\n")}));
    EXPECT_EQ(ReadBytes(archivePath()), before);
    EXPECT_EQ(out.tree(), QStringList{QFileInfo(archivePath()).fileName()});
}

TEST_F(ZipDataFolder, ASecondRunUpdatesTheArchiveAndKeepsItsOtherEntries) {
    // Gives the archive two entries for the next run to work on. The temporary Zip lives until the
    // end of the statement, which is long enough for ZipFiles.
    zipOf(archivePath(), {QStringLiteral("Aircraft.dat"), QStringLiteral("SMITH.60D")})->ZipFiles();
    data.write(QStringLiteral("SMITH.60D"), "changed", kStamp.addDays(1));
    log.events.clear();
    zipOf(archivePath(), {QStringLiteral("SMITH.60D"), QStringLiteral("JONES.60D")})->ZipFiles();

    EXPECT_TRUE(log.events.contains(QStringLiteral("Progress: updating: SMITH.60D")));
    EXPECT_TRUE(log.events.contains(QStringLiteral("Progress:   adding: JONES.60D")));
    // A replaced entry keeps its place and a new one goes to the end, so SMITH stays second
    // although the second run names only SMITH and JONES.
    EXPECT_EQ(ZipinfoNames(archivePath()),
              (QStringList{QStringLiteral("Aircraft.dat"), QStringLiteral("SMITH.60D"), QStringLiteral("JONES.60D")}));
    // With -p unzip writes just the entry's data to its output, so the output can be compared with
    // the file's content directly.
    const ToolResult content =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), archivePath(), QStringLiteral("SMITH.60D")});
    EXPECT_EQ(content.output, QStringLiteral("changed"));
}

TEST_F(ZipDataFolder, FreshenAndUpdateReplaceOnlyFromNewerFiles) {
    zipOf(archivePath(), {QStringLiteral("SMITH.60D"), QStringLiteral("JONES.60D")})->ZipFiles();
    data.write(QStringLiteral("SMITH.60D"), "newer", kStamp.addSecs(60));
    // The content changes but the time does not. The entry must keep its 168 bytes below, which
    // shows that an equal time is not newer and that a different size does not count.
    data.write(QStringLiteral("JONES.60D"), "same time", kStamp);

    auto fresh = zipOf(archivePath(), {QStringLiteral("*.60D")});
    fresh->setFreshenFiles(true);
    fresh->ZipFiles();
    EXPECT_EQ(ZipinfoNames(archivePath()), (QStringList{QStringLiteral("SMITH.60D"), QStringLiteral("JONES.60D")}));
    const QMap<QString, QString> listed = zipinfoSizesAndTimes(archivePath());
    // Five bytes for "newer", stamped 60 seconds after 14:07:30.
    EXPECT_EQ(listed.value(QStringLiteral("SMITH.60D")), QStringLiteral("5 20240305.140830"));
    EXPECT_EQ(listed.value(QStringLiteral("JONES.60D")), QStringLiteral("168 20240305.140730"));

    auto update = zipOf(archivePath(), {QStringLiteral("*.60D"), QStringLiteral("Aircraft.dat")});
    // After the freshen run both .60D entries are as new as their files, so neither is replaced.
    // Unlike freshening, this mode also adds files the archive lacks, which leaves Aircraft.dat as
    // the only one reported.
    update->setUpdateOnlyIfNewer(true);
    log.events.clear();
    update->ZipFiles();
    EXPECT_EQ(log.matching(QStringLiteral("Progress: ")),
              QStringList{QStringLiteral("Progress:   adding: Aircraft.dat")});
}

TEST_F(ZipDataFolder, FolderNamesDirectoriesRecursionAndHiddenFilesFollowTheirOptions) {
    struct Case {
        const char* name;
        bool folderNames, directories, recurse, hidden;
        QStringList entries;
    };
    // A folder entry such as sub/ needs recursion, folder names and folder entries together; with
    // bare names it is left out. DEEP.60D still comes last under its bare name, because the order
    // follows the path within the data folder.
    const Case cases[] = {
        {"defaults", false, false, false, false, {"JONES.60D", "SMITH.60D"}},
        {"recursion with folder names", true, false, true, false, {"JONES.60D", "SMITH.60D", "sub/DEEP.60D"}},
        {"recursion with folder entries", true, true, true, false, {"JONES.60D", "SMITH.60D", "sub/", "sub/DEEP.60D"}},
        {"recursion with bare names", false, true, true, false, {"JONES.60D", "SMITH.60D", "DEEP.60D"}},
        {"hidden files", false, false, false, true, {".hidden.60D", "JONES.60D", "SMITH.60D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zip updates an archive it finds, so without this the entries of the previous case would
        // still be listed.
        QFile::remove(archivePath());
        auto zip = zipOf(archivePath(), {QStringLiteral("*.60D")});
        zip->setStoreFolderNames(c.folderNames);
        zip->setStoreDirectories(c.directories);
        zip->setRecurseSubDirs(c.recurse);
        zip->setIncludeSystemAndHiddenFiles(c.hidden);
        zip->ZipFiles();
        EXPECT_EQ(ZipinfoNames(archivePath()), c.entries);
        EXPECT_TRUE(unzipTestPasses(archivePath()));
    }
}

TEST_F(ZipDataFolder, TwoFilesUnderOneBareNameAreRefused) {
    // With recursion and bare names both files would be stored as SMITH.60D. Stored with folder
    // names, this one would be sub/SMITH.60D and there would be no clash.
    data.write(QStringLiteral("sub/SMITH.60D"), "another smith");
    auto zip = zipOf(archivePath(), {QStringLiteral("*.60D")});
    zip->setRecurseSubDirs(true);
    zip->ZipFiles();
    const QStringList errors = log.matching(QStringLiteral("Progress: zip error:"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("cannot repeat names"))) << qPrintable(errors[0]);
    EXPECT_FALSE(QFile::exists(archivePath()));
}

TEST_F(ZipDataFolder, EncryptedEntriesNeedThePasswordToTest) {
    auto zip = zipOf(archivePath(), {QStringLiteral("SMITH.60D"), QStringLiteral("Aircraft.dat")});
    zip->setEncrypt(true);
    int asked = 0;
    zip->PasswordRequest = [&](QString& password, bool&) {
        ++asked;
        password = QStringLiteral("s3cret");
    };
    zip->ZipFiles();
    // Two files are encrypted, but the password is requested once for the whole run.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(unzipTestPasses(archivePath(), {QStringLiteral("-P"), QStringLiteral("s3cret")}));
    EXPECT_FALSE(unzipTestPasses(archivePath(), {QStringLiteral("-P"), QStringLiteral("wrong")}));
    // zipinfo writes the text/binary mark of an encrypted entry in capitals.
    const ToolResult listing = RunTool(QStringLiteral("zipinfo"), {archivePath()});
    int encrypted = 0;
    for (const QString& line : listing.output.split(u'\n')) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // The fifth field begins with the text or binary letter. Skipping empty parts means that
        // no field is empty, so its first character can be read once the count is known.
        if (fields.size() > 4 && line.startsWith(u'-') && (fields[4][0] == u'B' || fields[4][0] == u'T')) ++encrypted;
    }
    EXPECT_EQ(encrypted, 2) << qPrintable(listing.output);
}

TEST_F(ZipDataFolder, ARefusedPasswordWritesNothing) {
    auto zip = zipOf(archivePath(), {QStringLiteral("SMITH.60D")});
    zip->setEncrypt(true);
    // Cancelling the request ends the run with a single error; the files are not stored
    // unencrypted instead.
    zip->PasswordRequest = [](QString&, bool& cancel) { cancel = true; };
    zip->ZipFiles();
    EXPECT_EQ(log.matching(QStringLiteral("Progress: zip error:")).size(), 1);
    EXPECT_FALSE(QFile::exists(archivePath()));
}

TEST_F(ZipDataFolder, DeleteRemovesTheNamedEntries) {
    zipOf(archivePath(), {QStringLiteral("*.60D"), QStringLiteral("Aircraft.dat")})->ZipFiles();
    // For Delete the patterns select entries of the archive, again ignoring case: *.60d removes
    // both .60D entries. One that matches nothing only brings a warning, which comes before the
    // deletions.
    auto zip = zipOf(archivePath(), {QStringLiteral("*.60d"), QStringLiteral("nothing.dat")});
    log.events.clear();
    zip->Delete();
    EXPECT_EQ(ZipinfoNames(archivePath()), QStringList{QStringLiteral("Aircraft.dat")});
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("Progress: zip warning: name not matched: nothing.dat\n"),
                                       QStringLiteral("Progress: deleting: JONES.60D"),
                                       QStringLiteral("Progress: deleting: SMITH.60D")}));
}

TEST_F(ZipDataFolder, LineEndsOfTextFilesAreConvertedAndBinaryFilesAreLeftAlone) {
    // Mixes both kinds of line end, so each direction has lines to convert and lines to leave. The
    // existing CR LF after "two" must not turn into CR CR LF.
    data.write(QStringLiteral("notes.txt"), "one\ntwo\r\nthree\n");
    // The length is given because the data contains a zero byte, where a plain literal would end.
    // Its line feed would reveal a conversion wrongly applied to this file.
    data.write(QStringLiteral("binary.bin"), QByteArray("a\nb\0c", 5));
    struct Case {
        const char* name;
        bool toCrLf;
        QByteArray text;
    };
    for (const Case& c :
         {Case{"LF to CR LF", true, "one\r\ntwo\r\nthree\r\n"}, Case{"CR LF to LF", false, "one\ntwo\nthree\n"}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(archivePath());
        auto zip = zipOf(archivePath(), {QStringLiteral("notes.txt"), QStringLiteral("binary.bin")});
        zip->setConvertLFToCRLF(c.toCrLf);
        zip->setConvertCRLFToLF(!c.toCrLf);
        zip->ZipFiles();
        ASSERT_TRUE(unzipTestPasses(archivePath()));
        // A new folder for each round keeps unzip from finding files already there and asking
        // whether to replace them.
        ScratchFolder extracted;
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), archivePath(), QStringLiteral("-d"), extracted.path()});
        EXPECT_EQ(ReadBytes(extracted.file(QStringLiteral("notes.txt"))), c.text);
        EXPECT_EQ(ReadBytes(extracted.file(QStringLiteral("binary.bin"))), QByteArray("a\nb\0c", 5));
    }
}

TEST_F(ZipDataFolder, ARelativeArchiveIsWrittenInTheBaseFolderAndNeverAddsItself) {
    auto zip = zipOf(QStringLiteral("self.zip"), {QStringLiteral("*")});
    zip->ZipFiles();
    // On the second run the archive already lies in the base folder and matches *, so this is the
    // run that could pick it up. The same Zip object can be run again.
    zip->ZipFiles();
    const QString archive = data.file(QStringLiteral("self.zip"));
    ASSERT_TRUE(QFile::exists(archive));
    EXPECT_FALSE(ZipinfoNames(archive).contains(QStringLiteral("self.zip")));
    // Guards the check above, which an empty listing would also satisfy.
    EXPECT_TRUE(ZipinfoNames(archive).contains(QStringLiteral("Aircraft.dat")));
}

TEST_F(ZipDataFolder, PartialMessagesLeaveOutTheAddedFilesButNotTheErrors) {
    auto zip = zipOf(archivePath(), {QStringLiteral("*.60D")});
    zip->setMessageLevel(ezpPartialMessages);
    zip->ZipFiles();
    EXPECT_TRUE(log.matching(QStringLiteral("Progress: ")).isEmpty());
    // Both files were stored in silence, so the empty log does not come from a run that did
    // nothing.
    EXPECT_EQ(ZipinfoNames(archivePath()).size(), 2);

    auto empty = zipOf(archivePath(), {QStringLiteral("*.none")});
    empty->setMessageLevel(ezpPartialMessages);
    empty->ZipFiles();
    EXPECT_EQ(log.matching(QStringLiteral("Progress: zip error:")).size(), 1);
}
