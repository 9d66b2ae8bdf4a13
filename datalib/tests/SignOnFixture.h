#pragma once
// Duty histories for the earliest-sign-on rules, written as the days around a
// reference date (Tuesday 12 March 2024). Each listed day stores the duty time a
// save works out from its own and the previous day's duty periods.
#include "DataFolderFixture.h"
#include "DateSerial.h"
#include "DayWindows.h"
#include "PilotConfig.h"
#include "PilotSettings.h"
#include "SignOnDays.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Tuesday 12 March 2024.
inline const int32_t kReference = static_cast<int32_t>(DateSerialFromParts(2024, 3, 12));

// A day's duty: day is counted from the reference date (-1 the day before); a day
// listed with no times has only what the previous day's duty left after midnight.
struct Duty {
    int day;
    int16_t on1 = 0, off1 = 0, on2 = 0, off2 = 0;
    int32_t flight = 0;  // tenths of an hour
};

inline PilotConfigRecord SchemeConfig(int16_t scheme, bool operatorRules = false) {
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setLateNightDutyEndTime(530);
    config.setCAOSetup(scheme);
    config.setCorrowanExemptionX(operatorRules);
    return config;
}

inline DayRecord DutyRecord(int32_t date, const Duty& duty) {
    DayRecord record = DayRecord::blank(date);
    record.setField(dayFieldDuty1On, duty.on1);
    record.setField(dayFieldDuty1Off, duty.off1);
    record.setField(dayFieldDuty2On, duty.on2);
    record.setField(dayFieldDuty2Off, duty.off2);
    record.setField(dayFieldFlightTime, duty.flight);
    return record;
}

// The records of the duties in the order given, each with its stored duty time.
inline DayRecordSet History(std::vector<Duty> duties, int32_t reference = kReference) {
    const PilotConfigRecord config = SchemeConfig(dbCAO48Standard);
    std::vector<DayRecord> records;
    for (const Duty& duty : duties) {
        DayRecord record = DutyRecord(reference + duty.day, duty);
        const auto previous =
            std::find_if(duties.begin(), duties.end(), [&](const Duty& d) { return d.day == duty.day - 1; });
        const DayRecord before =
            previous != duties.end() ? DutyRecord(reference + previous->day, *previous) : DayRecord();
        record.setField(dayFieldDutyTime,
                        DutyMinutesForDay(GetDutyTimesArray(record), GetDutyTimesArray(before), config, false, true));
        records.push_back(record);
    }
    return DayRecordSet(records);
}

// The same duty every day from first to last, counted from the reference date.
inline std::vector<Duty> EveryDay(int first, int last, Duty duty) {
    std::vector<Duty> duties;
    for (int day = first; day <= last; ++day) {
        duty.day = day;
        duties.push_back(duty);
    }
    return duties;
}

// "Today,  hhmm  " and its kin, as the answer reads.
inline QString Today(const char* hhmm) { return QStringLiteral("Today,  %1  ").arg(QLatin1String(hhmm)); }
inline QString Tomorrow(const char* hhmm) { return QStringLiteral("Tomorrow,  %1  ").arg(QLatin1String(hhmm)); }
inline QString OnDay(const char* weekday, const char* hhmm) {
    return QStringLiteral("%1,  %2  ").arg(QLatin1String(weekday), QLatin1String(hhmm));
}

// A candidate as "defined +offset hhmm" (or "undefined"), for readable comparisons.
inline std::string Describe(const SignOnCandidate& c) {
    if (!c.Defined) return "undefined";
    char text[40];
    std::snprintf(text, sizeof text, "+%d %04d", c.DayOffset, c.Time.Value());
    return text;
}
