// A pilot's settings and details: read from the cached configuration, saved back
// over it field by field, and refreshed only on request.
#include "DataFolderFixture.h"

#include "AppErrors.h"
#include "Pilots.h"

// Exercises a pilot's settings and details against the configuration file Dee.60C and its cached
// copy. Each test starts from a folder with one pilot, whose files are written before open() loads
// them. Tests then change a settings or details object, save it, and compare either the raw bytes
// or an object fetched again. A refresh between the save and the second fetch makes the values
// come from the file and not from what was already in memory.
class PilotSettingsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        writeDays("Dee", {Day(Serial(2024, 3, 1))});
        writeConfig("Dee", [](PilotConfigRecord& r) {
            r.setGPSName(1, "Garmin");
            r.setInstructorTitle(2, "Check Captain");
            r.setUsesNonConsecutive(true);
            r.setNonConsecutiveDate(Serial(2023, 3, 1));
        });
        open();
    }
    // Fetches the pilot anew on each call, so dee().Settings() does not show unsaved changes made
    // to a PilotSettings that a test is holding.
    Pilot dee() const { return db_.Pilots().Item(QStringLiteral("Dee")); }
};

TEST_F(PilotSettingsTest, SettingsAndDetailsReadBackAndSavedAgainKeepEveryByte) {
    // The first save also writes the load's fix-ups; from then on the file is stable.
    dee().Settings().Save();
    dee().Details().Save();
    const QByteArray saved = readBytes("Dee.60C");
    db_.Refresh();
    dee().Settings().Save();
    dee().Details().Save();
    EXPECT_EQ(readBytes("Dee.60C"), saved);
    // Only the first kPilotConfigRecordSize bytes are compared with the cache, since the cached
    // record covers just that part of the file. The check above covers the whole file.
    EXPECT_EQ(ReadCachedPilotConfig("Dee").toBytes(), saved.left(kPilotConfigRecordSize));
}

TEST_F(PilotSettingsTest, SettingsRoundTripThroughTheFile) {
    PilotSettings settings = dee().Settings();
    EXPECT_EQ(settings.GPSName(1), "Garmin");
    EXPECT_EQ(settings.InstructorTitle(2), "Check Captain");
    // SetUp chooses no duty method, so this is the value a pilot has before one is set.
    EXPECT_EQ(settings.DutyCalculationMethod(), dbDutyCalculationDutiesPlusRestPeriod);
    settings.setCAOSetup(dbCAO48DispensationPart3);
    settings.setLateNightDutyStartTime(2330);
    settings.setFlightRules(dbVisualFlightRules);
    settings.setCorrowanExemptionX(true);
    settings.setDisplayReportCertification(true);
    settings.setPastExperienceReferenceDate(Serial(2020, 1, 1));
    settings.setDutyCalculationMethod(dbDutyRamskellSplitShift4HoursMinimum);
    settings.Save();

    const PilotConfigRecord stored = PilotConfigRecord::fromBytes(readBytes("Dee.60C"));
    // The duty method is stored as text padded with blanks to three characters, so value 5 becomes
    // "5" and two blanks.
    EXPECT_EQ(readBytes("Dee.60C").mid(PilotConfigLayout::DutyCalculationMethod, 3), QByteArray("5  "));
    EXPECT_EQ(stored.CAOSetup(), dbCAO48DispensationPart3);
    EXPECT_TRUE(stored.CorrowanExemptionX());
    db_.Refresh();
    const PilotSettings reread = dee().Settings();
    EXPECT_EQ(reread.DutyCalculationMethod(), dbDutyRamskellSplitShift4HoursMinimum);
    EXPECT_EQ(reread.LateNightDutyStartTime(), 2330);
    EXPECT_TRUE(reread.CorrowanExemptionX());
    EXPECT_TRUE(reread.DisplayReportCertification());
    EXPECT_EQ(reread.PastExperienceReferenceDate(), Serial(2020, 1, 1));
}

TEST_F(PilotSettingsTest, StoredDutyMethodTextsReadAsTheirValues) {
    // Words, digits and blanks all occur in this field: three words stand for 1 to 3, a digit
    // reads as its own number, and a blank field reads as 0.
    const std::pair<const char*, int32_t> cases[] = {{"VFR", 1}, {"IFR", 2}, {"RST", 3}, {"4", 4}, {"   ", 0}};
    for (const auto& [text, value] : cases) {
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        writeConfig("Dee", [&text = text](PilotConfigRecord& r) { r.setDutyCalculationMethod(text); });
        // writeConfig changes only the file, so without this refresh the cached method of the
        // previous case would be read.
        dee().Settings().Refresh();
        EXPECT_EQ(dee().Settings().DutyCalculationMethod(), value) << text;
    }
}

