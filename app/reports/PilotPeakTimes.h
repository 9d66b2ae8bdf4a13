#pragma once
// The eighteen audit values of every pilot over a date range, worked out from the
// pilots' day files read without writing: earliest sign-on and latest sign-off,
// duty and flight peaks over 1, 14, 28 and 365 days, the longest run of duty
// days, days off, instrument and night time over 90 days, night take-offs and
// landings, and the approach recencies; and the averages of fields 3 to 17.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

class DayRecordSet;

enum PeakTimesField : int16_t {
    ptName = 0,
    ptEarlyOn,
    ptLateOff,
    ptPeakDutyDay,
    ptPeakDuty14,
    ptConsecutiveDays,
    ptDaysOff,
    ptPeakFlightDay,
    ptPeakFlight28,
    ptPeakFlight365,
    ptInstrument90,
    ptNight90,
    ptNightTakeOffs,
    ptNightLandings,
    ptILS,
    ptVOR,
    ptNDB,
    ptGPS,
};
constexpr int kPeakTimesFieldCount = 18;
constexpr int kPeakTimesAverageCount = 15;

// A name or a number.
using PeakTimesValue = std::variant<QString, double>;

class PilotPeakTimes {
public:
    // 1-based record, field 0..17; outside raises error 9.
    PeakTimesValue FieldValue(int intIndex, int eField) const;
    // 0..14, belonging to field k + 3; outside raises error 9.
    double Average(int eAverage) const;
    int RecordCount() const { return static_cast<int>(records_.size()); }

    // One record per readable pilot path (data folder + name), in the order given.
    // A path whose name differs only in letter case from one before it is a twin
    // and is not read; a pilot the store loaded as unusable, or whose day file
    // cannot be read, is left out. All are named in LeftOut and count in no average.
    void Calculate(const QStringList& colPilotPaths, double dtStartDate, double dtEndDate);
    const QStringList& LeftOut() const { return leftOut_; }

    // The values of one pilot from its records (any order), as Calculate works them out.
    static std::vector<PeakTimesValue> PilotValues(const QString& name, const DayRecordSet& days, double dtStartDate,
                                                   double dtEndDate);

private:
    std::vector<std::vector<PeakTimesValue>> records_;
    std::vector<double> averages_ = std::vector<double>(kPeakTimesAverageCount, 0.0);
    QStringList leftOut_;
};
