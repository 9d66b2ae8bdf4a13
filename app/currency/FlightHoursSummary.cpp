/*
 * Reads a pilot's hours as at a date and lays them out as a block of text, one figure to a line
 * with one decimal. Blank lines set the groups apart, while the three aircraft lines follow each
 * other directly.
 */
#include "FlightHoursSummary.h"

#include "PilotAircraftHours.h"
#include "PilotFiles.h"
#include "VbFormat.h"

QString FlightHoursSummaryText(const QString& strPilotName, double dtDate) {
    const PilotAircraftHours hours = ReadPilotAircraftHours(DataFolder(), strPilotName, dtDate);
    const QString pair = QStringLiteral("\r\n\r\n");
    auto figure = [](double value) { return FormatNumber(value, QStringLiteral("0.0")); };
    QString text =
        QStringLiteral("FLIGHT HOURS as at '") + FormatDate(dtDate, QStringLiteral("medium date")) + u'\'' + pair;
    text += QStringLiteral("Total FLIGHT Hours: ") + figure(hours.Total) + pair;
    for (size_t b = 0; b < 3; ++b)
        text += u'\'' + hours.Names[b] + QStringLiteral("' Total Hours: ") +
                FormatNumber(hours.Aircraft[b], QStringLiteral("0.0")) + QStringLiteral("\r\n");
    text += QStringLiteral("Aircraft 'Other' Total Hours: ") + FormatNumber(hours.Other, QStringLiteral("0.0")) + pair;
    text += QStringLiteral("Total ENTERED Instrument Flight/Simulator Hours: ") + figure(hours.Instrument) + pair;
    return text;
}
