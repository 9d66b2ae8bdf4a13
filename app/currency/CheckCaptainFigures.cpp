/*
 * Reads a check captain's typed counts and flight time as numbers and refuses those out of range.
 * Both kinds of text pass through one guard that turns a failed read into infinity, so such a text
 * exceeds the upper limit instead of throwing to the caller.
 */
#include "CheckCaptainFigures.h"

#include "HoursText.h"
#include "OrvError.h"
#include "VbFormat.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {
constexpr double kMostCount = 999;
constexpr double kMostHours = 24;

// A text so long or odd that it holds no number a double can take counts as none.
double LeadingNumber(const std::function<double()>& read) {
    try {
        return read();
    } catch (const OrvError&) {
        return std::numeric_limits<double>::infinity();
    }
}
}  // namespace

double CheckCaptainCount(const QString& text) {
    // Rounding comes before the range checks, so -0.4 becomes zero and is not refused as negative.
    return std::nearbyint(LeadingNumber([&] { return Val(text); }));
}

int16_t CheckCaptainCountProperty(const QString& text) {
    const double count = CheckCaptainCount(text);
    // Both limits are tested before the cast, since converting an out-of-range double to int16_t
    // is undefined. Infinity comes out as 32767.
    if (count > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (count < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(count);
}

std::optional<QString> CheckCaptainRefusal(CheckCaptainBox box, const QString& text) {
    if (box == checkFlightTime) {
        const double hours = LeadingNumber([&] { return HoursValue(text); });
        // Hours are not rounded first: 24 passes and 24.1 is refused.
        if (hours < 0 || hours > kMostHours)
            return QStringLiteral("The FlightTime can not be negative or exceed 24 Hours.");
        return std::nullopt;
    }
    const QString name = box == checkTakeOffs ? QStringLiteral("TakeOffs") : QStringLiteral("Landings");
    const double count = CheckCaptainCount(text);
    if (count < 0) return QStringLiteral("The ") + name + QStringLiteral(" can not be negative.");
    // Beyond the box's three digits (only an exponent reaches there), never an overflow.
    if (count > kMostCount) return QStringLiteral("The ") + name + QStringLiteral(" can not exceed 999.");
    return std::nullopt;
}
