#pragma once
// One 168-byte record of a pilot's day file (".60D"): 27 signed 32-bit fields,
// a 10-byte text, 4 signed 32-bit extension words and a 34-byte text, packed
// little-endian at fixed offsets. The two texts are kept as raw bytes so a
// record read and written back is byte for byte the same.
#include <QByteArray>
#include <array>
#include <cstdint>

constexpr int kDayRecordSize = 168;
constexpr int kDayFieldCount = 27;
constexpr int kDayExtensionCount = 4;

// Offsets within the record, in the order they lie.
namespace DayRecordLayout {
constexpr int Fields = 0;  // 27 x 4 bytes; Fields(k) at (k - 1) x 4
constexpr int ReservedText10 = 108;
constexpr int ReservedText10Length = 10;
constexpr int Extension = 118;  // 4 x 4 bytes; Extension(k) at 118 + (k - 1) x 4
constexpr int ReservedText34 = 134;
constexpr int ReservedText34Length = 34;

// Each part ends where the next begins.
static_assert(Fields + 4 * kDayFieldCount == ReservedText10);
static_assert(ReservedText10 + ReservedText10Length == Extension);
static_assert(Extension + 4 * kDayExtensionCount == ReservedText34);
static_assert(ReservedText34 + ReservedText34Length == kDayRecordSize);
}  // namespace DayRecordLayout

// Numbers of Fields(k).
enum DayRecordField : int16_t {
    dayFieldDate = 1,
    dayFieldFlightTime = 2,
    dayFieldDuty1On = 3,
    dayFieldDuty1Off = 4,
    dayFieldDuty2On = 5,
    dayFieldDuty2Off = 6,
    dayFieldDutyTime = 7,
    dayFieldApproachILS = 8,
    dayFieldApproachNDB = 9,
    dayFieldApproachVOR = 10,
    dayFieldApproachDGA = 11,
    dayFieldGPSApproach1 = 12,
    dayFieldGPSApproach2 = 13,
    dayFieldInstrumentFlightTime = 14,
    dayFieldNightFlightTime = 15,
    dayFieldNightTakeOffs = 16,
    dayFieldNightLandings = 17,
    dayFieldAircraft1Time = 18,
    dayFieldAircraft2Time = 19,
    dayFieldAircraft3Time = 20,
    dayFieldOtherAircraftTime = 21,
    dayFieldInstrumentFlightCheck = 22,
};

// Numbers of Extension(k).
enum DayRecordExtension : int16_t {
    dayExtInstrumentGround = 1,
    dayExtVkFieldExtension = 2,
    dayExtSectors = 3,
    dayExtVkFieldExtension2 = 4,
};

class DayRecord {
public:
    // A record of zero bytes (texts NUL-filled).
    DayRecord() = default;
    // A blank record carrying only a date (rounded to a whole day, halves to even).
    static DayRecord blank(double date);

    // The record at offset of bytes; bytes missing past the end read as zeros.
    static DayRecord fromBytes(const QByteArray& bytes, qsizetype offset = 0);
    QByteArray toBytes() const;

    // 1-based like the file layout; an index outside the table raises error 9.
    int32_t field(int k) const;
    void setField(int k, int32_t value);
    int32_t extension(int k) const;
    void setExtension(int k, int32_t value);

    // The whole-day date serial of dayFieldDate.
    int32_t date() const { return fields_[0]; }
    // Stores a date value rounded to a whole day (halves to even); error 6 outside 32 bits.
    void setDate(double date);

    const std::array<char, DayRecordLayout::ReservedText10Length>& reservedText10() const { return reservedText10_; }
    const std::array<char, DayRecordLayout::ReservedText34Length>& reservedText34() const { return reservedText34_; }

    bool operator==(const DayRecord&) const = default;

private:
    std::array<int32_t, kDayFieldCount> fields_{};
    std::array<char, DayRecordLayout::ReservedText10Length> reservedText10_{};
    std::array<int32_t, kDayExtensionCount> extension_{};
    std::array<char, DayRecordLayout::ReservedText34Length> reservedText34_{};
};

// A day's two duty periods: times[p - 1][0] is the sign-on and times[p - 1][1]
// the sign-off of period p, as hhmm values.
using DutyTimes = std::array<std::array<int16_t, 2>, 2>;

// The dayFieldDuty*On number of a period (1 gives 3, 2 gives 5); the sign-off is
// the next field. Any other period raises error 1 "Invalid index for duty field".
int16_t DutyFieldIndex(int16_t period);

// Both periods of a record; a time outside 16 bits raises error 6.
DutyTimes GetDutyTimesArray(const DayRecord& record);

// Rounds a date value to the whole day the day file stores (halves to even);
// false for a value that is not a finite 32-bit whole day.
bool WholeDayOf(double date, int32_t& day);
