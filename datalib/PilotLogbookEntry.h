#pragma once
// One logbook entry of a pilot: a detached copy of a ".60L" record (or a new,
// unsaved entry), identified by its date and its index among the entries of that
// date. Nothing stored changes until Save.
#include "Aircraft.h"
#include "HoursDayNight.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class PilotLogbookEntry {
public:
    PilotLogbookEntry() = default;

    float InstrumentFlight() const { return instrumentFlight_; }
    void setInstrumentFlight(float value) { instrumentFlight_ = value; }
    float InstrumentGround() const { return instrumentGround_; }
    void setInstrumentGround(float value) { instrumentGround_ = value; }
    QString PilotInCommand() const { return pilotInCommand_; }
    void setPilotInCommand(const QString& value) { pilotInCommand_ = value; }  // cut to 30 when saved
    QString OtherPilotOrCrew() const { return otherPilotOrCrew_; }
    void setOtherPilotOrCrew(const QString& value) { otherPilotOrCrew_ = value; }  // cut to 40 when saved
    QString Details() const { return details_; }
    void setDetails(const QString& value) { details_ = value; }  // cut to 100 when saved
    // An entry belongs to a calendar day: a time part is dropped.
    void setTheDate(double value);
    double TheDate() const { return theDate_; }
    int16_t Index() const { return index_; }
    // Keeps the aircraft's id: nothing raises application error 9, an aircraft
    // never saved (id 0) application error 6; either way the old id stays.
    void setAircraft(const ::Aircraft* aircraft);
    void setAircraft(const ::Aircraft& aircraft) { setAircraft(&aircraft); }
    // The aircraft of the kept id from the table; error 9 when it is not there.
    ::Aircraft Aircraft() const;
    // The entry's own hours: a change through them changes the entry.
    HoursDayNight& ICUS() { return icus_; }
    HoursDayNight& Dual() { return dual_; }
    HoursDayNight& Command() { return command_; }
    HoursDayNight& CoPilot() { return coPilot_; }
    const HoursDayNight& ICUS() const { return icus_; }
    const HoursDayNight& Dual() const { return dual_; }
    const HoursDayNight& Command() const { return command_; }
    const HoursDayNight& CoPilot() const { return coPilot_; }
    // Kinds 1..3; any other raises application error 7 "Invalid index: <n>".
    float Instructor(int16_t intIndex) const;
    void setInstructor(int16_t intIndex, float value);
    // Writes the entry and brings its date's flight, night, instrument flight and
    // instrument ground figures in line. A new entry takes the next index of its
    // date at this moment; an entry whose date was changed moves to the new date.
    void Save();

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }
    void setIndex(int16_t value) { index_ = value; }
    int16_t AircraftID() const { return aircraftID_; }
    void setAircraftID(int16_t value) { aircraftID_ = value; }
    // The date and index of the stored record this entry stands for, and that
    // record's bytes as this program read or wrote it (empty when not known): after
    // another program's save they find the record again, or tell it was changed.
    // None while unsaved.
    struct StoredKey {
        double date;
        int16_t index;
        QByteArray bytes;
    };
    const std::optional<StoredKey>& storedKey() const { return storedKey_; }
    void setStoredKey(std::optional<StoredKey> key) { storedKey_ = std::move(key); }

private:
    QString pilotName_;
    double theDate_ = 0;
    int16_t index_ = 0;
    int16_t aircraftID_ = 0;
    QString pilotInCommand_;
    QString otherPilotOrCrew_;
    QString details_;
    float instrumentFlight_ = 0;
    float instrumentGround_ = 0;
    std::array<float, 3> instructor_{};
    HoursDayNight icus_, dual_, command_, coPilot_;
    std::optional<StoredKey> storedKey_;
};
