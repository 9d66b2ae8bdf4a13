#include "Pilot.h"

#include "AppErrors.h"
#include "DataStore.h"
#include "Encrypt.h"
#include "NewFileRollback.h"
#include "PilotAircraftType.h"
#include "PilotCurrencyCheck.h"
#include "PilotDays.h"
#include "PilotDetails.h"
#include "PilotExperience.h"
#include "PilotFiles.h"
#include "PilotLogbook.h"
#include "PilotSettings.h"
#include "TextHelpers.h"

namespace {

void RequireLoaded(const QString& name) {
    if (!PilotExists(name)) RaiseAppError(AppError::ObjectNotSaved);
}

}  // namespace

PilotDetails Pilot::Details() const { return BuildPilotDetails(name_); }

void Pilot::Integrate() const {
    if (!CurrentStore().AircraftIdMap)
        RaiseAppError(AppError::General,
                      QStringLiteral("Must call the Aircraft.Integrate() function before integrating pilot data"));
    IntegrateLogbookAircraftIds(name_);
}

std::shared_ptr<PilotLogbook> Pilot::Logbook() const {
    RequireLoaded(name_);
    return std::make_shared<PilotLogbook>(name_);
}

PilotDays Pilot::Days() const {
    RequireLoaded(name_);
    return PilotDays(name_);
}

std::shared_ptr<PilotExperience> Pilot::Experience(double dtDate) const {
    auto experience = std::make_shared<PilotExperience>();
    experience->setPilotName(name_);
    experience->SetPeriod(dtDate, 0);
    return experience;
}

std::shared_ptr<PilotExperience> Pilot::ExperienceBetweenDates(double dtStartDate, double dtEndDate) const {
    auto experience = std::make_shared<PilotExperience>();
    experience->setPilotName(name_);
    experience->SetPeriod(dtEndDate, dtStartDate);
    return experience;
}

PilotSettings Pilot::Settings() const {
    RequireLoaded(name_);
    return BuildPilotSettings(name_);
}

std::shared_ptr<PilotCurrencyChecks> Pilot::CurrencyChecks() const {
    RequireLoaded(name_);
    return std::make_shared<PilotCurrencyChecks>(name_);
}

void Pilot::Refresh() const { ReloadPilot(name_); }

std::shared_ptr<PilotAircraftTypeSet> Pilot::AircraftTypes() const { return std::make_shared<PilotAircraftTypeSet>(name_); }

float Pilot::DutyHoursCompleted(double dtStartDate, double dtEndDate) const {
    return SumHoursBetweenDates(name_, -1, dtStartDate, dtEndDate);
}

float Pilot::FlightHoursCompleted(double dtStartDate, double dtEndDate) const {
    return SumHoursBetweenDates(name_, -3, dtStartDate, dtEndDate);
}

int16_t Pilot::DutiesExceededMaxHour(double dtStartDate, double dtEndDate, float sngMaxHours) const {
    return CountDutiesOverHours(name_, dtStartDate, dtEndDate, sngMaxHours);
}

void Pilot::Save() const { SavePilot(*this); }

bool Pilot::Equals(const Pilot* objOtherPilot) const {
    return objOtherPilot && name_.compare(objOtherPilot->name_, Qt::CaseInsensitive) == 0;
}

bool Pilot::IsUsable() const { return PilotEntry(name_).Usable; }

QString Pilot::Problem() const { return PilotEntry(name_).Problem; }

void SetPilotPasswordIn(const QString& folder, const QString& name, const QString& password) {
    PilotConfigRecord record;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(folder, name, record, second);
    record.setEncipheredPassword(EncipherPassword(TrimChar(password, QStringLiteral(" "))));
    SavePilotConfigIn(folder, name, record);
}

QString GetPilotPasswordIn(const QString& folder, const QString& name) {
    PilotConfigRecord record;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(folder, name, record, second);
    return DecipherPassword(record.EncipheredPassword());
}

void SavePilot(const Pilot& pilot) {
    const QString folder = GetDataDirectory();
    const QString name = pilot.Name();
    const bool loaded = PilotExists(name);
    if (loaded) {
        RequireWritablePilot(PilotEntry(name));
        SetPilotPasswordIn(folder, PilotEntry(name).Name, pilot.Password());
        ReloadPilotConfig(name);
        return;
    }
    // A new pilot whose files cannot all be made leaves none of them.
    QStringList files;
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) files << ResolvePilotFilePath(folder, name, kind);
    NewFileRollback made(files);
    SetPilotPasswordIn(folder, name, pilot.Password());
    // Its day file with one blank record for today and an empty remarks file.
    DayRecordSet days;
    const bool opened = OpenPilotDays(folder + name, days);
    ClosePilotDays(days);
    if (!opened)
        throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess),
                       ResolvePilotFilePath(folder, name, pfkDays));
    AddPilotEntry(name);
    const PilotTableEntry& entry = PilotEntry(name);
    if (entry.Usable) {
        made.keep();
        return;
    }
    const QString problem = entry.Problem;
    made.rollBack();
    LoadDataStore();
    RaiseAppError(AppError::General,
                  QStringLiteral("The files of pilot ") + name + QStringLiteral(" could not be created: ") + problem);
}
