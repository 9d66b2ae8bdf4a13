/*
 * Builds the headers of the hours columns and converts a set of flight hours to and from a flat
 * array in the same order. Both conversions walk one shared list of engine members, so a value
 * written to a position is read back from that position.
 */
#include "ExperienceColumns.h"

#include "Constants.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "PilotSettings.h"

namespace {

// The engine members in column order.
template <typename Hours>
auto EngineMembers(Hours& h) {
    // Returns pointers into the caller's object, so the same list serves reading and writing. The
    // pointers are valid only as long as that object, and changing their order moves the columns.
    return std::array{&h.SingleEngineICUS(), &h.SingleEngineDual(), &h.SingleEngineCommand(), &h.SingleEngineCoPilot(),
                      &h.MultiEngineICUS(),  &h.MultiEngineDual(),  &h.MultiEngineCommand(),  &h.MultiEngineCoPilot()};
}

}  // namespace

void AddHoursColumnHeaders(Headers headers, const PilotSettings& settings) {
    Header instructors = headers.Add(0, QString(), QStringLiteral("Specialist/Instructor"), 100, lxAlignCenter);
    for (int16_t i = 1; i <= ::Constants().MaxInstructor(); ++i)
        instructors.Children().Add(0, QString(), settings.InstructorTitle(i), 50, lxAlignCenter);
    AddEngineHoursHeaders(headers);
    Header instrument = headers.Add(0, QString(), QStringLiteral("Instrument"), 100, lxAlignCenter);
    instrument.Children().Add(0, QString(), QStringLiteral("Flight"), 50, lxAlignCenter);
    instrument.Children().Add(0, QString(), QStringLiteral("Ground"), 50, lxAlignCenter);
}

HoursInColumns HoursInColumnOrder(const PilotFlightHours& hours) {
    HoursInColumns values{};
    // Three instructors, eight day and night pairs and two instrument values fill all 21 places.
    // Multi-engine ICUS is the fifth pair, so its Day is at 3 + 4 * 2 = 11 and its Night at 12.
    size_t n = 0;
    for (int16_t k = 1; k <= 3; ++k) values[n++] = hours.Instructor(k);
    for (const HoursDayNight* pair : EngineMembers(hours)) {
        values[n++] = pair->Day;
        values[n++] = pair->Night;
    }
    values[n++] = hours.InstrumentFlight;
    values[n] = hours.InstrumentGround;
    return values;
}

PilotFlightHours HoursFromColumnOrder(const HoursInColumns& values) {
    PilotFlightHours hours;
    // Must take the values in the order HoursInColumnOrder stores them.
    size_t n = 0;
    for (int16_t k = 1; k <= 3; ++k) hours.setInstructor(k, values[n++]);
    for (HoursDayNight* pair : EngineMembers(hours)) {
        pair->Day = values[n++];
        pair->Night = values[n++];
    }
    hours.InstrumentFlight = values[n++];
    hours.InstrumentGround = values[n];
    return hours;
}
