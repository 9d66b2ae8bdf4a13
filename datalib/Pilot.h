#pragma once
// One pilot by name: a facade over the store's entry of that name. It carries the
// name as the caller spelled it, the store's own spelling of its entry, and a
// password text; every child object it hands out is built anew on each call and
// reaches the entry through the store's spelling.
#include "PilotDays.h"
#include "PilotDetails.h"
#include "PilotSettings.h"

#include <QString>
#include <cstdint>
#include <memory>

class PilotLogbook;
class PilotExperience;
class PilotCurrencyChecks;
class PilotAircraftTypeSet;

class Pilot {
public:
    Pilot() = default;

    QString Password() const { return password_; }
    void setPassword(const QString& value) { password_ = value; }
    PilotDetails Details() const;
    QString Name() const { return name_; }
    // Renumbers the logbook's aircraft through the map the aircraft table's
    // Integrate left; application error 1 before any such Integrate.
    void Integrate() const;
    std::shared_ptr<PilotLogbook> Logbook() const;
    PilotDays Days() const;
    std::shared_ptr<PilotExperience> Experience(double dtDate) const;
    std::shared_ptr<PilotExperience> ExperienceBetweenDates(double dtStartDate, double dtEndDate) const;
    PilotSettings Settings() const;
    std::shared_ptr<PilotCurrencyChecks> CurrencyChecks() const;
    void Refresh() const;
    std::shared_ptr<PilotAircraftTypeSet> AircraftTypes() const;
    float DutyHoursCompleted(double dtStartDate, double dtEndDate) const;
    float FlightHoursCompleted(double dtStartDate, double dtEndDate) const;
    int16_t DutiesExceededMaxHour(double dtStartDate, double dtEndDate, float sngMaxHours) const;
    // Stores the password; a pilot not yet loaded gets its files and joins the store.
    void Save() const;
    // False for nothing; else the names compared ignoring letter case.
    bool Equals(const Pilot* objOtherPilot) const;
    bool Equals(const Pilot& objOtherPilot) const { return Equals(&objOtherPilot); }

    // False when the pilot could not be loaded at the last load; then Problem says
    // why and every read and write is refused with it.
    bool IsUsable() const;
    QString Problem() const;

    // Library only.
    void setName(const QString& value) { name_ = value; }
    void setEntryName(const QString& value) { entryName_ = value; }
    // The name of the store's entry this pilot was taken from; the caller's name
    // for a pilot not loaded yet. Spelled exactly, it finds that entry and no other.
    const QString& EntryName() const { return entryName_.isEmpty() ? name_ : entryName_; }

private:
    QString name_;
    QString entryName_;
    QString password_;
};

// Stores the password (record 1 of the ".60C"); a pilot not yet loaded gets a day
// file with one blank day for today and joins the store.
void SavePilot(const Pilot& pilot);
// The password field of a pilot's ".60C" in the folder, written and read directly.
void SetPilotPasswordIn(const QString& folder, const QString& name, const QString& password);
QString GetPilotPasswordIn(const QString& folder, const QString& name);
