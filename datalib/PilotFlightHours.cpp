/*
 * Merges one set of hours into another value by value and derives combined figures from the stored
 * ones. The day/night pairs, the instrument values and the instructor kinds are the only state;
 * each total is worked out at the call, so it reflects whatever was added before.
 */
#include "PilotFlightHours.h"

#include "AppErrors.h"

// A value added to the class must also be summed here, or it is lost whenever sets are merged.
void PilotFlightHours::Add(const PilotFlightHours& other) {
    singleEngineICUS_.Add(other.singleEngineICUS_);
    singleEngineDual_.Add(other.singleEngineDual_);
    singleEngineCommand_.Add(other.singleEngineCommand_);
    singleEngineCoPilot_.Add(other.singleEngineCoPilot_);
    multiEngineICUS_.Add(other.multiEngineICUS_);
    multiEngineDual_.Add(other.multiEngineDual_);
    multiEngineCommand_.Add(other.multiEngineCommand_);
    multiEngineCoPilot_.Add(other.multiEngineCoPilot_);
    InstrumentFlight = InstrumentFlight + other.InstrumentFlight;
    InstrumentGround = InstrumentGround + other.InstrumentGround;
    for (size_t k = 0; k < instructor_.size(); ++k) instructor_[k] = instructor_[k] + other.instructor_[k];
}

namespace {
// Works on a copy, so the stored pairs stay unchanged.
HoursDayNight Sum(const HoursDayNight& a, const HoursDayNight& b) {
    HoursDayNight total = a;
    total.Add(b);
    return total;
}
}  // namespace

HoursDayNight PilotFlightHours::TotalICUS() const { return Sum(singleEngineICUS_, multiEngineICUS_); }
HoursDayNight PilotFlightHours::TotalDual() const { return Sum(singleEngineDual_, multiEngineDual_); }
HoursDayNight PilotFlightHours::TotalCommand() const { return Sum(singleEngineCommand_, multiEngineCommand_); }

float PilotFlightHours::Instructor(int16_t intIndex) const {
    // Kinds count from 1 and the array from 0: kind 3 reads instructor_[2].
    if (intIndex < 1 || intIndex > 3) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    return instructor_[intIndex - 1];
}

void PilotFlightHours::setInstructor(int16_t intIndex, float value) {
    if (intIndex < 1 || intIndex > 3) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    instructor_[intIndex - 1] = value;
}

float PilotFlightHours::TotalFlightHours() const {
    // Accumulating in double keeps the rounding of sixteen float additions from piling up.
    double total = 0.0;
    for (const HoursDayNight* h : {&singleEngineICUS_, &singleEngineDual_, &singleEngineCommand_, &singleEngineCoPilot_,
                                   &multiEngineICUS_, &multiEngineDual_, &multiEngineCommand_, &multiEngineCoPilot_}) {
        total += h->Day;
        total += h->Night;
    }
    return static_cast<float>(total);
}

float PilotFlightHours::TotalHours() const {
    // Two float additions in this order; regrouping them can change the last digit. Instructor
    // hours are not part of the sum.
    const float flightAndInstrument = InstrumentFlight + TotalFlightHours();
    return flightAndInstrument + InstrumentGround;
}
