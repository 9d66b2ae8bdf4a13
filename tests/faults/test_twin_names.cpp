// Two pilots whose names differ only in letter case. The pilot table puts "ALICE
// ABBOTT" before "Alice Abbott" (ignoring case, then bytewise), so the second is
// the twin: loaded unusable, refused for every read and write, and never reached
// through the first one's spelling, nor the first through its.
#include "DataFolderFixture.h"

#include "AppErrors.h"
#include "PilotAircraftType.h"
#include "PilotCurrencyCheck.h"
#include "PilotExperience.h"
#include "PilotLogbook.h"
#include "Pilots.h"

#include <QDir>
#include <functional>
#include <map>

namespace {

// The two names part at their second letter: 'L' is 0x4C and 'l' is 0x6C, so the bytewise
// tie-break puts the capitals first and makes the mixed-case name the twin.
const QString kFirst = QStringLiteral("ALICE ABBOTT");
const QString kTwin = QStringLiteral("Alice Abbott");
// Compared whole with the twin's own problem, as the ending of each error raised, and after a
// "Pilot Alice Abbott: " prefix in the load problems.
const QString kTwinProblem =
    QStringLiteral("Alice Abbott.60D: the name differs only in letter case from that of pilot ALICE ABBOTT");

class TwinNamesTest : public DataFolderTest {
protected:
    // Both pilots get the same date with different flight times, 10 and 30, which read back as 1.0
    // and 3.0, so a read from the wrong file shows at once. The files must exist before open()
    // loads them, and the file system must tell case apart, or the twin's files would replace the
    // first's.
    void SetUp() override {
        DataFolderTest::SetUp();
        writeDays(kFirst, {Day(day_, {{dayFieldFlightTime, 10}})});
        writeConfig(kFirst);
        writeDays(kTwin, {Day(day_, {{dayFieldFlightTime, 30}})});
        writeConfig(kTwin, [](PilotConfigRecord& record) { record.setCurrencyAdvanceDays(45); });
        open();
    }

    // Keyed by file name, so comparing two of these maps catches a file added, removed or changed.
    // QDir::Files without QDir::Hidden skips dot files, so the lock file is not compared.
    std::map<QString, QByteArray> folderBytes() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder_).entryList(QDir::Files)) files[name] = readBytes(name);
        return files;
    }
    float flightOn(const Pilot& pilot) const { return pilot.Days().Item(day_).Hours().FlightTime(); }

    const double day_ = Serial(2024, 3, 1);
};

}  // namespace

TEST_F(TwinNamesTest, AnExactSpellingFindsItsOwnEntryAndAnyOtherTheFirstInTableOrder) {
    ASSERT_EQ(db_.Pilots().Count(), 2);
    EXPECT_EQ(PilotNameAt(1), kFirst);
    EXPECT_EQ(PilotNameAt(2), kTwin);
    const struct {
        QString asked;
        QString found;
    } cases[] = {
        {kFirst, kFirst},
        {kTwin, kTwin},
        {QStringLiteral("alice abbott"), kFirst},
        {QStringLiteral("aLiCe aBbOtT"), kFirst},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        const Pilot pilot = db_.Pilots().Item(c.asked);
        // The handle keeps the spelling it was asked for; EntryName tells which table entry it
        // reached. "aLiCe aBbOtT" keeps that name but lands on ALICE ABBOTT.
        EXPECT_EQ(pilot.Name(), c.asked);
        EXPECT_EQ(pilot.EntryName(), c.found);
        EXPECT_EQ(pilot.IsUsable(), c.found == kFirst);
    }
    EXPECT_FLOAT_EQ(flightOn(db_.Pilots().Item(QStringLiteral("alice abbott"))), 1.0f);
    // The cast selects lookup by position, which counts from 1 and reaches the twin without any
    // name matching.
    EXPECT_EQ(db_.Pilots().Item(int16_t(2)).EntryName(), kTwin);
    ASSERT_EQ(db_.LoadProblems().size(), 1);
    EXPECT_EQ(db_.LoadProblems()[0], QStringLiteral("Pilot Alice Abbott: ") + kTwinProblem);
}

