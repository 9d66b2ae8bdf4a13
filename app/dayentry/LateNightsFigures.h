#pragma once
// What the late-nights window shows for a date: the late-night counts, the duty
// hours, one marker per night of the last seven and the three Part V limits.
#include <array>
#include <cstdint>

struct LateNightsFigures {
    // Late-night duties in the 7 and 28 days to the date.
    int16_t LateNights7 = 0;
    int16_t LateNights28 = 0;
    // Duty hours in the 7 days to the date.
    float DutyHours7 = 0;
    // Element 0 six nights before the date, element 6 the date.
    std::array<bool, 7> Nights{};
    // 4 late nights in a row; 4 in the last 7; 2 in the last 7 with over 40 duty hours.
    bool FourInFourDays = false;
    bool FourInSevenDays = false;
    bool TwoInSevenOverDutyLimit = false;

    bool operator==(const LateNightsFigures&) const = default;
};
