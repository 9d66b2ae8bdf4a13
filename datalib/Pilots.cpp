#include "Pilots.h"

#include "AppErrors.h"
#include "DataStore.h"
#include "PilotFiles.h"

#include <QFileInfo>

namespace {

Pilot OpenPilotByName(const QString& name) {
    const int16_t index = PilotIndex(name);
    if (index == 0) RaiseAppError(AppError::PilotNotFound, name);
    Pilot pilot;
    pilot.setName(name);
    const PilotTableEntry& entry = CurrentStore().PilotTable[static_cast<size_t>(index - 1)];
    try {
        // The password is read from the file: the main program writes it there directly.
        pilot.setPassword(GetPilotPasswordIn(GetDataDirectory(), entry.Name));
    } catch (const OrvError&) {
        // A pilot whose files cannot be read is still listed; it says why when opened.
        if (entry.Usable) throw;
    }
    return pilot;
}

}  // namespace

Pilot Pilots::Add(const QString& strPilotName) const {
    if (PilotExists(strPilotName)) RaiseAppError(AppError::PilotExists, strPilotName);
    const QString message = ValidateNewPilotName(GetDataDirectory(), strPilotName);
    if (!message.isEmpty()) RaiseAppError(AppError::InvalidName, message);
    Pilot pilot;
    pilot.setName(strPilotName);
    return pilot;
}

Pilot Pilots::Item(const OrvVariant& vIndex) const {
    if (vIndex.kind() == OrvVariant::Kind::Integer) {
        const int32_t position = static_cast<int32_t>(vIndex.toWholeNumber());
        const QString name = PilotNameAt(position);
        // Position, not name: of two names that differ only in case each keeps its own entry.
        const PilotTableEntry& entry = CurrentStore().PilotTable[static_cast<size_t>(position - 1)];
        if (!entry.Usable && PilotIndex(name) != position) {
            Pilot pilot;
            pilot.setName(name);
            return pilot;
        }
        return OpenPilotByName(name);
    }
    if (vIndex.kind() == OrvVariant::Kind::String) return OpenPilotByName(vIndex.toText());
    RaiseAppError(AppError::InvalidDataType);
    return {};
}

bool Pilots::Exists(const QString& strPilotName) const { return PilotExists(strPilotName); }

int32_t Pilots::Count() const { return PilotCount(); }

bool Pilots::Delete(const Pilot& objPilot) const { return DeletePilot(objPilot.Name()); }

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
    RequireWritablePilot(entry);
    bool everyFileGone = true;
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
        const QString& path = entry.filePath(kind);
        if (QFileInfo::exists(path) && !DeleteFileIfExists(path)) everyFileGone = false;
    }
    LoadDataStore();
    return everyFileGone;
}
