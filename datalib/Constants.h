#pragma once
// The fixed counts and text widths of the data model, so windows and reports size
// their grids, loops and inputs from the library. Every member is read-only.
#include <cstdint>

class Constants {
public:
    int16_t MaxInstrumentApproaches() const { return 4; }
    int16_t MaxDutyTotals() const { return 2; }
    int16_t MaxFlightTotals() const { return 4; }
    int16_t PilotNameLength() const { return 20; }
    int16_t PilotCommentsLength() const { return 400; }
    int16_t PilotCurrencyDetailsLength() const { return 80; }
    int16_t PilotCurrencyNameLength() const { return 20; }
    int16_t PilotCurrencyExpiryDateLength() const { return 20; }
    int16_t PilotCurrencyCompletedDateLength() const { return 19; }
    int16_t MaxDuties() const { return 2; }
    int16_t MaxInstructor() const { return 3; }
    int16_t MaxGPSUnits() const { return 2; }
    int16_t MaxGPSApproaches() const { return 2; }
    // Items of one summary type (any value, also one outside the enumeration).
    int16_t MaxSummaryItemIndex(int32_t eType) const;
    int16_t PilotInCommandLength() const { return 30; }
    int16_t OtherPilotOrCrewLength() const { return 40; }
    int16_t DetailsLength() const { return 100; }
    int16_t AircraftTypeRemarkLength() const { return 100; }
    int16_t BaseOrLocationLength() const { return 80; }
    int16_t AircraftRegistrationLength() const { return 20; }
    int16_t AircraftTypeLength() const { return 20; }
    int16_t InstructorTitleLength() const { return 50; }
    int16_t MaxInstructorOnReports() const { return 3; }
    int16_t PilotCurrencyCommentsMaxLength() const { return 50; }
};
