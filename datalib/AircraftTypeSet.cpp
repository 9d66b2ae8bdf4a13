/*
 * Answers look-ups of aircraft types, by position or by text, from the current store's type table.
 * The table is fetched anew on each call, so a rebuilt one is seen at once, while an AircraftType
 * already returned is a copy and keeps its old values.
 */
#include "AircraftTypeSet.h"

#include "AppErrors.h"
#include "DataStore.h"

namespace {
const AircraftTypeTable& StoreTypes() { return CurrentStore().AircraftTypes; }
}  // namespace

AircraftType AircraftTypeSet::Item(const OrvVariant& vIndex) const {
    // The position is first turned into its type text, which also checks the range, and that text
    // is then looked up ignoring letter case.
    if (vIndex.kind() == OrvVariant::Kind::Integer)
        return GetAircraftType(AircraftTypeNameAt(static_cast<int32_t>(vIndex.toWholeNumber())));
    if (vIndex.isString()) return GetAircraftType(vIndex.toText());
    RaiseAppError(AppError::InvalidDataType);
    return AircraftType();
}

int16_t AircraftTypeSet::Count() const { return AircraftTypeCount(); }

AircraftType GetAircraftType(const QString& text) {
    AircraftType type;
    for (const AircraftTypeEntry& entry : StoreTypes().Entries) {
        if (entry.TheType.compare(text, Qt::CaseInsensitive) != 0) continue;
        type.setTheType(entry.TheType);
        type.setEngines(entry.Engines);
        type.setEngineType(entry.EngineType);
        break;
    }
    return type;
}

QString AircraftTypeNameAt(int32_t n) {
    const AircraftTypeTable& types = StoreTypes();
    if (n < 1 || n > types.Count()) RaiseAppError(AppError::IndexOutOfBounds, QString::number(n));
    return types.Entries[static_cast<size_t>(n - 1)].TheType;
}

int16_t AircraftTypeCount() { return StoreTypes().Count(); }
