#pragma once
// A pair of day and night hours (32-bit floats, as they cross the interfaces).

class HoursDayNight {
public:
    float Day = 0.0f;
    float Night = 0.0f;

    float TotalDayNight() const { return Night + Day; }
    HoursDayNight Duplicate() const { return *this; }
    void Add(const HoursDayNight& objAdd) {
        Day = objAdd.Day + Day;
        Night = objAdd.Night + Night;
    }
};
