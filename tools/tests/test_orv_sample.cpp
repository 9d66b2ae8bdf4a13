// orv-sample writes a whole operator through the data library; these tests read
// its files byte by byte to see that the folder holds what it promises.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>

namespace {

// The last day of each sample these tests write. The tests turn it into a day serial with
// DateSerialOf and measure records and expiries against it.
const QString kEnd = QStringLiteral("2024-03-31");
constexpr int kPilots = 5;

// Returned by value, so a test can append further options with << without touching another test's
// list. Two calls with the same seed differ in the folder alone, which is what makes their output
// comparable.
QStringList SampleArguments(const QString& folder, const QString& seed = QStringLiteral("7")) {
    return {QStringLiteral("--data"),   folder,
            QStringLiteral("--pilots"), QString::number(kPilots),
            QStringLiteral("--years"),  QStringLiteral("2"),
            QStringLiteral("--end"),    kEnd,
            QStringLiteral("--seed"),   seed};
}

// One sample folder shared by the tests that only read it.
class SampleFolder : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture. The directory has to be made first, because
    // folder() reads dir_ to build the path handed to the tool.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const ToolRun run = RunSample(SampleArguments(folder()));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting a QTemporaryDir also removes the directory from disk, so the sample lasts until
        // the last test of the fixture has ended.
        delete dir_;
        dir_ = nullptr;
    }
    // A subfolder that does not exist until the tool writes it. It dereferences dir_, so it may be
    // called only between SetUpTestSuite and TearDownTestSuite.
    static QString folder() { return dir_->path() + QStringLiteral("/operator"); }

    // Static because GoogleTest builds a new fixture object for each test, while the sample is
    // written once for them all.
    static QTemporaryDir* dir_;
};

QTemporaryDir* SampleFolder::dir_ = nullptr;

// Fields 3 and 4 hold the first duty's sign-on and sign-off, 5 and 6 the second's, as hhmm
// numbers. Either of the second pair being non-zero selects it: 800, 1200, 1500, 1900 gives 1900,
// and 800, 1200, 0, 0 gives 1200. A second duty of 1800 to 0 still counts and gives 0.
int LastSignOff(const RawDay& day) { return day.field[5] != 0 || day.field[6] != 0 ? day.field[6] : day.field[4]; }
// Chooses by the same condition as LastSignOff, so the two times belong to the same duty and can
// be compared.
int LastSignOn(const RawDay& day) { return day.field[5] != 0 || day.field[6] != 0 ? day.field[5] : day.field[3]; }

}  // namespace

TEST(OrvSample, theSameSeedWritesTheSameFolderByteForByteAndAnotherSeedDoesNot) {
    QTemporaryDir dir;
    const QString first = dir.path() + QStringLiteral("/first");
    const QString second = dir.path() + QStringLiteral("/second");
    const QString reseeded = dir.path() + QStringLiteral("/reseeded");
    ASSERT_EQ(RunSample(SampleArguments(first)).exitCode, 0);
    ASSERT_EQ(RunSample(SampleArguments(second)).exitCode, 0);
    ASSERT_EQ(RunSample(SampleArguments(reseeded, QStringLiteral("8"))).exitCode, 0);

    const std::map<QString, QByteArray> a = FolderBytes(first);
    EXPECT_EQ(a.size(), 2u + 5u * kPilots);  // the aircraft table, the options and five files a pilot
    // Comparing the maps checks file names as well as contents, so a missing or extra file fails
    // too.
    EXPECT_TRUE(a == FolderBytes(second));
    const std::map<QString, QByteArray> c = FolderBytes(reseeded);
    // The name comes from the first folder but is looked up in the reseeded one as well, where
    // at() throws if the key is absent. The test therefore relies on pilot names that do not
    // change with the seed.
    const QString dayFile = RawPilotNames(first).first() + QStringLiteral(".60D");
    EXPECT_NE(a.at(dayFile), c.at(dayFile));
}

