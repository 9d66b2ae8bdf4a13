/*
 * Answers for one pilot by passing the name of its store entry to the functions that do the work,
 * so a Pilot holds no records itself. The logbook, days, settings and currency checks are handed
 * out only after RequireLoaded has passed the name; the details, experience and aircraft type
 * objects are built without that check here. Saving takes one of two paths: a loaded pilot gets
 * its password rewritten on disk and its configuration reloaded, while a new one gets its files
 * made under a rollback and then joins the store.
 */
#include "Pilot.h"

#include "AppErrors.h"
#include "DataStore.h"
#include "Encrypt.h"
#include "LeftPilotFiles.h"
#include "NewFileRollback.h"
#include "PilotAircraftType.h"
#include "PilotCurrencyCheck.h"
#include "PilotDays.h"
#include "PilotDetails.h"
#include "PilotExperience.h"
#include "PilotFiles.h"
#include "PilotLogbook.h"
#include "PilotSettings.h"
#include "PilotWriteLock.h"
#include "TextHelpers.h"

namespace {

// A pilot not loaded raises error 6; one loaded unusable raises its load problem.
void RequireLoaded(const QString& name) {
    if (!PilotExists(name)) RaiseAppError(AppError::ObjectNotSaved);
    RequireUsablePilot(FindPilotEntry(name));
}

}  // namespace

PilotDetails Pilot::Details() const { return BuildPilotDetails(EntryName()); }

void Pilot::Integrate() const {
    // The map belongs to the store, not to this pilot, so the aircraft table has to be integrated
    // before a pilot's logbook can be renumbered.
    if (!CurrentStore().AircraftIdMap)
        RaiseAppError(AppError::General,
                      QStringLiteral("Must call the Aircraft.Integrate() function before integrating pilot data"));
    IntegrateLogbookAircraftIds(EntryName());
}

std::shared_ptr<PilotLogbook> Pilot::Logbook() const {
    RequireLoaded(EntryName());
    return std::make_shared<PilotLogbook>(EntryName());
}

PilotDays Pilot::Days() const {
    RequireLoaded(EntryName());
    return PilotDays(EntryName());
}

std::shared_ptr<PilotExperience> Pilot::Experience(double dtDate) const {
    auto experience = std::make_shared<PilotExperience>();
    experience->setPilotName(EntryName());
    experience->SetPeriod(dtDate, 0);
    return experience;
}

std::shared_ptr<PilotExperience> Pilot::ExperienceBetweenDates(double dtStartDate, double dtEndDate) const {
    auto experience = std::make_shared<PilotExperience>();
    experience->setPilotName(EntryName());
    // SetPeriod takes the end of the period first, so the two dates change places here; Experience
    // passes 0 as the start.
    experience->SetPeriod(dtEndDate, dtStartDate);
    return experience;
}

PilotSettings Pilot::Settings() const {
    RequireLoaded(EntryName());
    return BuildPilotSettings(EntryName());
}

std::shared_ptr<PilotCurrencyChecks> Pilot::CurrencyChecks() const {
    RequireLoaded(EntryName());
    return std::make_shared<PilotCurrencyChecks>(EntryName());
}

void Pilot::Refresh() const { ReloadPilot(EntryName()); }

std::shared_ptr<PilotAircraftTypeSet> Pilot::AircraftTypes() const {
    return std::make_shared<PilotAircraftTypeSet>(EntryName());
}

float Pilot::DutyHoursCompleted(double dtStartDate, double dtEndDate) const {
    return SumHoursBetweenDates(EntryName(), -1, dtStartDate, dtEndDate);
}

float Pilot::FlightHoursCompleted(double dtStartDate, double dtEndDate) const {
    return SumHoursBetweenDates(EntryName(), -3, dtStartDate, dtEndDate);
}

int16_t Pilot::DutiesExceededMaxHour(double dtStartDate, double dtEndDate, float sngMaxHours) const {
    return CountDutiesOverHours(EntryName(), dtStartDate, dtEndDate, sngMaxHours);
}

void Pilot::Save() const { SavePilot(*this); }

bool Pilot::Equals(const Pilot* objOtherPilot) const {
    return objOtherPilot && name_.compare(objOtherPilot->name_, Qt::CaseInsensitive) == 0;
}

// Neither this nor Problem goes through RequireUsablePilot, since both must answer for a pilot
// that failed to load.
bool Pilot::IsUsable() const { return FindPilotEntry(EntryName()).Usable; }

QString Pilot::Problem() const { return FindPilotEntry(EntryName()).Problem; }

void SetPilotPasswordIn(const QString& folder, const QString& name, const QString& password) {
    // Read under the lock, so another program's save in between is kept.
    const PilotWriteLock lock(ResolvePilotFilePath(folder, name, pfkConfig));
    PilotConfigRecord record;
    PilotConfigSecondRecord second;
    // Both records are loaded but only the first is written back; loading it first keeps its other
    // fields as they were around the new password.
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
    const QString& name = pilot.EntryName();
    if (PilotExists(name)) {
        const QString stored = PilotEntry(name).Name;
        SetPilotPasswordIn(folder, stored, pilot.Password());
        // The password went straight to the file, so the store's copy of the configuration is read
        // again to match it.
        ReloadPilotConfig(stored);
        return;
    }
    if (const QStringList left = LeftPilotFilesOf(folder, name); !left.isEmpty())
        RaiseAppError(AppError::General, LeftPilotFilesMessage(name, left));
    // A new pilot whose files cannot all be made, or whose save is killed or cut by
    // a power loss, leaves none of them after the next open.
    QStringList files;
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) files << ResolvePilotFilePath(folder, name, kind);
    NewFileRollback made(files);
    SetPilotPasswordIn(folder, name, pilot.Password());
    // Its day file with one blank record for today and an empty remarks file.
    DayRecordSet days;
    const bool opened = OpenPilotDays(folder + name, days);
    // Closed before the result is tested, so a failed open is closed too.
    ClosePilotDays(days);
    if (!opened)
        throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess),
                       ResolvePilotFilePath(folder, name, pfkDays));
    AddPilotEntry(name);
    const PilotTableEntry& entry = PilotEntry(name);
    if (entry.Usable) {
        if (!made.keep()) {
            // Copied at once, because the reload on the next line makes calls that can change
            // errno.
            const int err = errno;
            LoadDataStore();
            RaiseFileWriteError(ResolvePilotFilePath(folder, name, pfkDays), err);
        }
        return;
    }
    // The text is copied while the entry still stands, since the reload replaces the store that
    // the reference points into. The files are rolled back before that reload, so that it does not
    // find them and list the pilot again.
    const QString problem = entry.Problem;
    made.rollBack();
    LoadDataStore();
    RaiseAppError(AppError::General,
                  QStringLiteral("The files of pilot ") + name + QStringLiteral(" could not be created: ") + problem);
}
