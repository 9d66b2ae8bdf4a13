#pragma once
// A pilot's setup, a snapshot of the pilot's cached configuration records. Save
// writes the mapped fields back over the cached records and the ".60C" file.
#include "CrewGroups.h"
#include "SummaryItemSetups.h"

#include <QString>
#include <array>
#include <cstdint>

enum DutyCalculationMethodEnum : int32_t {
    dbDutyCalculationVFR = 1,
    dbDutyCalculationIFR = 2,
    dbDutyCalculationDutiesPlusRestPeriod = 3,
    dbDutyRamskellSplitShift2HoursMinimum = 4,
    dbDutyRamskellSplitShift4HoursMinimum = 5,
};

enum CAOSetupEnum : int32_t {
    dbCAO48Standard = 0,
    dbCAO48DispensationPart4 = 2,
    dbCAO48DispensationPart5 = 1,
    dbCAO48DispensationPart3 = 3,
};

enum PastExperienceHoursTotallingEnum : int32_t {
    dbPastExperienceTotalsBroughtForward = 0,
    dbPastExperienceAircraftTypeTotalsBroughtForward = 1,
};

enum FlightRulesEnum : int32_t {
    dbVisualFlightRules = 0,
    dbInstrumentFlightRules = 1,
};

class PilotSettings {
public:
    PilotSettings() = default;

    int16_t LateNightDutyStartTime() const { return lateNightDutyStartTime_; }
    void setLateNightDutyStartTime(int16_t v) { lateNightDutyStartTime_ = v; }
    int16_t LateNightDutyEndTime() const { return lateNightDutyEndTime_; }
    void setLateNightDutyEndTime(int16_t v) { lateNightDutyEndTime_ = v; }
    bool UsesNonConsecutive() const { return usesNonConsecutive_; }
    void setUsesNonConsecutive(bool v) { usesNonConsecutive_ = v; }
    double NonConsecutiveDate() const { return nonConsecutiveDate_; }
    void setNonConsecutiveDate(double v) { nonConsecutiveDate_ = v; }
    int32_t DutyCalculationMethod() const { return dutyCalculationMethod_; }
    void setDutyCalculationMethod(int32_t v) { dutyCalculationMethod_ = v; }
    int32_t CAOSetup() const { return caoSetup_; }
    void setCAOSetup(int32_t v) { caoSetup_ = v; }
    double LastEntryDate() const { return lastEntryDate_; }
    void setLastEntryDate(double v) { lastEntryDate_ = v; }
    double PastExperienceReferenceDate() const { return pastExperienceReferenceDate_; }
    void setPastExperienceReferenceDate(double v) { pastExperienceReferenceDate_ = v; }
    int32_t PastExperienceHoursTotalling() const { return pastExperienceHoursTotalling_; }
    void setPastExperienceHoursTotalling(int32_t v) { pastExperienceHoursTotalling_ = v; }
    int32_t FlightRules() const { return flightRules_; }
    void setFlightRules(int32_t v) { flightRules_ = v; }
    ::CrewGroup CrewGroup() const { return crewGroup_; }
    // Setting nothing (a null pointer) raises application error 9.
    void setCrewGroup(const ::CrewGroup* group);
    void setCrewGroup(const ::CrewGroup& group) { setCrewGroup(&group); }
    bool CorrowanExemptionX() const { return corrowanExemptionX_; }
    void setCorrowanExemptionX(bool v) { corrowanExemptionX_ = v; }
    // Index 1 or 2; any other raises application error 7.
    QString GPSName(int16_t intIndex) const;
    void setGPSName(int16_t intIndex, const QString& value);
    // 2 when the second GPS unit is named, else 1.
    int16_t GPSUnits() const;
    // Index 1 to 3; any other raises error 9.
    QString InstructorTitle(int16_t intIndex) const;
    void setInstructorTitle(int16_t intIndex, const QString& value);
    // This pilot's own items.
    ::SummaryItemSetups SummaryItemSetups() const { return ::SummaryItemSetups(pilotName_); }
    // The day number of dtDate in its cycle of intDaysBack days; application error 8
    // when the pilot does not use non-consecutive cycles.
    int16_t NonConsecutiveDay(double dtDate, int16_t intDaysBack) const;
    // Reads the pilot's ".60C" again into the store (this object keeps its values).
    void Refresh() const;
    void Save() const;
    bool DisplayReportCertification() const { return displayReportCertification_; }
    void setDisplayReportCertification(bool v) { displayReportCertification_ = v; }

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }

private:
    QString pilotName_;
    int16_t lateNightDutyStartTime_ = 0;
    int16_t lateNightDutyEndTime_ = 0;
    bool usesNonConsecutive_ = false;
    double nonConsecutiveDate_ = 0;
    int32_t dutyCalculationMethod_ = dbDutyCalculationVFR;
    int32_t caoSetup_ = 0;
    double lastEntryDate_ = 0;
    double pastExperienceReferenceDate_ = 0;
    int32_t pastExperienceHoursTotalling_ = 0;
    int32_t flightRules_ = 0;
    ::CrewGroup crewGroup_;
    bool corrowanExemptionX_ = false;
    std::array<QString, 2> gpsNames_;
    std::array<QString, 3> instructorTitles_;
    bool displayReportCertification_ = false;
};

// The body of Pilot.Settings: a new object from the pilot's cached records.
PilotSettings BuildPilotSettings(const QString& name);
// Reads the pilot's ".60C" record 1 again into its entry (record 2 stays).
void ReloadPilotConfig(const QString& name);
void StorePilotSettings(const PilotSettings& settings);

// The stored 3-character method: "VFR", "IFR", "RST" or other values' digits.
QString DutyCalculationMethodText(int32_t method);
int16_t DutyCalculationMethodFromText(const QString& text);
