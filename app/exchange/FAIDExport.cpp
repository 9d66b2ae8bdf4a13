#include "FAIDExport.h"

#include "AnsiText.h"
#include "DataExport.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "DayRecordSet.h"
#include "FileRewrite.h"
#include "OrvError.h"
#include "Pilots.h"
#include "RecordCounter.h"
#include "VbFormat.h"

#include <QSet>
#include <algorithm>

namespace {

QByteArray DateText(double serial) { return StringToAnsi(FormatDate(serial, QStringLiteral("d mmm yyyy"))); }

QByteArray TimeText(int32_t hhmm) { return StringToAnsi(FormatNumber(hhmm, QStringLiteral("0000"))); }

// A name with a comma or a quote would split or open a field: it is quoted.
QByteArray NameField(const QString& pilotName) {
    const bool plain = !pilotName.contains(u',') && !pilotName.contains(u'"');
    return StringToAnsi(plain ? pilotName : QuotedCell(pilotName));
}

// The store's pilots loaded as unusable (a letter-case twin among them), by exact name.
QSet<QString> UnusablePilots() {
    QSet<QString> names;
    ::Pilots pilots;  // held here: the list the loop walks belongs to it
    for (const Pilot& pilot : pilots.Enumerator())
        if (!pilot.IsUsable()) names.insert(pilot.Name());
    return names;
}

bool ReadDays(const QString& path, DayRecordSet& set) {
    try {
        return ReadPilotDaysReadOnly(path, set);
    } catch (const OrvError&) {
        return false;
    }
}

}  // namespace

QByteArray FAIDRosterLines(const QString& pilotName, const DayRecord& day) {
    QByteArray lines;
    const double date = day.field(dayFieldDate);
    for (int field : {dayFieldDuty1On, dayFieldDuty2On}) {
        const int32_t on = day.field(field);
        const int32_t off = day.field(field + 1);
        if (on <= 0 && off <= 0) continue;
        lines += NameField(pilotName) + ',' + DateText(date) + ' ' + TimeText(on) + ',' +
                 DateText(off < on ? date + 1 : date) + ' ' + TimeText(off) + "\r\n";
    }
    return lines;
}

bool FAIDExport::Export(const QStringList& colPilots) {
    FileRewrite roster(ExportFilePath);
    if (!roster.ok()) return false;
    RecordCounter counter;
    counter.DonePercent = [this](int16_t percent) {
        if (Percentage) Percentage(percent);
    };
    const int32_t days = static_cast<int32_t>(EndingDate - BeginningDate);
    counter.setRecordCount(static_cast<int32_t>(std::clamp<int64_t>(int64_t(days) * colPilots.size(), 0, INT32_MAX)));

    const int32_t first = static_cast<int32_t>(BeginningDate);
    const int32_t last = static_cast<int32_t>(EndingDate);
    PilotsLeftOut.clear();
    const QSet<QString> unusable = UnusablePilots();
    for (const QString& pilot : colPilots) {
        DayRecordSet set;
        // A pilot whose day file cannot be read gives no lines, and is named; so does one
        // whose name the roster's Windows-1252 text cannot hold (it would print as another's).
        if (unusable.contains(pilot) || !IsAnsiText(pilot) || !ReadDays(PilotDirectory + pilot, set)) {
            PilotsLeftOut << pilot;
            continue;
        }
        std::vector<const DayRecord*> inRange;
        for (const DayRecord& day : set.Days())
            if (day.field(dayFieldDate) > first && day.field(dayFieldDate) <= last) inRange.push_back(&day);
        std::stable_sort(inRange.begin(), inRange.end(), [](const DayRecord* a, const DayRecord* b) {
            return a->field(dayFieldDate) < b->field(dayFieldDate);
        });
        QByteArray lines;
        for (const DayRecord* day : inRange) {
            lines += FAIDRosterLines(pilot, *day);
            counter.DoneRecord();
        }
        if (!roster.append(lines)) return false;
    }
    if (!roster.commit()) return false;
    if (Percentage) Percentage(100);
    return true;
}