TEST_F(PilotSettingsTest, GpsUnitsFollowTheSecondName) {
    PilotSettings settings = dee().Settings();
    EXPECT_EQ(settings.GPSUnits(), 1);
    // A name of blanks alone counts as no name, so the pilot still has one GPS unit.
    settings.setGPSName(2, "   ");
    EXPECT_EQ(settings.GPSUnits(), 1);
    settings.setGPSName(2, "KLN");
    EXPECT_EQ(settings.GPSUnits(), 2);
}

TEST_F(PilotSettingsTest, BadIndexesAndMissingObjectsGiveTheirErrors) {
    PilotSettings settings = dee().Settings();
    EXPECT_EQ(RaisedBy([&] { settings.GPSName(3); }).description(), "Invalid index: 3");
    EXPECT_EQ(RaisedBy([&] { settings.setGPSName(0, "x"); }).number(), AppError::InvalidIndex);
    // InstructorTitle raises the runtime subscript error where GPSName raises the application's
    // own InvalidIndex, so a caller cannot test for one number in both.
    EXPECT_EQ(RaisedBy([&] { settings.InstructorTitle(4); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(RaisedBy([&] { settings.setCrewGroup(nullptr); }).description(), "Object is Nothing");
}

TEST_F(PilotSettingsTest, NonConsecutiveDayCountsWithinTheCycle) {
    PilotSettings settings = dee().Settings();
    settings.setNonConsecutiveDate(Serial(2023, 3, 1));
    // With a cycle of 14 days from 1 March, 14 March is 13 days on and so day 14, and 15 March
    // wraps to day 1. The day before the start is day 14, so the remainder must not go negative
    // for earlier dates.
    const std::pair<double, int16_t> cases[] = {
        {Serial(2023, 3, 1), 1}, {Serial(2023, 3, 14), 14}, {Serial(2023, 3, 15), 1}, {Serial(2023, 2, 28), 14}};
    for (const auto& [date, day] : cases) EXPECT_EQ(settings.NonConsecutiveDay(date, 14), day);
    settings.setUsesNonConsecutive(false);
    EXPECT_EQ(RaisedBy([&] { settings.NonConsecutiveDay(Serial(2023, 3, 1), 14); }).description(),
              "The Method/Property is locked");
}

TEST_F(PilotSettingsTest, AnUnknownStoredCrewGroupReadsAsTheDefaultAndSavesAsIt) {
    writeConfig("Dee", [](PilotConfigRecord& r) { r.setPilotCrewGroup(2); });
    dee().Refresh();
    const PilotSettings settings = dee().Settings();
    EXPECT_EQ(settings.CrewGroup().Name(), "Pilots");
    settings.Save();
    // Saving replaces the unknown group 2 with 0, so the stored number is lost once settings are
    // saved.
    EXPECT_EQ(PilotConfigRecord::fromBytes(readBytes("Dee.60C")).PilotCrewGroup(), 0);
}

TEST_F(PilotSettingsTest, AValueTooLargeForItsFieldFailsTheSaveBeforeAnyWrite) {
    const QByteArray before = readBytes("Dee.60C");
    PilotSettings settings = dee().Settings();
    settings.setLastEntryDate(Serial(2024, 1, 1));
    // 256 is one more than a byte can hold. The setter accepts it and the range is checked only in
    // Save.
    settings.setFlightRules(256);
    EXPECT_EQ(RaisedBy([&] { settings.Save(); }).number(), RuntimeError::Overflow);
    // Puts back a value that fits, so that the second overflow can come only from 40000, which is
    // above the signed 16-bit maximum of 32767.
    settings.setFlightRules(1);
    settings.setCAOSetup(40000);
    EXPECT_EQ(RaisedBy([&] { settings.Save(); }).number(), RuntimeError::Overflow);
    EXPECT_EQ(readBytes("Dee.60C"), before);
    // The entry date was valid, yet it must not reach the cache either, because the save failed as
    // a whole.
    EXPECT_EQ(dee().Settings().LastEntryDate(), 0.0);
}

TEST_F(PilotSettingsTest, ChangesWrittenByAnotherProgramShowOnlyAfterARefresh) {
    writeConfig("Dee", [](PilotConfigRecord& r) { r.setGPSName(1, "Other"); });
    // The file already holds "Other", but settings are served from the cache until they are
    // refreshed.
    EXPECT_EQ(dee().Settings().GPSName(1), "Garmin");
    dee().Settings().Refresh();
    EXPECT_EQ(dee().Settings().GPSName(1), "Other");
}

TEST_F(PilotSettingsTest, DetailsAreCutToTheirFieldWidths) {
    PilotDetails details = dee().Details();
    // Text that is too long is cut without an error: 85 characters come back as 80, and 420
    // comment characters as 400.
    details.setFullName(QString(85, 'n'));
    details.setComments(QString(420, 'c'));
    details.setBaseOrLocation("Cairns");
    details.Save();
    db_.Refresh();
    const PilotDetails reread = dee().Details();
    EXPECT_EQ(reread.FullName(), QString(80, 'n'));
    EXPECT_EQ(reread.Comments(), QString(400, 'c'));
    EXPECT_EQ(reread.BaseOrLocation(), "Cairns");
}