TEST(OrvSample, pilotsWrittenInSeveralProcessesAreTheBytesOneProcessWritesAndNoWorkingFolderStays) {
    QTemporaryDir dir;
    const QString one = dir.path() + QStringLiteral("/one");
    const QString three = dir.path() + QStringLiteral("/three");
    ASSERT_EQ(RunSample(SampleArguments(one) << QStringLiteral("--jobs") << QStringLiteral("1")).exitCode, 0);
    // Five pilots cannot be split evenly over three processes, so this run covers unequal shares.
    const ToolRun run = RunSample(SampleArguments(three) << QStringLiteral("--jobs") << QStringLiteral("3"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const std::map<QString, QByteArray> single = FolderBytes(one);
    // Checked before the comparison, since two folders lacking the same files would still be
    // equal.
    EXPECT_EQ(single.size(), 2u + 5u * kPilots);
    EXPECT_TRUE(single == FolderBytes(three));
    // Hidden is needed to catch a leftover folder whose name starts with a dot. Without
    // NoDotAndDotDot the list would hold "." and ".." and could not be empty.
    EXPECT_TRUE(QDir(three).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("%1 pilots, ").arg(kPilots).toUtf8())) << run.out.toStdString();
}

TEST(OrvSample, aFolderThatAlreadyHoldsPilotFilesIsRefusedAndLeftAlone) {
    QTemporaryDir dir;
    QFile existing(dir.path() + QStringLiteral("/Someone.60c"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    // Closing flushes the text to disk before the tool, a separate process, looks at the folder.
    existing.close();

    const ToolRun run =
        RunSample({QStringLiteral("--data"), dir.path(), QStringLiteral("--pilots"), QStringLiteral("1"),
                   QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--end"), kEnd});
    // A folder that cannot be used gives status 1, while bad options give status 2 in the test
    // below.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("already holds pilot files")) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Someone.60c")});
    // The list of names would look the same if the file had been emptied or rewritten, so its
    // bytes are compared too.
    const std::map<QString, QByteArray> files = FolderBytes(dir.path());
    EXPECT_EQ(files.at(QStringLiteral("Someone.60c")), QByteArray("keep me"));
}

TEST(OrvSample, badOptionsAreRefusedWithExitCodeTwoAndWriteNothing) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/new");
    // The order matters, because the cases cut this list by position. The first six items leave
    // out --end altogether, and the first seven keep --end but drop its value, so that a bad date
    // can be appended.
    const QStringList good = {QStringLiteral("--data"),   folder,
                              QStringLiteral("--pilots"), QStringLiteral("1"),
                              QStringLiteral("--years"),  QStringLiteral("1"),
                              QStringLiteral("--end"),    kEnd};
    struct Case {
        const char* what;
        QStringList arguments;
        // A fragment that must appear in the error output, so the wording around it is free to
        // change.
        const char* message;
    };
    // Each case breaks one thing in an otherwise valid call, so the message can be tied to that
    // fault. 2023 is not a leap year, hence no 29 February. The repeated option is written
    // --pilots=2 to show that both spellings count as the same option.
    const std::vector<Case> cases = {
        {"no end date", good.mid(0, 6), "--end is required"},
        {"a day February lacks", QStringList(good.mid(0, 7)) << QStringLiteral("2023-02-29"), "not a date"},
        {"a date in another form", QStringList(good.mid(0, 7)) << QStringLiteral("31/03/2024"), "not a date"},
        {"an option given twice", QStringList(good) << QStringLiteral("--pilots=2"), "given twice"},
        {"zero pilots",
         QStringList{QStringLiteral("--data"), folder, QStringLiteral("--pilots"), QStringLiteral("0"),
                     QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--end"), kEnd},
         "--pilots must be"},
        {"years as text",
         QStringList{QStringLiteral("--data"), folder, QStringLiteral("--pilots"), QStringLiteral("1"),
                     QStringLiteral("--years"), QStringLiteral("two"), QStringLiteral("--end"), kEnd},
         "--years must be"},
        {"an unknown option", QStringList(good) << QStringLiteral("--colour") << QStringLiteral("red"),
         "unknown option --colour"},
        {"a negative seed", QStringList(good) << QStringLiteral("--seed") << QStringLiteral("-3"), "--seed must be"},
        {"no processes", QStringList(good) << QStringLiteral("--jobs") << QStringLiteral("0"), "--jobs must be"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunSample(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_TRUE(run.err.contains(c.message)) << c.what << ": " << run.err.toStdString();
    }
    // Every case names this same folder, so one check after the loop covers them all.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Help has to work without the otherwise required options, and it goes to standard output
    // rather than the error stream.
    const ToolRun help = RunSample({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: orv-sample"));
}

TEST_F(SampleFolder, theAircraftTableHoldsTheFleetWithItsTypesAndEngines) {
    QFile file(folder() + QStringLiteral("/Aircraft.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The table is a run of 46-byte records. A partial record at the end would make the loop below
    // read past the data, so this stops the test first.
    ASSERT_EQ(bytes.size() % 46, 0);
    std::set<QString> registrations;
    std::map<QString, int> enginesByType;
    for (int at = 0; at < bytes.size(); at += 46) {
        registrations.insert(RawText(bytes, at + 2, 20));
        // Within a record the registration starts at byte 2, the type at 22 and the engine value
        // at 42. Aircraft of one type share a key, so the last record read sets the value.
        enginesByType[RawText(bytes, at + 22, 20)] = RawInt16(bytes, at + 42);
    }
    // The set drops repeats, so this asks for nine different registrations. It also fails on an
    // empty table, which passes the size check above.
    EXPECT_EQ(registrations.size(), 9u);
    EXPECT_EQ(registrations.count(QStringLiteral("AAA")), 0u) << "the new folder's placeholder is gone";
    EXPECT_EQ(enginesByType, (std::map<QString, int>{{QStringLiteral("AS350"), 0},
                                                     {QStringLiteral("B412"), 1},
                                                     {QStringLiteral("BE20"), 1},
                                                     {QStringLiteral("C172"), 0},
                                                     {QStringLiteral("DHC8"), 1}}));
}

TEST_F(SampleFolder, everyPilotHasARecordOnTheEndDateAndDaysOffLeaveGaps) {
    const QStringList names = RawPilotNames(folder());
    // Without this, an empty list of names would skip the loop and the test would pass having
    // checked nothing.
    ASSERT_EQ(names.size(), kPilots);
    const int end = DateSerialOf(kEnd);
    for (const QString& name : names) {
        const std::map<int, RawDay> days = ReadRawDays(folder(), name);
        ASSERT_FALSE(days.empty());
        // The map is ordered by date serial, so its last key is the latest day and its first key
        // the earliest.
        EXPECT_EQ(days.rbegin()->first, end) << name.toStdString();
        EXPECT_GE(days.begin()->first, end - 2 * 366) << name.toStdString();
        // Counts both ends: first day 100 and last day 109 make a span of 10. Fewer records than
        // that means at least one date in between has none.
        const int span = days.rbegin()->first - days.begin()->first + 1;
        EXPECT_LT(static_cast<int>(days.size()), span) << name.toStdString() << " has no day without a record";
        EXPECT_GT(static_cast<int>(days.size()), span / 2) << name.toStdString();
    }
}

TEST_F(SampleFolder, theRostersHoldEveryKindOfDayTheFiguresDependOn) {
    int split = 0, afterMidnight = 0, lateNight = 0, nightFlight = 0, nightTakeOffs = 0, instrument = 0, ground = 0,
        sectors = 0, ils = 0, gps = 0, checks = 0, carriedOver = 0, longDuty = 0;
    for (const QString& name : RawPilotNames(folder())) {
        const std::map<int, RawDay> days = ReadRawDays(folder(), name);
        for (const auto& [date, day] : days) {
            const int off = LastSignOff(day);
            // With hhmm numbers a sign-off below the sign-on means the duty crossed midnight: on
            // at 2200, off at 130. A sign-on of 0 is left out.
            const bool endsAfterMidnight = LastSignOn(day) != 0 && off < LastSignOn(day);
            split += day.field[5] != 0;
            afterMidnight += endsAfterMidnight;
            // Counts 2331 to 2359 and any time after midnight, but not midnight itself: 2330 and 0
            // are out, while 2331, or 15 after a sign-on at 1800, is in.
            lateNight += (off >= 2331 && off <= 2359) || (endsAfterMidnight && off > 0);
            nightFlight += day.field[15] > 0;
            nightTakeOffs += day.field[16] > 0;
            instrument += day.field[14] > 0;
            ground += day.extension[1] > 0;
            sectors += day.extension[3] > 0;
            ils += day.field[8] != 0;
            gps += day.field[12] != 0 || day.field[13] != 0;
            checks += day.field[22] != 0;
            longDuty += day.field[7] > 120;
            // Keys are day serials, so adding one gives the next day across month and year ends
            // too. That day must have a record with no first sign-on; a date without a record does
            // not count.
            const auto next = days.find(date + 1);
            carriedOver += endsAfterMidnight && next != days.end() && next->second.field[3] == 0;
        }
    }
    // These minimums are totals over all the pilots, so a single pilot may lack some kinds of day.
    EXPECT_GT(split, 20);
    EXPECT_GT(afterMidnight, 20);
    EXPECT_GT(carriedOver, 5) << "a day off after a duty past midnight";
    EXPECT_GT(lateNight, 20);
    EXPECT_GT(longDuty, 5);
    EXPECT_GT(nightFlight, 50);
    EXPECT_GT(nightTakeOffs, 50);
    EXPECT_GT(instrument, 100);
    EXPECT_GT(ground, 10);
    EXPECT_GT(sectors, 500);
    EXPECT_GT(ils, 50);
    EXPECT_GT(gps, 20);
    EXPECT_GT(checks, 5);
}

TEST_F(SampleFolder, remarksFallOnDaysThatHaveARecord) {
    int remarked = 0;
    for (const QString& name : RawPilotNames(folder())) {
        const std::map<int, RawDay> days = ReadRawDays(folder(), name);
        for (const auto& [date, text] : ReadRawRemarks(folder(), name)) {
            EXPECT_FALSE(text.isEmpty());
            EXPECT_TRUE(days.count(date)) << name.toStdString() << " " << IsoDateOf(date).toStdString();
            ++remarked;
        }
    }
    // Keeps the loop from passing on a sample with few or no remarks.
    EXPECT_GT(remarked, 40);
}

// Each saved logbook entry brings its day's figures in line; days before the
// logbook hold figures of their own, covered by the brought-forward hours.
TEST_F(SampleFolder, logbookEntriesAddUpToTheirDaysFiguresAndOnlyPreLogbookDaysStandAlone) {
    int pilotsWithPreLogbookDays = 0;
    for (const QString& name : RawPilotNames(folder())) {
        const std::map<int, RawDay> days = ReadRawDays(folder(), name);
        const RawConfig config = ReadRawConfig(folder(), name);
        std::map<int, std::array<double, 4>> sums;  // flight, night, instrument flight, instrument ground
        for (const RawLogbookEntry& entry : ReadRawLogbook(folder(), name)) {
            // A date seen for the first time gets an array of zeros, so several entries on one day
            // simply add up.
            std::array<double, 4>& sum = sums[static_cast<int>(entry.date)];
            sum[0] += entry.flight();
            // The odd positions of roleHours are the night hours, which are matched to field 15 of
            // the day below.
            sum[1] += entry.roleHours[1] + entry.roleHours[3] + entry.roleHours[5] + entry.roleHours[7];
            sum[2] += entry.instrumentFlight;
            sum[3] += entry.instrumentGround;
            // Entries must fall strictly after the reference date, while days standing alone may
            // fall on it. The two checks together leave no date that could be both.
            EXPECT_GT(entry.date, config.pastExperienceReferenceDate()) << name.toStdString();
        }
        bool preLogbook = false;
        for (const auto& [date, day] : days) {
            // Uses find because indexing would insert a zero sum and make a day without entries
            // look like one with them.
            const auto found = sums.find(date);
            if (found == sums.end()) {
                // A day with neither flight nor instrument ground hours, such as one of duty
                // alone, needs no entry and may have any date.
                if (day.field[2] > 0 || day.extension[1] > 0) {
                    EXPECT_LE(date, config.pastExperienceReferenceDate()) << name.toStdString() << " " << date;
                    preLogbook = true;
                }
                continue;
            }
            const std::array<double, 4>& sum = found->second;
            // Entries hold hours and days hold whole tenths: 1.2 and 0.7 add up to 1.9, stored as
            // 19. Rounding comes after the sum, because ten times a binary fraction can land just
            // beside the whole number.
            EXPECT_EQ(day.field[2], qRound(sum[0] * 10)) << name.toStdString() << " " << IsoDateOf(date).toStdString();
            EXPECT_EQ(day.field[15], qRound(sum[1] * 10)) << name.toStdString() << " " << date;
            EXPECT_EQ(day.field[14], qRound(sum[2] * 10)) << name.toStdString() << " " << date;
            EXPECT_EQ(day.extension[1], qRound(sum[3] * 10)) << name.toStdString() << " " << date;
        }
        // Adds one per pilot, however many such days there are.
        pilotsWithPreLogbookDays += preLogbook;
    }
    EXPECT_GE(pilotsWithPreLogbookDays, 1);
}

TEST_F(SampleFolder, schemesLimitsAndBroughtForwardHoursAreSpreadOverThePilots) {
    std::set<int> schemes;
    std::set<QString> methods;
    int unsetFlightLimits = 0, overallBroughtForward = 0, typeBroughtForward = 0;
    for (const QString& name : RawPilotNames(folder())) {
        const RawConfig config = ReadRawConfig(folder(), name);
        schemes.insert(config.caoSetup());
        methods.insert(config.dutyMethod());
        EXPECT_GT(config.maxDutyHours(1), 0) << name.toStdString();
        EXPECT_GT(config.maxDutyHours(2), config.maxDutyHours(1)) << name.toStdString();
        EXPECT_TRUE(config.flightTimeDays() == 28 || config.flightTimeDays() == 30);
        // A limit of zero counts as unset, and each of a pilot's four limits is counted
        // separately.
        for (int i = 1; i <= 4; ++i) unsetFlightLimits += config.maxFlightHours(i) == 0;
        EXPECT_EQ(config.lastEntryDate(), DateSerialOf(kEnd));
        // This setting tells where brought-forward hours are kept: 0 means one overall figure in
        // the configuration, any other value means a figure in each aircraft type record.
        if (config.pastExperienceTotalling() == 0) {
            overallBroughtForward += config.broughtForwardFlight() > 0;
        } else {
            for (const QByteArray& record : ReadRawAircraftTypes(folder(), name))
                typeBroughtForward += RecordFlightHours(record, 0) > 0;
        }
    }
    // Equality allows no other value, so the five pilots must cover all four schemes and one
    // scheme is bound to repeat.
    EXPECT_EQ(schemes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(methods, (std::set<QString>{QStringLiteral("VFR"), QStringLiteral("IFR"), QStringLiteral("RST")}));
    EXPECT_GE(unsetFlightLimits, 1);
    EXPECT_GE(overallBroughtForward, 1);
    EXPECT_GE(typeBroughtForward, 1);
}

TEST_F(SampleFolder, currencyExpiriesLieInThePastWithinTheWarningAndFarAhead) {
    const int end = DateSerialOf(kEnd);
    int overdue = 0, near = 0, far = 0, notADate = 0;
    for (const QString& name : RawPilotNames(folder())) {
        const RawConfig config = ReadRawConfig(folder(), name);
        EXPECT_EQ(config.currencyCell(1, 1), QStringLiteral("Command Rating"));
        // Rows are filled from the top, so the first empty name ends the table; 50 is the upper
        // bound.
        for (int row = 1; row <= 50 && !config.currencyCell(row, 1).isEmpty(); ++row) {
            const QString expiry = config.currencyCell(row, 2);
            // Must be sorted out before the conversion below, since this text is not a date.
            if (expiry == QStringLiteral("N/A")) {
                ++notADate;
                continue;
            }
            // Days left on the end date, negative once expired. With a warning of 30 days, -1 is
            // overdue, 0 and 30 are near and 31 is far, so each expiry falls into one group.
            const int due = DateSerialOf(expiry) - end;
            overdue += due < 0;
            near += due >= 0 && due <= config.currencyWarningDays();
            far += due > config.currencyWarningDays();
        }
    }
    EXPECT_GE(overdue, 3);
    EXPECT_GE(near, 3);
    EXPECT_GE(far, 3);
    EXPECT_GE(notADate, 1);
}
