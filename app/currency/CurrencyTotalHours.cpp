#include "CurrencyTotalHours.h"

#include "DayRecordSet.h"
#include "DayWindows.h"
#include "PilotConfig.h"
#include "TextHelpers.h"
#include "VbFormat.h"

namespace {
constexpr int16_t kFlightTimeField = 2;
constexpr int16_t kFirstAircraftField = 18;
constexpr int16_t kOtherFlyingField = 21;

// Tenths of an hour summed over the days after the date (no end date).
double HoursAfter(const DayRecordSet& days, int16_t field, double date) {
    return SumFieldBetweenDates(days, field, date, 0, false, 0) / 10.0;
}
}  // namespace

CurrencyTotalHours TotalHoursOfPilot(const DayRecordSet& days, const PilotConfigRecord& config) {
    CurrencyTotalHours figures;
    for (int i = 1; i <= 3; ++i) {
        const double hours =
            config.StartingHours(i) + HoursAfter(days, static_cast<int16_t>(kFirstAircraftField + i - 1), config.StartingHoursDate(i));
        figures.Hours[static_cast<size_t>(i - 1)] = CStrNumber(hours) + QStringLiteral("    ");
        const QString type = TrimTrailingBlanks(config.AircraftTypeName(i)).trimmed();
        figures.AircraftCaptions[static_cast<size_t>(i - 1)] =
            type.isEmpty() ? QStringLiteral("Aircraft %1:").arg(i) : type;
    }
    figures.Hours[3] = CStrNumber(HoursAfter(days, kOtherFlyingField, 0));
    figures.Hours[4] = CStrNumber(config.StartingTotalFlightHours() +
                                  HoursAfter(days, kFlightTimeField, config.StartingTotalDate()));
    return figures;
}
