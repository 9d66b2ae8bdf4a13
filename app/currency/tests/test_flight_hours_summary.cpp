// The flight hours text of the past experience window, read from prepared files:
// the starting dates and the as-at date bound the sums, set-up names keep their
// stored blanks or fall back to "Aircraft n", an unreadable day file leaves the
// starting hours alone, and nothing of the folder changes.
#include "DataFolderFixture.h"
#include "FlightHoursSummary.h"
#include "PilotFiles.h"
#include "VbFormat.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>

namespace {

class FlightHoursSummaryTest : public DataFolderTest {
protected:
    // The base class goes first here and last in TearDown, so the data folder setting points at
    // the folder only between its set-up and its clearing away.
    void SetUp() override {
        DataFolderTest::SetUp();
        SetDataFolder(folder_);
    }
    void TearDown() override {
        SetDataFolder(QString());
        DataFolderTest::TearDown();
    }
    void writeAnnConfig() const {
        // A configuration is saved only for a pilot of the folder: its day file comes first.
        if (!exists(QStringLiteral("Ann.60D"))) writeBytes(QStringLiteral("Ann.60D"), QByteArray());
        // Slot 1 has a name, hours and a date, slot 2 a blank name, and slot 3 a name without
        // starting hours, so its sum begins at 0. The overall total has its own hours and date,
        // separate from the slots.
        writeConfig(QStringLiteral("Ann"), [](PilotConfigRecord& record) {
            record.setAircraftTypeName(1, QStringLiteral("C206"));
            record.setStartingHours(1, 100.5);
            record.setStartingHoursDate(1, Serial(2024, 1, 10));
            record.setAircraftTypeName(2, QString());
            record.setAircraftTypeName(3, QStringLiteral("King Air B200"));
            record.setStartingTotalFlightHours(1000);
            record.setStartingTotalDate(Serial(2024, 1, 10));
        });
    }
    // Names go in as well as contents, so a new, renamed or removed file changes the result even
    // when it is empty. Sorting by name keeps the hash the same for an unchanged folder.
    QByteArray folderHash() const {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& name : QDir(folder_).entryList(QDir::Files, QDir::Name)) {
            hash.addData(name.toUtf8());
            hash.addData(readBytes(name));
        }
        return hash.result();
    }
    static QString Hours(double value) { return FormatNumber(value, QStringLiteral("0.0")); }
};

}  // namespace

// Day files hold tenths of an hour, so a flight time of 20 is 2.0 hours. The instrument sum has no
// starting date, so the 3 tenths of 10 January count there although that day's flight time does
// not.
TEST_F(FlightHoursSummaryTest, TheTextOfPreparedFiles) {
    writeAnnConfig();
    // On the starting date (not counted), the day after and the as-at date (counted), the day after it (not counted).
    writeDays(QStringLiteral("Ann"),
              {Day(Serial(2024, 1, 10),
                   {{dayFieldFlightTime, 11}, {dayFieldAircraft1Time, 11}, {dayFieldInstrumentFlightTime, 3}}),
               Day(Serial(2024, 1, 11), {{dayFieldFlightTime, 20},
                                         {dayFieldAircraft1Time, 15},
                                         {dayFieldOtherAircraftTime, 5},
                                         {dayFieldInstrumentFlightTime, 4}}),
               Day(Serial(2024, 2, 1), {{dayFieldFlightTime, 7}, {dayFieldAircraft3Time, 7}}),
               Day(Serial(2024, 2, 2),
                   {{dayFieldFlightTime, 90}, {dayFieldAircraft1Time, 90}, {dayFieldOtherAircraftTime, 9}})});
    const QByteArray before = folderHash();
    // Total: 1000 + 2.0 + 0.7 = 1002.7. C206: 100.5 + 1.5 = 102.0. Instrument: 0.3 + 0.4 = 0.7.
    // Stored names are padded with blanks to 15 characters, which the text keeps, while the
    // fallback "Aircraft 2" has no padding.
    const QString expected = QStringLiteral("FLIGHT HOURS as at '") +
                             FormatDate(Serial(2024, 2, 1), QStringLiteral("medium date")) +
                             QStringLiteral("'\r\n\r\nTotal FLIGHT Hours: ") + Hours(1002.7) +
                             QStringLiteral("\r\n\r\n'C206           ' Total Hours: ") + Hours(102.0) +
                             QStringLiteral("\r\n'Aircraft 2' Total Hours: ") + Hours(0) +
                             QStringLiteral("\r\n'King Air B200  ' Total Hours: ") + Hours(0.7) +
                             QStringLiteral("\r\nAircraft 'Other' Total Hours: ") + Hours(0.5) +
                             QStringLiteral("\r\n\r\nTotal ENTERED Instrument Flight/Simulator Hours: ") + Hours(0.7) +
                             QStringLiteral("\r\n\r\n");
    EXPECT_EQ(FlightHoursSummaryText(QStringLiteral("Ann"), Serial(2024, 2, 1)), expected);
    EXPECT_EQ(folderHash(), before);
}

TEST_F(FlightHoursSummaryTest, AnUnreadableDayFileLeavesTheStartingHoursAlone) {
    writeAnnConfig();
    const struct {
        const char* what;
        // Empty bytes stand for a file that is not there at all, as opposed to one with a date
        // that cannot be used.
        QByteArray days;
    } cases[] = {{"missing", QByteArray()}, {"bad date", Day(-700000, {{dayFieldFlightTime, 50}}).toBytes()}};
    for (const auto& c : cases) {
        // Needed because writeAnnConfig leaves an empty day file behind, and the first case wants
        // none.
        QFile::remove(path(QStringLiteral("Ann.60D")));
        if (!c.days.isEmpty()) writeBytes(QStringLiteral("Ann.60D"), c.days);
        // Taken once the case's files are in place, so a difference later can come only from
        // building the text.
        const QByteArray before = folderHash();
        const QString text = FlightHoursSummaryText(QStringLiteral("Ann"), Serial(2024, 2, 1));
        // The 5.0 hours of the badly dated day must not be added: the total stays at 1000, C206 at
        // 100.5 and the others at 0.
        EXPECT_TRUE(text.contains(QStringLiteral("Total FLIGHT Hours: ") + Hours(1000) + QStringLiteral("\r\n")))
            << c.what;
        EXPECT_TRUE(text.contains(QStringLiteral("'C206           ' Total Hours: ") + Hours(100.5))) << c.what;
        EXPECT_TRUE(text.contains(QStringLiteral("Aircraft 'Other' Total Hours: ") + Hours(0))) << c.what;
        EXPECT_EQ(folderHash(), before) << c.what;
        // A missing day file must stay missing: reading the hours may not create it.
        EXPECT_EQ(QFile::exists(path(QStringLiteral("Ann.60D"))), !c.days.isEmpty());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("Ann.60R"))));
    }
}