TEST_F(TwinNamesTest, TheTwinRefusesEveryReadAndWriteWithItsLoadProblemAndNoFileChanges) {
    const std::map<QString, QByteArray> before = folderBytes();
    // The twin is reached by name and by position, so neither way in can bypass the refusal.
    for (const Pilot& twin : {db_.Pilots().Item(kTwin), db_.Pilots().Item(int16_t(2))}) {
        EXPECT_FALSE(twin.IsUsable());
        EXPECT_EQ(twin.Problem(), kTwinProblem);
        const std::vector<std::pair<const char*, std::function<void()>>> uses = {
            {"days", [&] { (void)flightOn(twin); }},
            {"settings", [&] { (void)twin.Settings(); }},
            {"details", [&] { (void)twin.Details(); }},
            {"logbook", [&] { (void)twin.Logbook()->Item(day_).Count(); }},
            {"currency checks", [&] { (void)twin.CurrencyChecks()->Count(); }},
            {"experience", [&] { (void)twin.Experience(day_)->GrandTotalFlyingHours(); }},
            {"aircraft types", [&] { (void)twin.AircraftTypes()->Count(); }},
            {"duty hours", [&] { (void)twin.DutyHoursCompleted(day_ - 7, day_); }},
            {"password save",
             [&] {
                 // A copy, because the loop's handle is const. The refusal may come from any call
                 // in this block.
                 Pilot withPassword = twin;
                 withPassword.setPassword(QStringLiteral("secret"));
                 withPassword.Save();
             }},
            {"delete", [&] { db_.Pilots().Delete(twin); }},
        };
        for (const auto& [what, use] : uses) {
            // RaisedBy gives number 0 when nothing was raised, so a use that quietly succeeds is
            // caught here too.
            const OrvError error = RaisedBy(use);
            EXPECT_EQ(error.number(), AppError::General) << what;
            EXPECT_TRUE(error.description().endsWith(kTwinProblem))
                << what << ": " << error.description().toStdString();
        }
        // Reloading it reads nothing of the first pilot's and leaves it as unusable.
        twin.Refresh();
        EXPECT_FALSE(twin.IsUsable());
    }
    // Taken after both handles' uses and reloads, so a stray write by any of them shows.
    EXPECT_EQ(folderBytes(), before);
}

TEST_F(TwinNamesTest, SavesThroughEitherSpellingOfTheFirstReachOnlyItsOwnFiles) {
    const QByteArray twinDays = readBytes(kTwin + ".60D");
    const QByteArray twinConfig = readBytes(kTwin + ".60C");
    // Both passes write the same date, the second over the first's record.
    for (const QString& asked : {kFirst, QStringLiteral("alice abbott")}) {
        const Pilot pilot = db_.Pilots().Item(asked);
        PilotHours hours = pilot.Days().Item(day_ + 1).Hours();
        hours.setFlightTime(2);
        hours.Save();
        PilotSettings settings = pilot.Settings();
        settings.Save();
        Pilot withPassword = pilot;
        withPassword.setPassword(QStringLiteral("secret"));
        withPassword.Save();
    }
    // Two records: the date from SetUp and the one after it. Three would mean the second spelling
    // appended a duplicate instead of replacing.
    EXPECT_EQ(readBytes(kFirst + ".60D").size(), 2 * kDayRecordSize);
    EXPECT_EQ(readBytes(kTwin + ".60D"), twinDays);
    EXPECT_EQ(readBytes(kTwin + ".60C"), twinConfig);
    EXPECT_EQ(db_.Pilots().Item(kFirst).Password(), QStringLiteral("secret"));

    // A reload of the whole folder keeps the same pilot first and the twin unusable.
    db_.Refresh();
    EXPECT_TRUE(db_.Pilots().Item(kFirst).IsUsable());
    EXPECT_FALSE(db_.Pilots().Item(kTwin).IsUsable());
    EXPECT_FLOAT_EQ(db_.Pilots().Item(QStringLiteral("alice abbott")).Days().Item(day_ + 1).Hours().FlightTime(), 2.0f);
}

// "Aaron Ames" sorts ahead of both, moving the first pilot from position 1 to 2 and the twin from
// 2 to 3. A handle that remembered only its position would now read the new pilot.
TEST_F(TwinNamesTest, APilotKeepsItsEntryWhenAnotherJoinsTheTableBeforeIt) {
    const Pilot first = db_.Pilots().Item(QStringLiteral("alice abbott"));
    Pilot added = db_.Pilots().Add(QStringLiteral("Aaron Ames"));
    added.Save();
    // Without this shift the checks below would prove nothing, so the test stops here if it did
    // not happen.
    ASSERT_EQ(PilotNameAt(1), QStringLiteral("Aaron Ames"));
    EXPECT_FLOAT_EQ(flightOn(first), 1.0f);
    EXPECT_TRUE(first.IsUsable());
    EXPECT_FALSE(db_.Pilots().Item(kTwin).IsUsable());
}
