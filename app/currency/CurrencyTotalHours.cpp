/*
 * Formats the flown hours summed elsewhere as texts for three aircraft, other flying and the grand
 * total, with a caption for each aircraft.
 */
#include "CurrencyTotalHours.h"

#include "PilotAircraftHours.h"
#include "PilotConfig.h"
#include "TextHelpers.h"
#include "VbFormat.h"

CurrencyTotalHours TotalHoursOfPilot(const DayRecordSet& days, const PilotConfigRecord& config) {
    // Every day after each starting date, to the last.
    const FlownHours flown = SumFlownHours(days, config, 0);
    CurrencyTotalHours figures;
    for (int i = 1; i <= 3; ++i) {
        figures.Hours[static_cast<size_t>(i - 1)] =
            CStrNumber(flown.Aircraft[static_cast<size_t>(i - 1)]) + QStringLiteral("    ");
        // Blanks are removed at both ends, so a name of blanks alone gets the numbered default.
        const QString type = TrimTrailingBlanks(config.AircraftTypeName(i)).trimmed();
        figures.AircraftCaptions[static_cast<size_t>(i - 1)] =
            type.isEmpty() ? QStringLiteral("Aircraft %1:").arg(i) : type;
    }
    figures.Hours[3] = CStrNumber(flown.Other);
    figures.Hours[4] = CStrNumber(flown.Total);
    return figures;
}
