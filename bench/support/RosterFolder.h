#pragma once
// A synthetic data folder for the benchmarks: every pilot has the same working
// roster of day records and a default configuration, nothing else.
#include "DateSerial.h"
#include "DayRecord.h"
#include "PilotConfig.h"

#include <QFile>
#include <QString>

// A day of a working roster: duty most days, some flying, the odd night.
inline DayRecord RosterDay(double date, int n) {
    DayRecord day = DayRecord::blank(date);
    if (n % 7 == 5 || n % 7 == 6) return day;
    day.setField(dayFieldDuty1On, 600 + (n % 4) * 100);
    day.setField(dayFieldDuty1Off, 1500 + (n % 3) * 100);
    day.setField(dayFieldDutyTime, 90 + n % 20);
    day.setField(dayFieldFlightTime, 20 + n % 40);
    day.setField(dayFieldInstrumentFlightTime, n % 9);
    day.setField(dayFieldNightFlightTime, n % 11 == 0 ? 12 : 0);
    day.setField(dayFieldNightTakeOffs, n % 11 == 0 ? 1 : 0);
    day.setField(dayFieldNightLandings, n % 11 == 0 ? 1 : 0);
    day.setField(dayFieldApproachILS, n % 13 == 0 ? -1 : 0);
    day.setField(dayFieldGPSApproach1, n % 17 == 0 ? -1 : 0);
    day.setExtension(dayExtSectors, n % 5);
    return day;
}

// Writes pilots "Pilot000" … with `years` of roster days ending on lastDate into
// folder (which ends in "/").
inline void WriteRosterFolder(const QString& folder, int pilots, int years, double lastDate) {
    const int days = static_cast<int>(years * 365.25);
    QByteArray dayFile;
    dayFile.reserve(qsizetype{days} * kDayRecordSize);
    for (int n = 0; n < days; ++n) dayFile += RosterDay(lastDate - days + 1 + n, n).toBytes();
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setConfigVersion(6);
    config.setPastExperienceVersion(2);
    for (int p = 0; p < pilots; ++p) {
        const QString name = QStringLiteral("Pilot%1").arg(p, 3, 10, QLatin1Char('0'));
        QFile file(folder + name + QStringLiteral(".60D"));
        if (file.open(QIODevice::WriteOnly)) file.write(dayFile);
        SavePilotConfigIn(folder, name, config);
    }
}
