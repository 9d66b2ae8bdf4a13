#pragma once
// The experience windows over a data folder the test writes byte for byte: an
// aircraft table, a pilot's logbook (".60L") and aircraft types (".60A", type at 0,
// remarks at 20, float hours from 120), with the real main window and the day
// entry's session from the day entry's fixture and the routines start-up installs.
#include "DayEntryFixture.h"
#include "ExperienceWindowLinks.h"
#include "GridHelpers.h"
#include "LogbookRecordBytes.h"
#include "OrvDatabase.h"
#include "Pilots.h"
#include "RecordFixture.h"
#include "SettingsStore.h"

#include <QFile>
#include <vector>

inline const double kMar12 = Serial(2024, 3, 12);

// A ".60A" record: the type, its remark and brought-forward single-engine Command Day hours.
inline QByteArray TypeRecordBytes(const char* type, const char* remarks = "", float commandDay = 0.0f) {
    QByteArray record(736, '\0');
    fixture::text(record, 0, 20, type);
    fixture::text(record, 20, 100, remarks);
    fixture::f32(record, 136, commandDay);
    return record;
}

class ExperienceWindowTest : public DayEntryTest {
protected:
    void SetUp() override {
        DayEntryTest::SetUp();
        // The settings store lives as long as the test program: each test starts without stored placements.
        for (const char* window : {"frmPilotExperienceSummary", "frmPilotPastExperience"})
            for (const char* pilot : {"Fay", "Gus"})
                DeleteSetting(
                    QStringLiteral("FormSizePositions\\%1\\%2").arg(QLatin1String(window), QLatin1String(pilot)));
        for (const char* pilot : {"Fay", "Gus"})
            DeleteSetting(QStringLiteral("HeaderWidths\\grdTotals\\%1").arg(QLatin1String(pilot)));
        InstallExperienceWindows(session_);
    }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(folder_ + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray fileBytes(const QString& name) const { return fixture::readFile(folder_ + name); }
    void writeAircraft(const std::vector<AircraftRow>& rows) const {
        QByteArray bytes;
        for (const AircraftRow& row : rows) bytes += AircraftBytes(row);
        writeFile(QStringLiteral("Aircraft.dat"), bytes);
    }
    void writeLogbook(const QString& pilot, const std::vector<EntryRow>& entries) const {
        QByteArray bytes;
        for (const EntryRow& entry : entries) bytes += EntryBytes(entry);
        writeFile(pilot + QStringLiteral(".60L"), bytes);
    }
    void writeTypes(const QString& pilot, const std::vector<QByteArray>& records) const {
        QByteArray bytes;
        for (const QByteArray& record : records) bytes += record;
        writeFile(pilot + QStringLiteral(".60A"), bytes);
    }
    static Pilot PilotNamed(const QString& name) { return OrvDatabase().Pilots().Item(name); }
};
