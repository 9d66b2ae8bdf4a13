#include "FAIDExport.h"

#include "AnsiText.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "DayRecordSet.h"
#include "FileRewrite.h"
#include "RecordCounter.h"
#include "VbFormat.h"

#include <algorithm>

namespace {

QByteArray DateText(double serial) { return StringToAnsi(FormatDate(serial, QStringLiteral("d mmm yyyy"))); }

QByteArray TimeText(int32_t hhmm) { return StringToAnsi(FormatNumber(hhmm, QStringLiteral("0000"))); }

}  // namespace

QByteArray FAIDRosterLines(const QString& pilotName, const DayRecord& day) {
    QByteArray lines;
    const double date = day.field(dayFieldDate);
    for (int field : {dayFieldDuty1On, dayFieldDuty2On}) {
        const int32_t on = day.field(field);
        const int32_t off = day.field(field + 1);
        if (on <= 0 && off <= 0) continue;
        lines += StringToAnsi(pilotName) + ',' + DateText(date) + ' ' + TimeText(on) + ',' +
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
    for (const QString& pilot : colPilots) {
        DayRecordSet set;
        // A pilot whose day file cannot be read gives no lines.
        if (!ReadPilotDaysReadOnly(PilotDirectory + pilot, set)) continue;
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
