#pragma once
// A full set of hour totals: day and night hours in four roles for single- and
// multi-engine aircraft, instrument flight and ground hours and three kinds of
// instructor hours. Sums are 32-bit float sums, one addition at a time.
#include "HoursDayNight.h"

#include <array>
#include <cstdint>

class PilotFlightHours {
public:
    float InstrumentFlight = 0.0f;
    float InstrumentGround = 0.0f;

    // Adds every value of the other set into this one.
    void Add(const PilotFlightHours& objFlightHours);
    HoursDayNight TotalICUS() const;
    HoursDayNight TotalDual() const;
    HoursDayNight TotalCommand() const;
    // Kinds 1 .. 3; another index raises application error 7 "Invalid index: <n>".
    float Instructor(int16_t intIndex) const;
    void setInstructor(int16_t intIndex, float value);
    // Adds hours of kinds 1 .. 3, one float addition each; inline, as it runs once
    // for every logbook entry a total takes in.
    void AddInstructor(float kind1, float kind2, float kind3) {
        instructor_[0] = instructor_[0] + kind1;
        instructor_[1] = instructor_[1] + kind2;
        instructor_[2] = instructor_[2] + kind3;
    }

    HoursDayNight& SingleEngineICUS() { return singleEngineICUS_; }
    HoursDayNight& SingleEngineDual() { return singleEngineDual_; }
    HoursDayNight& SingleEngineCommand() { return singleEngineCommand_; }
    HoursDayNight& SingleEngineCoPilot() { return singleEngineCoPilot_; }
    HoursDayNight& MultiEngineICUS() { return multiEngineICUS_; }
    HoursDayNight& MultiEngineDual() { return multiEngineDual_; }
    HoursDayNight& MultiEngineCommand() { return multiEngineCommand_; }
    HoursDayNight& MultiEngineCoPilot() { return multiEngineCoPilot_; }
    const HoursDayNight& SingleEngineICUS() const { return singleEngineICUS_; }
    const HoursDayNight& SingleEngineDual() const { return singleEngineDual_; }
    const HoursDayNight& SingleEngineCommand() const { return singleEngineCommand_; }
    const HoursDayNight& SingleEngineCoPilot() const { return singleEngineCoPilot_; }
    const HoursDayNight& MultiEngineICUS() const { return multiEngineICUS_; }
    const HoursDayNight& MultiEngineDual() const { return multiEngineDual_; }
    const HoursDayNight& MultiEngineCommand() const { return multiEngineCommand_; }
    const HoursDayNight& MultiEngineCoPilot() const { return multiEngineCoPilot_; }

    // The sixteen day and night values summed in double precision, rounded once.
    float TotalFlightHours() const;
    // InstrumentFlight + TotalFlightHours + InstrumentGround.
    float TotalHours() const;

private:
    std::array<float, 3> instructor_{};
    HoursDayNight singleEngineICUS_, singleEngineDual_, singleEngineCommand_, singleEngineCoPilot_;
    HoursDayNight multiEngineICUS_, multiEngineDual_, multiEngineCommand_, multiEngineCoPilot_;
};
