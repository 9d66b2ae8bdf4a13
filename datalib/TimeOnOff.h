#pragma once
// One duty period of a day: sign-on and sign-off as hhmm values (0 = not set); a
// sign-off earlier than the sign-on ends after midnight.
#include <cstdint>

class TimeOnOff {
public:
    int16_t TimeOn = 0;
    int16_t TimeOff = 0;

    bool IsSet() const { return TimeOn != 0 || TimeOff != 0; }
};
