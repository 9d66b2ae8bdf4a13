// The import of a received package, run in-process with scripted answers: what it
// installs and merges, and every package it refuses with the folder untouched.
#include "ChildProcess.h"
#include "ImportChecks.h"
#include "PackageImportFixture.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>

// The three passes share one sender and one receiver, so each import meets what the earlier ones
// left behind. From the second pass on, the aircraft merged before are already in the receiving
// table, and the pilot files installed under the previous name count among the files that must not
// change.
TEST_F(PackageImportTest, InstallsThePilotAndMergesTheAircraftUnderAnyName) {
    // A received pilot keeps a name longer than a new pilot's may be.
    for (const QString& name :
         {QString(), QStringLiteral("Zoë Smith"), QStringLiteral("Zoë Smith-Fairweather Jones")}) {
        SCOPED_TRACE(name.toStdString());
        // The empty name is the first pass and keeps the pilot as the sample wrote it. Later
        // passes rename the sender's files and then move `pilot` along, because the entry names,
        // the package's file name and the expected texts are all built from it.
        if (!name.isEmpty()) {
            ASSERT_TRUE(RenamePilotFiles(sender(), pilot, name));
            pilot = name;
        }
        // Read afresh in each pass: the previous import rewrote the table, and ExpectImported
        // needs the one that stood just before this merge.
        const QByteArray oldTable = ReadAll(receiver() + QStringLiteral("/Aircraft.dat"));
        auto before = Snapshot(receiver());
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        // With no name given, package() calls the file after the pilot, which is what leads to the
        // short form of the question checked below.
        EXPECT_EQ(run(package(RawZip(PackageEntries(sender(), pilot)))), 0);
        ASSERT_EQ(prompts.messages.size(), 2u) << messageTexts(prompts).toStdString();
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral("Are you sure you want to import the ORV package for '%1'?").arg(pilot));
        EXPECT_EQ(prompts.messages[0].style, mbYesNo | mbQuestion);
        EXPECT_EQ(prompts.messages[1].text,
                  QStringLiteral("'%1' was successfully imported to '%2'").arg(pilot, receiver()));
        for (const auto& p : prompts.messages) EXPECT_EQ(p.title, QStringLiteral("ORV Package Import"));
        ExpectImported(sender(), receiver(), pilot, oldTable);

        auto after = Snapshot(receiver());
        // The five pilot files and the table are the entries an import may change, so they leave
        // both pictures. Erasing a name that is not there does nothing, so the same loop serves a
        // pilot new to the receiver. DifferingNames also reports names found only in the second
        // picture, so a stray file left in the folder would show up here.
        for (const char* changed : {".60D", ".60R", ".60C", ".60L", ".60A"}) {
            before.erase(pilot + QLatin1StringView(changed));
            after.erase(pilot + QLatin1StringView(changed));
        }
        before.erase(QStringLiteral("Aircraft.dat"));
        after.erase(QStringLiteral("Aircraft.dat"));
        EXPECT_EQ(DifferingNames(before, after), QStringList()) << "every other file is unchanged";
        EXPECT_TRUE(QDir(temporary()).isEmpty()) << "no temporary folder is left";
    }
}

TEST_F(PackageImportTest, AnEntryCalledAIRCRAFTDATCountsAsTheTable) {
    auto entries = PackageEntries(sender(), pilot);
    // PackageEntries puts the aircraft table first and the pilot's five files after it, so index 0
    // is the table. Only the letter case of its name changes; the merge must come out as it does
    // for the usual spelling.
    entries[0].name = "AIRCRAFT.DAT";
    const QByteArray oldTable = ReadAll(receiver() + QStringLiteral("/Aircraft.dat"));
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    EXPECT_EQ(run(package(RawZip(entries))), 0);
    ExpectImported(sender(), receiver(), pilot, oldTable);
}

