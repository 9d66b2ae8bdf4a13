#pragma once
// The figures of one pilot's date: a detached copy of the day record. Save writes
// the whole record back (duty time recomputed with the previous day); Refresh
// rereads the date from the day file into the store.
#include "DayFieldPackers.h"
#include "TimeOnOff.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

enum DefaultInstrumentApproachEnum : int32_t {
    orvInstrumentApproachILS = 1,
    orvInstrumentApproachVOR = 2,
    orvInstrumentApproachNDB = 3,
    orvInstrumentApproachGPSArrival = 4,
};

class PilotHours {
public:
    PilotHours();

    uint8_t NightTakeOffs = 0;
    uint8_t NightLandings = 0;
    bool InstrumentFlightCheck = false;

    double TheDate() const { return theDate_; }
    float DutyDay() const { return dutyDay_; }
    // Index 1 or 2 (application error 2 otherwise); the period itself, shared.
    std::shared_ptr<TimeOnOff> Duty(int16_t intIndex) const;
    // Application error 2 for a bad index, 9 for nothing.
    void setDuty(int16_t intIndex, std::shared_ptr<TimeOnOff> period);
    bool DutyIsSplit() const;
    // Index 1..4 (DefaultInstrumentApproachEnum); application error 2 otherwise.
    bool InstrumentApproach(int32_t intIndexOrEnum) const;
    void setInstrumentApproach(int32_t intIndexOrEnum, bool value);
    // Index 1 or 2; application error 2 otherwise.
    bool GPSApproach(int16_t intIndex) const;
    void setGPSApproach(int16_t intIndex, bool value);
    float InstrumentFlightTime() const { return instrumentFlightTime_; }
    void setInstrumentFlightTime(float v) { instrumentFlightTime_ = v; }
    // Instrument ground plus instrument flight. The let always raises application error 18.
    float InstrumentTime() const { return instrumentGround_ + instrumentFlightTime_; }
    void setInstrumentTime(float value);
    float FlightTime() const { return flightTime_; }
    void setFlightTime(float v) { flightTime_ = v; }
    float NightFlightTime() const { return nightFlightTime_; }
    void setNightFlightTime(float v) { nightFlightTime_ = v; }
    void Refresh() const;
    float NightVisionGogglesHours() const { return fieldExtension_.NightVisionGogglesHours(); }
    void setNightVisionGogglesHours(float v) { fieldExtension_.setNightVisionGogglesHours(v); }
    bool NightVisionGogglesNightWinch() const { return fieldExtension_.NightVisionGogglesNightWinch(); }
    void setNightVisionGogglesNightWinch(bool v) { fieldExtension_.setNightVisionGogglesNightWinch(v); }
    bool NightVisionGogglesCapabilityCheckFlight() const {
        return fieldExtension_.NightVisionGogglesCapabilityCheckFlight();
    }
    void setNightVisionGogglesCapabilityCheckFlight(bool v) {
        fieldExtension_.setNightVisionGogglesCapabilityCheckFlight(v);
    }
    bool LLZ() const { return fieldExtension_.LLZ(); }
    void setLLZ(bool v) { fieldExtension_.setLLZ(v); }
    bool EPIC() const { return fieldExtension_.EPIC(); }
    void setEPIC(bool v) { fieldExtension_.setEPIC(v); }
    bool TNL() const { return fieldExtension_.TNL(); }
    void setTNL(bool v) { fieldExtension_.setTNL(v); }
    bool UNS() const { return fieldExtension_.UNS(); }
    void setUNS(bool v) { fieldExtension_.setUNS(v); }
    bool SPIFR() const { return fieldExtension_.SPIFR(); }
    void setSPIFR(bool v) { fieldExtension_.setSPIFR(v); }
    bool AutoHover() const { return fieldExtension_.AutoHover(); }
    void setAutoHover(bool v) { fieldExtension_.setAutoHover(v); }
    bool NightApproach() const { return fieldExtension_.NightApproach(); }
    void setNightApproach(bool v) { fieldExtension_.setNightApproach(v); }
    bool LandWinch() const { return fieldExtension_.LandWinch(); }
    void setLandWinch(bool v) { fieldExtension_.setLandWinch(v); }
    bool WaterWinch() const { return fieldExtension_.WaterWinch(); }
    void setWaterWinch(bool v) { fieldExtension_.setWaterWinch(v); }
    bool Bambi() const { return fieldExtension_.Bambi(); }
    void setBambi(bool v) { fieldExtension_.setBambi(v); }
    bool IsPreLogbookEntry() const;
    void Save() const;
    int16_t Sectors() const { return sectors_; }
    // A negative count raises application error 14 and keeps the old value.
    void setSectors(int16_t value);
    int16_t NightVisionGogglesTakeoffs() const { return fieldExtension2_.NightVisionGogglesTakeoffs(); }
    void setNightVisionGogglesTakeoffs(int16_t v) { fieldExtension2_.setNightVisionGogglesTakeoffs(v); }
    int16_t NightVisionGogglesLandings() const { return fieldExtension2_.NightVisionGogglesLandings(); }
    void setNightVisionGogglesLandings(int16_t v) { fieldExtension2_.setNightVisionGogglesLandings(v); }
    // 0 to 24 hours inclusive; anything else (NaN included) raises application
    // error 14 "Instrument Ground <value>" and keeps the old value.
    void setInstrumentGround(float value);
    float InstrumentGround() const { return instrumentGround_; }

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& v) { pilotName_ = v; }
    void setTheDate(double v) { theDate_ = v; }
    void setDutyDay(float v) { dutyDay_ = v; }
    int32_t FieldExtensionWord() const { return fieldExtension_.LongValue(); }
    void setFieldExtensionWord(int32_t v) { fieldExtension_.setLongValue(v); }
    int32_t FieldExtension2Word() const { return fieldExtension2_.LongValue(); }
    void setFieldExtension2Word(int32_t v) { fieldExtension2_.setLongValue(v); }

private:
    QString pilotName_;
    double theDate_ = 0;
    float dutyDay_ = 0;
    std::array<std::shared_ptr<TimeOnOff>, 2> duties_;
    std::array<bool, 4> instrumentApproaches_{};
    std::array<bool, 2> gpsApproaches_{};
    VkFieldExtension fieldExtension_;
    VkFieldExtension2 fieldExtension2_;
    float instrumentGround_ = 0;
    float instrumentFlightTime_ = 0;
    float flightTime_ = 0;
    float nightFlightTime_ = 0;
    int16_t sectors_ = 0;
};

// A new PilotHours from the date's cached day record (a blank record carrying the
// date when there is none).
PilotHours LoadPilotHours(const QString& pilotName, double date);
// Writes the date's whole record to the day file and the cache, the duty time
// recomputed from this day's and the previous day's stored duty periods.
void SavePilotHours(const PilotHours& hours);
// Rereads the date's record from the day file into the cache; never writes.
void RefreshDayRecord(const QString& pilotName, double date);
// The date has a record with flight, instrument flight or night hours, and the
// logbook has no entry on it.
bool IsPreLogbookDay(const QString& pilotName, double date);
// Hours as stored: tenths, halves to the even tenth.
int32_t HoursToTenths(float hours);
