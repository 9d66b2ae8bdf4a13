#include "Pilots.h"

#include "AppErrors.h"
#include "DataStore.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "LeftPilotFiles.h"
#include "PilotFiles.h"

namespace {

// The pilot of the entry at the position, keeping that entry: a look-up by its
// name in other letters could find another pilot.
Pilot PilotOfEntry(const QString& callerName, int16_t position) {
    PilotTableEntry& entry = CurrentStore().PilotTable[static_cast<size_t>(position - 1)];
    Pilot pilot;
    pilot.setName(callerName);
    pilot.setEntryName(entry.Name);
    // An unusable pilot's files are not read; it is listed and says why when opened.
    if (!entry.Usable) return pilot;
    try {
        // The password is read from the file: the main program writes it there directly.
        pilot.setPassword(GetPilotPasswordIn(GetDataDirectory(), entry.Name));
    } catch (const OrvError& error) {
        // A configuration the load could read but not read again: the pilot becomes
        // unusable rather than hiding every other pilot from a listing.
        MarkPilotUnreadable(entry, pfkConfig, error);
        ReportPilotProblem(entry);
    }
    return pilot;
}

}  // namespace

Pilot Pilots::Add(const QString& strPilotName) const {
    if (PilotExists(strPilotName)) RaiseAppError(AppError::PilotExists, strPilotName);
    // Another pilot's files left without their day file are never taken over.
    if (const QStringList left = LeftPilotFilesOf(GetDataDirectory(), strPilotName); !left.isEmpty())
        RaiseAppError(AppError::General, LeftPilotFilesMessage(strPilotName, left));
    const QString message = ValidateNewPilotName(GetDataDirectory(), strPilotName);
    if (!message.isEmpty()) RaiseAppError(AppError::InvalidName, message);
    Pilot pilot;
    pilot.setName(strPilotName);
    return pilot;
}

Pilot Pilots::Item(const OrvVariant& vIndex) const {
    if (vIndex.kind() == OrvVariant::Kind::Integer) {
        const auto position = static_cast<int16_t>(vIndex.toWholeNumber());
        return PilotOfEntry(PilotNameAt(position), position);
    }
    if (vIndex.kind() == OrvVariant::Kind::String) {
        const QString& name = vIndex.toText();
        const int16_t position = PilotIndex(name);
        if (position == 0) RaiseAppError(AppError::PilotNotFound, name);
        return PilotOfEntry(name, position);
    }
    RaiseAppError(AppError::InvalidDataType);
    return {};
}

bool Pilots::Exists(const QString& strPilotName) const { return PilotExists(strPilotName); }

int32_t Pilots::Count() const { return PilotCount(); }

bool Pilots::Delete(const Pilot& objPilot) const { return DeletePilot(objPilot.EntryName()); }

const std::vector<Pilot>& Pilots::Enumerator() {
    std::vector<Pilot> pilots;
    const int16_t count = PilotCount();
    pilots.reserve(static_cast<size_t>(count));
    for (int16_t i = 1; i <= count; ++i) pilots.push_back(Item(OrvVariant::fromInteger(i)));
    enumerated_ = std::move(pilots);
    return enumerated_;
}

bool DeletePilot(const QString& name) {
    if (!PilotExists(name)) return false;
    const PilotTableEntry& entry = PilotEntry(name);
    // All of the pilot's files go or none do, under its lock: a delete cut short
    // never leaves files without their day file for a new pilot to take over.
    QString failure;
    try {
        QStringList paths;
        for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) paths << entry.filePath(kind);
        failure = DeletePilotFiles(paths);
    } catch (const OrvError& error) {
        failure = error.description();
    }
    LoadDataStore();
    if (!failure.isEmpty())
        CurrentStore().LoadProblems << QStringLiteral("Pilot ") + name + QStringLiteral(": ") + failure;
    return failure.isEmpty();
}