TEST_F(PackageImportTest, TheQuestionNamesBothWhenThePackageNameDiffersFromThePilot) {
    ScriptedPrompts prompts;
    prompts.answerMessage(answerNo);
    const auto before = Snapshot(receiver());
    // Declining is no failure: the exit code is 0, as after an import, and the question stays the
    // only message.
    EXPECT_EQ(run(package(RawZip(PackageEntries(sender(), pilot)), QStringLiteral("update.orvp"))), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(
        prompts.messages[0].text,
        QStringLiteral("Are you sure you want to import the ORV package 'update' for the pilot '%1'?").arg(pilot));
    EXPECT_EQ(DifferingNames(before, Snapshot(receiver())), QStringList()) << "No writes nothing";
}

TEST_F(PackageImportTest, HostilePackagesAreRefusedWithTheFolderUntouched) {
    const auto honest = PackageEntries(sender(), pilot);
    // Each case edits its own copy of the valid entries, so a package differs from an importable
    // one in just the point under test, and no case affects the next.
    auto with = [&](auto change) {
        auto entries = honest;
        change(entries);
        return RawZip(entries);
    };
    // Indexes follow the order of PackageEntries: 0 is Aircraft.dat, then 1 .60D, 2 .60R, 3 .60C,
    // 4 .60L and 5 .60A.
    auto renamed = [&](int index, const char* name) { return with([=](auto& e) { e[index].name = name; }); };
    const QByteArray whole = RawZip(honest);
    const QByteArray pilotBytes = pilot.toUtf8();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
        bool asked;  // refused only once unpacked, after the question
    };
    // `asked` records when a refusal comes. Names, the encryption flag and declared sizes are
    // judged before the question, so one message is expected; damage that shows only while
    // unpacking comes after a Yes, as a second message. The case with too many records has 32,768
    // of 168 bytes, a whole number of records, so it is the count and not a broken record that
    // must be refused.
    const std::vector<Case> cases{
        {"a folder part", renamed(1, "sub/x.60D"), "is not a bare file name", false},
        {"a parent folder", with([&](auto& e) { e[1].name = "../" + pilotBytes + ".60D"; }), "is not a bare file name",
         false},
        {"an absolute path", with([&](auto& e) { e[1].name = "/etc/" + pilotBytes + ".60D"; }),
         "is not a bare file name", false},
        {"a drive", with([&](auto& e) { e[1].name = "C:\\" + pilotBytes + ".60D"; }), "is not a bare file name", false},
        {"a backslash", with([&](auto& e) { e[1].name = "a\\" + pilotBytes + ".60D"; }), "is not a bare file name",
         false},
        {"two pilots", with([&](auto& e) { e[5].name = "Other.60A"; }), "five files of one pilot", false},
        {"the options file", with([&](auto& e) {
             e.push_back({"GlobalOptions.dat", QByteArray(5827, '\0')});
         }),
         "five files of one pilot", false},
        {"another name", renamed(5, "readme.txt"), "five files of one pilot", false},
        {"Admin", with([&](auto& e) {
             // Starts at 1 to leave the table's name alone. All five pilot files are renamed
             // alike, so the set still belongs to one pilot and the reserved name is the only
             // thing left to refuse.
             for (size_t i = 1; i < e.size(); ++i) e[i].name.replace(pilotBytes, "Admin");
         }),
         "Admin is a reserved pilot name.", false},
        {"a name twice", with([&](auto& e) {
             // The copy differs from the first .60D entry in letter case at most, so a check for
             // repeated names that compared exact spelling could miss it.
             e.push_back(e[1]);
             e.back().name = e[1].name.toUpper();
         }),
         "five files of one pilot", false},
        {"an encrypted entry", with([&](auto& e) { e[2].flags = 1; }), "is encrypted", false},
        {"too many records", with([&](auto& e) { e[1].data = QByteArray(qsizetype{32768} * 168, '\0'); }),
         "does not fit a file of its kind", false},
        {"only the table", RawZip({honest[0]}), "five files of one pilot", false},
        {"no table", with([&](auto& e) { e.erase(e.begin()); }), "five files of one pilot", false},
        {"cut short", whole.left(whole.size() / 2), "cannot be read as a zip archive", false},
        {"not a zip", QByteArray("To import the attached ORV Package Update"), "cannot be read as a zip archive",
         false},
        {"a damaged entry", with([&](auto& e) {
             // Stored rather than deflated, so the flipped bit lands in the file's own byte 100
             // and the sizes still agree. RawZip takes the checksum before flipping, which leaves
             // the mismatch to be found when the entry is unpacked, after the question.
             e[1].deflate = false;
             e[1].corruptAt = 100;
         }),
         "could not be unpacked", true},
        {"a symbolic link", with([&](auto& e) {
             // A zip archive keeps a symbolic link as an entry whose data is the target path and
             // whose mode has the link type, 0120000. The 11 bytes of this path are no valid size
             // for a .60R file, and that is the reason the message gives.
             e[2].data = "/etc/passwd";
             e[2].deflate = false;
             e[2].unixMode = 0120777;
         }),
         "does not fit a file of its kind", false},
        {"inflates past its size", with([&](auto& e) { e[1].declaredSize = e[1].data.size() - 168; }),
         "inflates past its declared size", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused package leaves the receiver as it was, so all cases can run against the same
        // folder. An ASSERT that fails inside expectRefused returns from that helper only, and the
        // remaining cases still run; the trace above tells which one failed.
        expectRefused(c.bytes, c.asked, QString::fromUtf8(c.says));
    }
}

TEST_F(PackageImportTest, WhatTheProgramWouldRefuseOrCouldNotWorkOutIsRefusedWithTheFolderUntouched) {
    const auto honest = PackageEntries(sender(), pilot);
    auto with = [&](auto change) {
        auto entries = honest;
        change(entries);
        return RawZip(entries);
    };
    const QByteArray pilotBytes = pilot.toUtf8();
    // Renames the five pilot files inside the archive but not the archive itself, which
    // expectRefused still calls after the real pilot. The refusal therefore has to come from the
    // entry names.
    auto named = [&](const QString& name) {
        return with([&](auto& e) {
            for (size_t i = 1; i < e.size(); ++i) e[i].name.replace(pilotBytes, name.toUtf8());
        });
    };
    // The sender's configuration with a non-consecutive cycle starting past any date:
    // both records decode, but no summary item can be worked out.
    QByteArray overflowing = honest[3].data;
    // The two fields overwritten below end at byte 22: two bytes at offset 12 and eight at offset
    // 14. Both replacements keep the length, so the file passes the size check and fails only when
    // its summary is worked out, after the question.
    ASSERT_GE(overflowing.size(), 22);
    const int16_t everyDay = -1;
    const double pastAnyDate = 1e300;
    overflowing.replace(12, 2, QByteArray(reinterpret_cast<const char*>(&everyDay), 2));
    overflowing.replace(14, 8, QByteArray(reinterpret_cast<const char*>(&pastAnyDate), 8));
    // Record 2 of the sender's table, changed.
    auto aircraft = [&](auto change) {
        // Table records are 46 bytes, so record 2 covers bytes 46 to 91. The change works on a
        // copy that is put back whole; it must keep the length at 46, or every later record would
        // shift.
        return with([&](auto& e) {
            QByteArray record = e[0].data.mid(46, 46);
            change(record);
            e[0].data.replace(46, 46, record);
        });
    };
    auto atOffset = [](int at, const QByteArray& bytes) {
        // Captures by value because the returned function runs after `bytes`, a reference to the
        // caller's temporary, is gone. It replaces as many bytes as it inserts, which keeps the
        // record's length.
        return [=](QByteArray& record) { record.replace(at, bytes.size(), bytes); };
    };
    // The sender's aircraft and more, 32,767 in all: with the receiver's own, more than a table holds.
    QByteArray crowded = honest[0].data;
    // Carries on from the number of records the sender already has, so the filler ids run up to
    // 32,767, the highest a signed 16-bit id can hold.
    for (int id = static_cast<int>(crowded.size() / 46) + 1; id <= 32767; ++id) {
        QByteArray record(46, ' ');
        // The id is stored low byte first: 300 is 0x012C and becomes 2C 01, and the last one,
        // 32,767, becomes FF 7F. The registration is built from the same id, FILL000300 for 300,
        // so no two filler records name the same aircraft.
        record[0] = char(id & 0xFF);
        record[1] = char(id >> 8);
        record.replace(2, 10, QByteArray("FILL") + QByteArray::number(id).rightJustified(6, '0'));
        record.replace(22, 4, "FILL");
        record.replace(42, 4, QByteArray(4, '\0'));
        crowded += record;
    }
    // Exactly 32,767 records, or 1,507,282 bytes. The table must be acceptable by itself, so that
    // the refusal comes from adding it to the receiver's aircraft, after the question, and not
    // from the earlier check of entry sizes.
    ASSERT_EQ(crowded.size(), qsizetype{32767} * 46);
    const char* const unmergeable = "'Aircraft.dat' cannot be merged: Record 2 of the aircraft table";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString says;
        bool asked;  // refused only once unpacked, after the question
    };
    // Wrong names and sizes are refused before the question, wrong contents after it. The id bytes
    // FB FF read low byte first as 0xFFFB, which is -5 as a signed 16-bit number. The control
    // characters are given with an explicit length of 3, since a literal starting with NUL would
    // otherwise count as empty. Offset 3 falls in the registration, which starts at 2, and offset
    // 23 in the type, which starts at 22.
    const std::vector<Case> cases{
        {"summary items that overflow", with([&](auto& e) { e[3].data = overflowing; }),
         QStringLiteral("'%1.60C': the summary items of ").arg(pilot), true},
        {"a padded configuration", with([&](auto& e) { e[3].data += QByteArray(1 << 20, '\0'); }),
         QStringLiteral("the size of the entry '%1.60C' does not fit a file of its kind").arg(pilot), false},
        {"a blank registration", aircraft(atOffset(2, QByteArray(20, ' '))),
         QStringLiteral("%1: The aircraft registration number is invalid").arg(QLatin1StringView(unmergeable)), true},
        {"a blank type", aircraft(atOffset(22, QByteArray(20, ' '))),
         QLatin1StringView(unmergeable) + QStringLiteral(" ("), true},
        {"an id of 0", aircraft(atOffset(0, QByteArray(2, '\0'))), QStringLiteral("its aircraft id 0 is not above 0"),
         true},
        {"an id of -5", aircraft(atOffset(0, QByteArray("\xFB\xFF", 2))),
         QStringLiteral("its aircraft id -5 is not above 0"), true},
        {"a NUL, CR and LF", aircraft(atOffset(3, QByteArray("\0\r\n", 3))),
         QStringLiteral("%1: its registration or type holds a control character").arg(QLatin1StringView(unmergeable)),
         true},
        {"a byte Windows-1252 leaves undefined", aircraft(atOffset(23, QByteArray("\x8D"))),
         QStringLiteral("%1").arg(QLatin1StringView(unmergeable)), true},
        {"32,767 aircraft into a folder that holds aircraft", with([&](auto& e) {
             e[0].data = crowded;
             e[0].deflate = true;
         }),
         QStringLiteral("the aircraft table would hold more than 32,767 aircraft."), true},
        {"a hidden name", named(QStringLiteral(".hidden")), QStringLiteral("A pilot name cannot start with"), false},
        {"the lock file's name", named(QStringLiteral(".orv-lock")), QStringLiteral("A pilot name cannot start with"),
         false},
        {"a name outside Windows-1252", named(QStringLiteral("Ann\u2603")), QStringLiteral("(Windows-1252)"), false},
        {"a right-to-left override", named(QStringLiteral("\u202EAnna")), QStringLiteral("(Windows-1252)"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.bytes, c.asked, c.says);
    }
    // The overflow is told whole: the file, what cannot be worked out and the error.
    ScriptedPrompts prompts;
    // Run once more outside expectRefused, which keeps its prompts to itself and only looks for a
    // part of the text; here the end of the message matters.
    prompts.answerMessage(answerYes);
    EXPECT_EQ(run(package(with([&](auto& e) { e[3].data = overflowing; }))), 1);
    EXPECT_TRUE(prompts.messages.back().text.endsWith(QStringLiteral(" cannot be worked out (error 6: Overflow).")))
        << prompts.messages.back().text.toStdString();
}

TEST_F(PackageImportTest, AnEntryInflatingPastItsDeclaredSizeIsRefusedAfterWritingNoMore) {
    auto entries = PackageEntries(sender(), pilot);
    // The largest entry, so the file-size limit below lets every honest entry through.
    const auto bomb = std::max_element(entries.begin(), entries.end(), [](const RawEntry& a, const RawEntry& b) {
        return a.data.size() < b.data.size();
    });
    // Taken before the data grows. RawZip would otherwise write the real, larger size into the
    // headers, and nothing would inflate past it.
    const qsizetype declared = bomb->data.size();
    bomb->declaredSize = declared;
    bomb->deflate = true;
    // Adds 64 MiB of zeros, which deflate shrinks about a thousandfold. The check of the package's
    // size below makes sure that a file of less than 1 MiB really stands for that much data.
    bomb->data += QByteArray(64 << 20, '\0');
    const QString path = package(RawZip(entries));
    ASSERT_LT(QFileInfo(path).size(), 1 << 20);
    const auto before = Snapshot(receiver());
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);

    // While the import runs no file may grow past the declared size: such a write fails.
    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    struct rlimit limited = unlimited;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = static_cast<rlim_t>(declared);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the import would have to report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The package is written before the limit applies, and the result is only stored here. Checks
    // wait until limit and signal handler are restored, because a failing ASSERT would return from
    // the test with both still changed.
    const int code = run(path);
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, 1);
    const QString said = prompts.messages.back().text;
    // The text must name the declared size and not a failed write: that shows the import stopped
    // by its own count before it tried to write beyond the limit.
    EXPECT_TRUE(said.contains(QString::fromUtf8(bomb->name) +
                              QStringLiteral(": the data inflates past its declared size of ") +
                              QString::number(declared) + QStringLiteral(" bytes")))
        << said.toStdString();
    EXPECT_EQ(DifferingNames(before, Snapshot(receiver())), QStringList());
    EXPECT_TRUE(QDir(temporary()).isEmpty());
}

