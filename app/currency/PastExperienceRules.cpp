/*
 * Checks typed hours and aircraft type names, and adds up the hours columns, without touching a
 * window.
 */
#include "PastExperienceRules.h"

#include "HoursText.h"
#include "OrvError.h"

#include <cmath>
#include <limits>

std::optional<float> TypedHours(const QString& text) {
    double value = 0;
    try {
        value = HoursValue(text);
    } catch (const OrvError&) {
        return std::nullopt;  // beyond even a double
    }
    // Tested as a double before the cast, since converting a value beyond the float range is
    // undefined.
    if (!std::isfinite(value) || value < 0 || value > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<AircraftTypeNameFault> CheckAircraftTypeNames(const QStringList& firstCells) {
    QStringList keys;
    for (const QString& text : firstCells) keys << text.trimmed().toCaseFolded();
    // The last row is not checked itself, but the inner loop still compares against it. Writing i
    // + 1 also lets an empty list pass without an index.
    for (int i = 0; i + 1 < keys.size(); ++i) {
        if (keys[i].isEmpty())
            return AircraftTypeNameFault{i, QStringLiteral("The aircraft type is invalid, please try again.")};
        for (int j = 0; j < keys.size(); ++j)
            if (j != i && keys[j] == keys[i])
                return AircraftTypeNameFault{i, QStringLiteral("Duplicate aircraft type entered, please try again.")};
    }
    return std::nullopt;
}

HoursInColumns SumHoursColumns(const std::vector<HoursInColumns>& rows) {
    HoursInColumns sums{};
    for (const HoursInColumns& row : rows)
        for (size_t c = 0; c < sums.size(); ++c) sums[c] = sums[c] + row[c];
    return sums;
}
