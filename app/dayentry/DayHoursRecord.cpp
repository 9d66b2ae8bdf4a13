/*
 * Turns the figures of the Day Hours page into a day record and back, and tells whether two
 * records differ. BuildDayRecord lays the figures over the stored record, hours becoming whole
 * tenths; FiguresFromRecord divides them by ten again. Sectors and remarks do not travel in the
 * record: the build leaves them out and the way back takes them as arguments. DayRecordsEqual goes
 * by the class kFieldClasses gives each field, so a change of a field's meaning has to be made
 * there too.
 */
#include "DayHoursRecord.h"

#include "CheckedInt.h"
#include "DayWindows.h"
#include "PilotHours.h"

#include <array>

namespace {

// How DayRecordsEqual treats each of the 27 fields (index 0 unused).
enum class FieldClass { NotCompared, Flag, Exact };
// Built at compile time: every field starts as Exact and the two lists then take out the
// exceptions, so a field in neither list is compared by value.
constexpr std::array<FieldClass, kDayFieldCount + 1> kFieldClasses = [] {
    std::array<FieldClass, kDayFieldCount + 1> classes{};
    for (auto& c : classes) c = FieldClass::Exact;
    for (int k : {1, 7, 18, 19, 20, 21, 27}) classes[static_cast<size_t>(k)] = FieldClass::NotCompared;
    for (int k : {8, 9, 10, 11, 12, 13, 22}) classes[static_cast<size_t>(k)] = FieldClass::Flag;
    return classes;
}();

// The approach ticks and the fields that hold them.
constexpr std::array<std::pair<ApproachTick, int16_t>, kApproachTickCount> kApproachFields = {
    {{ApproachTick::ILS, dayFieldApproachILS},
     {ApproachTick::VOR, dayFieldApproachVOR},
     {ApproachTick::NDB, dayFieldApproachNDB},
     {ApproachTick::DGA, dayFieldApproachDGA},
     {ApproachTick::GPS1, dayFieldGPSApproach1},
     {ApproachTick::GPS2, dayFieldGPSApproach2}}};

// A reserved text's bytes without trailing blanks and NULs.
template <size_t N>
QByteArray TrimmedText(const std::array<char, N>& text) {
    // The length is tested before the index, so a text of nothing but padding ends as an empty
    // array instead of reading before its start.
    size_t length = N;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0')) --length;
    return QByteArray(text.data(), static_cast<qsizetype>(length));
}

// Ticked is stored as -1, but readers here test only for non-zero.
int32_t FlagOf(bool ticked) { return ticked ? -1 : 0; }

// Hours as the data library stores them: single precision, tenths, halves to the even tenth.
int32_t TenthsOf(double hours) { return HoursToTenths(static_cast<float>(hours)); }

}  // namespace

DayRecord BuildDayRecord(const DayHoursFigures& figures, const DayRecord& stored, double date,
                         const DutyTimes& previousDuties, const PilotConfigRecord& config) {
    // Goggle figures, mission flags and other fields the window does not show keep
    // what is stored, so a store never writes zeros over them.
    DayRecord record = stored;
    record.setDate(date);
    const DutyTimes& duties = figures.Duties;
    // Periods count from 1 and the array from 0; a period's sign-off field directly follows its
    // sign-on field.
    for (int16_t period = 1; period <= 2; ++period) {
        const int16_t field = DutyFieldIndex(period);
        record.setField(field, duties[static_cast<size_t>(period - 1)][0]);
        record.setField(field + 1, duties[static_cast<size_t>(period - 1)][1]);
    }
    // Derived, not typed: it depends on the previous day's duties as well as on this day's.
    record.setField(dayFieldDutyTime, DutyMinutesForDay(duties, previousDuties, config, false, true));
    // With halves going to the even tenth, 1.25 hours is stored as 12 and comes back as 1.2.
    record.setField(dayFieldFlightTime, TenthsOf(figures.FlightHours));
    record.setField(dayFieldApproachILS, FlagOf(figures.approach(ApproachTick::ILS)));
    record.setField(dayFieldApproachNDB, FlagOf(figures.approach(ApproachTick::NDB)));
    record.setField(dayFieldApproachVOR, FlagOf(figures.approach(ApproachTick::VOR)));
    record.setField(dayFieldApproachDGA, FlagOf(figures.approach(ApproachTick::DGA)));
    record.setField(dayFieldGPSApproach1, FlagOf(figures.approach(ApproachTick::GPS1)));
    record.setField(dayFieldGPSApproach2, FlagOf(figures.approach(ApproachTick::GPS2)));
    record.setField(dayFieldInstrumentFlightTime, TenthsOf(figures.InstrumentFlightHours));
    // Kept in the record's extension, outside the numbered fields, so the field loop of
    // DayRecordsEqual does not reach it.
    record.setExtension(dayExtInstrumentGround, TenthsOf(figures.InstrumentGroundHours));
    record.setField(dayFieldNightFlightTime, TenthsOf(figures.NightFlightHours));
    record.setField(dayFieldNightTakeOffs, RealToInt32(figures.NightTakeOffs));
    record.setField(dayFieldNightLandings, RealToInt32(figures.NightLandings));
    record.setField(dayFieldInstrumentFlightCheck, FlagOf(figures.InstrumentFlightCheck));
    return record;
}

DayHoursFigures FiguresFromRecord(const DayRecord& record, int16_t sectors, const QString& remarks) {
    DayHoursFigures figures;
    for (int16_t period = 1; period <= 2; ++period) {
        const int16_t field = DutyFieldIndex(period);
        figures.Duties[static_cast<size_t>(period - 1)][0] = ToInt16(record.field(field));
        figures.Duties[static_cast<size_t>(period - 1)][1] = ToInt16(record.field(field + 1));
    }
    // The divisor must stay a floating-point 10.0: 37 tenths give 3.7, where an integer division
    // would give 3.
    figures.FlightHours = record.field(dayFieldFlightTime) / 10.0;
    figures.InstrumentFlightHours = record.field(dayFieldInstrumentFlightTime) / 10.0;
    figures.InstrumentGroundHours = record.extension(dayExtInstrumentGround) / 10.0;
    figures.NightFlightHours = record.field(dayFieldNightFlightTime) / 10.0;
    figures.NightTakeOffs = record.field(dayFieldNightTakeOffs);
    figures.NightLandings = record.field(dayFieldNightLandings);
    for (const auto& [tick, field] : kApproachFields)
        figures.Approaches[static_cast<size_t>(tick)] = record.field(field) != 0;
    figures.InstrumentFlightCheck = record.field(dayFieldInstrumentFlightCheck) != 0;
    figures.Sectors = sectors;
    figures.Remarks = remarks;
    return figures;
}

bool DayRecordsEqual(const DayRecord& a, const DayRecord& b) {
    bool equal = true;
    // Stops at the first field that differs.
    for (int k = 1; k <= kDayFieldCount && equal; ++k) {
        switch (kFieldClasses[static_cast<size_t>(k)]) {
        case FieldClass::NotCompared: break;
        // Two non-zero values count as the same tick, so -1 equals 1.
        case FieldClass::Flag: equal = (a.field(k) != 0) == (b.field(k) != 0); break;
        case FieldClass::Exact: equal = a.field(k) == b.field(k); break;
        }
    }
    if (equal) equal = a.extension(dayExtInstrumentGround) == b.extension(dayExtInstrumentGround);
    // Padding is ignored: a text filled up with blanks equals the same text filled up with NULs.
    if (TrimmedText(a.reservedText10()) != TrimmedText(b.reservedText10())) return false;
    return equal;
}