TEST_F(PackageImportTest, AFileTheLibraryCannotLoadIsRefusedWithTheFolderUntouched) {
    const auto honest = PackageEntries(sender(), pilot);
    const QByteArray days = honest[1].data, logbook = honest[4].data;
    // The cases below change the third day record of 168 bytes and the second logbook record of
    // 314 bytes, so both must exist.
    ASSERT_GE(days.size(), 3 * 168);
    ASSERT_GE(logbook.size(), 2 * 314);
    QByteArray random(days.size(), '\0');
    // A fixed seed gives the same bytes on every run, so the date expected in the message always
    // comes from the same data.
    QRandomGenerator generator(36);
    for (char& c : random) c = static_cast<char>(generator.bounded(256));
    // Writes the date into the first four bytes of record 3, at offset 2 * 168 = 336, low byte
    // first. For 2958466, which is 0x2D2482, these are 82 24 2D 00.
    const auto dated = [&](int32_t serial) {
        QByteArray bytes = days;
        for (int i = 0; i < 4; ++i) bytes[2 * 168 + i] = char((static_cast<uint32_t>(serial) >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Reads the first four random bytes the way a record's date is stored. The top byte is made
    // unsigned before the shift by 24, so that it cannot run into the sign bit; the final cast
    // gives the signed number that the message prints.
    const int32_t randomDate = static_cast<int32_t>(
        static_cast<uint8_t>(random[0]) | static_cast<uint8_t>(random[1]) << 8 | static_cast<uint8_t>(random[2]) << 16 |
        static_cast<uint32_t>(static_cast<uint8_t>(random[3])) << 24);
    const QString outOfRange = QStringLiteral(", record %1: the date %2 is not a date from 1 Jan 100 to 31 Dec 9999.");
    // Every replacement is as long as the file it replaces, so the package passes the size check
    // and is refused for what its records hold. The two chosen dates lie one day outside the
    // accepted range at either end. Messages count records from 1: the day at offset 336 is record
    // 3 and the logbook entry at offset 314 is record 2.
    const struct {
        const char* what;
        size_t entry;
        QByteArray bytes;
        QString cause;
    } cases[] = {
        {"random bytes", 1, random, outOfRange.arg(1).arg(randomDate)},
        {"a day after 9999", 1, dated(2958466), outOfRange.arg(3).arg(2958466)},
        {"a day before the year 100", 1, dated(-657435), outOfRange.arg(3).arg(-657435)},
        {"all-zero records", 1, QByteArray(days.size(), '\0'), QStringLiteral(" is damaged: record 1 is all zeros.")},
        {"one all-zero day", 1, QByteArray(days).replace(qsizetype{2} * 168, 168, QByteArray(168, '\0')),
         QStringLiteral(" is damaged: record 3 is all zeros.")},
        {"an all-zero logbook entry", 4, QByteArray(logbook).replace(314, 314, QByteArray(314, '\0')),
         QStringLiteral(" is damaged: record 2 is all zeros.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto entries = honest;
        entries[c.entry].data = c.bytes;
        const auto before = Snapshot(receiver());
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        EXPECT_EQ(run(package(RawZip(entries))), 1);
        EXPECT_EQ(prompts.messages.back().text,
                  QStringLiteral("The ORV package could not be imported; the folder was left as it was.\n'%1'")
                          .arg(QString::fromUtf8(entries[c.entry].name)) +
                      c.cause);
        EXPECT_EQ(DifferingNames(before, Snapshot(receiver())), QStringList());
        EXPECT_TRUE(QDir(temporary()).isEmpty());
    }
}

TEST_F(PackageImportTest, APathThatIsNoOrdinaryFileDoesNotExist) {
    // Opening a FIFO for reading normally blocks until something opens it for writing, so an
    // import that opened the path before looking at its kind would hang here.
    const QString fifo = root.path() + QStringLiteral("/fifo.orvp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = root.path() + QStringLiteral("/folder.orvp");
    QDir().mkpath(folder);
    for (const QString& path :
         {fifo, folder, QStringLiteral("/dev/null"), root.path() + QStringLiteral("/missing.orvp")}) {
        ScriptedPrompts prompts;
        EXPECT_EQ(run(path), 1);
        // No answer is scripted, and a single message is expected: the path is turned down before
        // any question.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("ORV Package: '%1' does not exist.").arg(path));
        EXPECT_EQ(prompts.messages[0].style, mbExclamation);
    }
}

TEST_F(PackageImportTest, AnEmptyCommandLineIsNotSpecifiedAndAPathLeadingNowhereDoesNotExist) {
    const QString notSpecified = QStringLiteral("The ORV package (.orvp) file path was not specified.");
    // The working directory belongs to the whole process. It moves to the test's folder so that
    // the relative paths below have a known full form to appear in the messages, and it is put
    // back at the end for the tests that follow.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    QDir().mkpath(root.path() + QStringLiteral("/mail"));
    // The hidden file holds a valid package, so its leading dot is the only reason left to refuse
    // it.
    ASSERT_TRUE(WriteAll(root.path() + QStringLiteral("/mail/.") + pilot + QStringLiteral(".orvp"),
                         RawZip(PackageEntries(sender(), pilot))));
    // Quote marks that reach the program as part of an argument do not count as a path, with or
    // without blanks between them. Relative paths are expected in the messages in their absolute
    // form.
    const struct {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{}, notSpecified},
        {{QStringLiteral("\"\"")}, notSpecified},
        {{QStringLiteral("\"  \"")}, notSpecified},
        {{root.path() + QStringLiteral("/nowhere/x.orvp")},
         QStringLiteral("ORV Package: '%1/nowhere/x.orvp' does not exist.").arg(root.path())},
        {{QStringLiteral("nowhere/x.orvp")},
         QStringLiteral("ORV Package: '%1/nowhere/x.orvp' does not exist.").arg(root.path())},
        {{QStringLiteral("missing.orvp")},
         QStringLiteral("ORV Package: '%1/missing.orvp' does not exist.").arg(root.path())},
        {{QStringLiteral("mail/.") + pilot + QStringLiteral(".orvp")},
         QStringLiteral("ORV Package: '%1/mail/.%2.orvp' is a hidden file, which is not imported. Rename it without "
                        "the leading \".\" and open it again.")
             .arg(root.path(), pilot)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        ScriptedPrompts prompts;
        EXPECT_EQ(RunPackageImport(c.arguments, receiver()), 1);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, c.says);
        EXPECT_EQ(prompts.messages[0].style, mbExclamation);
    }
    QDir::setCurrent(working);
}

TEST_F(PackageImportTest, TheLongFormFollowsTheStoredLetterCaseAndBlanksSplitByTheShell) {
    QDir().mkpath(root.path() + QStringLiteral("/Received Mail"));
    const QString path = root.path() + QStringLiteral("/Received Mail/") + pilot + QStringLiteral(".orvp");
    ASSERT_TRUE(WriteAll(path, RawZip(PackageEntries(sender(), pilot))));
    ScriptedPrompts prompts;
    prompts.answerMessage(answerNo);
    // The folder, the pilot's name and the extension are all typed in another letter case than the
    // one on disk, so the file is found only by a search that ignores case.
    const QString typed = root.path() + QStringLiteral("/received mail/") + pilot.toUpper() + QStringLiteral(".ORVP");
    // Cuts the quoted path at its first blank, as a shell would: one argument ends in `/received`
    // and carries the opening quote, the other starts with `mail/` and carries the closing one.
    // The import has to join them with a blank and drop the quotes. Answering No still gives 0,
    // and the question shows that the file was found.
    EXPECT_EQ(
        RunPackageImport(QStringList{u'"' + typed.section(u' ', 0, 0), typed.section(u' ', 1) + u'"'}, receiver()), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Are you sure you want to import the ORV package for '%1'?").arg(pilot));
}

TEST_F(PackageImportTest, ASymbolicLinkAtATargetIsReplacedAndWhatItNamedIsLeftAlone) {
    const QString outside = root.path() + QStringLiteral("/outside.60A");
    ASSERT_TRUE(WriteAll(outside, "keep me"));
    const QString target = receiver() + u'/' + pilot + QStringLiteral(".60A");
    // The receiver must already hold a .60A file for this pilot; it makes way for a link to a file
    // outside the folder.
    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(QFile::link(outside, target));
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    EXPECT_EQ(run(package(RawZip(PackageEntries(sender(), pilot)))), 0);
    // Writing through the link would also give the right contents at the target, so the link
    // itself must be gone and the outside file must keep its text.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(ReadAll(target), ReadAll(sender() + u'/' + pilot + QStringLiteral(".60A")));
    EXPECT_EQ(ReadAll(outside), QByteArray("keep me"));
}

TEST_F(PackageImportTest, InstalledFilesKeepTheModeOfTheFilesTheyReplaceNotTheArchives) {
    const QString day = receiver() + u'/' + pilot + QStringLiteral(".60D");
    ASSERT_EQ(::chmod(QFile::encodeName(day).constData(), 0640), 0);
    auto entries = PackageEntries(sender(), pilot);
    // Marks every entry as a regular file that anyone may read, write and execute, so a mode taken
    // from the archive would be plain to see in the checks below.
    for (RawEntry& e : entries) e.unixMode = 0100777;
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    EXPECT_EQ(run(package(RawZip(entries))), 0) << messageTexts(prompts).toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(day).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // This file's earlier mode was not set here, so only the absence of execute bits is checked.
    ASSERT_EQ(::stat(QFile::encodeName(receiver() + u'/' + pilot + QStringLiteral(".60L")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0111, 0u) << "no file is made executable";
}

TEST_F(PackageImportTest, AFailedMergePutsEveryFileBack) {
    // A receiving table the library refuses to load (more than 32,767 records).
    QByteArray table = ReadAll(receiver() + QStringLiteral("/Aircraft.dat"));
    // Whole-number division plus one always passes the limit: a table of 50 records is repeated
    // 32768 / 50 + 1 = 656 times, giving 32,800. The length stays a multiple of 46, so the count
    // is wrong and not the record size.
    table = table.repeated(32768 / (table.size() / 46) + 1);
    ASSERT_TRUE(WriteAll(receiver() + QStringLiteral("/Aircraft.dat"), table));
    const auto before = Snapshot(receiver());
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    EXPECT_EQ(run(package(RawZip(PackageEntries(sender(), pilot)))), 1);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].text.startsWith(
        QStringLiteral("The ORV package could not be imported; the folder was left as it was.")))
        << prompts.messages[1].text.toStdString();
    EXPECT_EQ(DifferingNames(before, Snapshot(receiver())), QStringList());
    EXPECT_TRUE(QDir(temporary()).isEmpty());
}

TEST_F(PackageImportTest, WhileAnotherProgramWritesThePilotTheImportIsRefusedWithTheFolderUntouched) {
    // The receiving folder holds an older copy of the pilot, which the other program is writing.
    for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
        ASSERT_TRUE(WriteAll(receiver() + u'/' + pilot + QLatin1StringView(extension),
                             ReadAll(sender() + u'/' + pilot + QLatin1StringView(extension))));
    const QString day = receiver() + u'/' + pilot + QStringLiteral(".60D");
    // Drops the last 168-byte record, so the receiver's day file differs from the packaged one.
    // Without that, the comparison after the successful import could not tell an installed file
    // from an untouched one.
    ASSERT_TRUE(WriteAll(day, ReadAll(day).chopped(168)));
    const QString orvp = package(RawZip(PackageEntries(sender(), pilot)));
    const int wait = PilotWriteLockWaitMs();
    // The wait is a setting shared by the whole process. It is cut to 300 ms so the refused import
    // gives up soon, and the old value is restored at the end.
    SetPilotWriteLockWaitMs(300);
    {
        // The lock is held by a separate process, as it would be by another running program. The
        // picture of the folder is taken after the child has started, so anything the child does
        // on starting is not counted as the import's work.
        faults::LockHoldingChild other(day);
        const auto before = Snapshot(receiver());
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        EXPECT_EQ(run(orvp), 1);
        ASSERT_EQ(prompts.messages.size(), 2u) << messageTexts(prompts).toStdString();
        EXPECT_EQ(prompts.messages[1].text,
                  QStringLiteral("The files of pilot %1 are being written by another program.").arg(pilot));
        EXPECT_EQ(prompts.messages[1].style, mbCritical);
        EXPECT_EQ(DifferingNames(before, Snapshot(receiver())), QStringList());
        EXPECT_TRUE(QDir(temporary()).isEmpty());
        // Ends the other program's hold before the second import; its result of 0 confirms that
        // the child finished properly.
        EXPECT_EQ(other.release(), 0);
    }
    // Once the other program is done, the same package goes in.
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    // The very same package file is used again, so the lock is the only thing that changed between
    // the refusal and the success.
    EXPECT_EQ(run(orvp), 0) << messageTexts(prompts).toStdString();
    EXPECT_EQ(ReadAll(day), ReadAll(sender() + u'/' + pilot + QStringLiteral(".60D")));
    SetPilotWriteLockWaitMs(wait);
}
