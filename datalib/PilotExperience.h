#pragma once
// A pilot's flying experience summed by aircraft type: up to a date (brought-
// forward hours included, overall or per type as the pilot totals them, logbook
// hours from the day after the reference date) or between two dates (logbook
// hours only). Nothing is kept: every get computes the totals anew, in one pass
// over the logbook in file order with the same 32-bit additions as summing each
// type on its own.
#include "AircraftTable.h"
#include "PilotFlightHours.h"

#include <QString>
#include <QStringList>
#include <vector>

// One aircraft type of the pilot as the summary of experience lists it.
struct AircraftTypeExperience {
    QString TheType;
    QString Remarks;
    double LastFlown = 0;  // 0 when never flown
    PilotFlightHours Experience;
};

// Every figure of the summary of experience, from one pass over the logbook.
struct ExperienceSummary {
    // In record order, each as its own Experience (or ExperienceBetweenDates),
    // LastFlown and Remarks give it.
    std::vector<AircraftTypeExperience> Types;
    PilotFlightHours GrandTotals;
    float TotalAeronauticalExperience = 0.0f;
    float GrandTotalFlyingHours = 0.0f;
};

class PilotExperience {
public:
    PilotExperience() = default;

    PilotFlightHours GrandTotals() const;
    // Every flight hour, co-pilot hours counted at one half.
    float TotalAeronauticalExperience() const;
    float GrandTotalFlyingHours() const;
    // The pilot's every type with its experience and last-flown date, and the three
    // totals above, float for float as those members give them, in one pass.
    ExperienceSummary Summary() const;

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }
    // A start date of 0 asks for everything up to the end date.
    void SetPeriod(double endDate, double startDate) {
        endDate_ = endDate;
        startDate_ = startDate;
    }

private:
    QString pilotName_;
    double endDate_ = 0;
    double startDate_ = 0;
};

// ---- Procedures (library-internal). A pilot not loaded raises error 9.

// The 1-based position of the first group whose type equals the text ignoring
// letter case (the text is not trimmed); 0 when none.
int16_t FindAircraftTypeGroup(const std::vector<AircraftTypeGroup>& groups, const QString& type);
// With date2 = -1: the hours on the type up to date1; otherwise the logbook hours
// on it from date1 to date2. A type takes the aircraft of every group whose type
// equals it ignoring letter case.
PilotFlightHours CalculateAircraftTypeExperience(const QString& pilotName, const QString& type, double date1,
                                                 double date2);
// The brought-forward hours of the kind the pilot totals plus every type's hours.
PilotFlightHours CalculateExperienceTotals(const QString& pilotName, double endDate, double startDate);
double CalculateTotalAeronauticalExperience(const QString& pilotName, double endDate, double startDate);
double CalculateGrandTotalFlyingHours(const QString& pilotName, double endDate, double startDate);
// The latest logbook date on the type's aircraft; 0 when none.
double AircraftTypeLastFlown(const QString& pilotName, const QString& type);
// Logbook or brought-forward flight hours on the type; error 9 when the pilot has
// no record of the type.
bool HasFlownAircraftType(const QString& pilotName, const QString& type);
