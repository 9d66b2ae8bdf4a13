/*
 * Carries a pilot's aircraft types between the store's records and value objects the caller may
 * edit. Counting, testing for a type and reading by number first run AddFlownAircraftTypes, so the
 * answers take in types flown in the logbook. Edits to an object stay in it until its Save, which
 * passes on the record it was read from along with the new values. The hours brought forward take
 * another path: they sit in the pilot's configuration record and are loaded and saved there.
 */
#include "PilotAircraftType.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "PilotConfig.h"
#include "PilotExperience.h"
#include "RecordHelpers.h"

void PilotAircraftType::setPastExperience(const PilotFlightHours* hours) {
    if (!hours) RaiseAppError(AppError::ObjectIsNothing);
    pastExperience_ = *hours;
}

PilotFlightHours PilotAircraftType::Experience(double dtToDate) const {
    // The single date goes into the slot where the next method puts its start date, with -1 in the
    // end slot.
    return CalculateAircraftTypeExperience(pilotName_, theType_, dtToDate, -1);
}

PilotFlightHours PilotAircraftType::ExperienceBetweenDates(double dtStartDate, double dtEndDate) const {
    return CalculateAircraftTypeExperience(pilotName_, theType_, dtStartDate, dtEndDate);
}

double PilotAircraftType::LastFlown() const { return AircraftTypeLastFlown(pilotName_, theType_); }

bool PilotAircraftType::HasFlown() const { return HasFlownAircraftType(pilotName_, theType_); }

void PilotAircraftType::Save() {
    PilotTableEntry& pilot = PilotEntry(pilotName_);
    // asRead_ is the record as this object last read or wrote it; without the update below, a
    // second Save would pass the one from before the first.
    const std::optional<PilotAircraftTypeRecord> saved = SavePilotAircraftType(
        pilot.AircraftTypes, PilotAircraftTypeValues{theType_, remarks_, pastExperience_}, asRead_);
    // The object now stands for what it wrote.
    if (saved) asRead_ = saved;
}

PilotAircraftType PilotAircraftTypeSet::Add() const {
    PilotAircraftType type;
    type.setPilotName(pilotName_);
    return type;
}

// A number is turned into the type's name first, so both forms end in the same look-up: 2 becomes
// the name in record 2. Bytes, reals and dates are refused, though a byte is a whole number too.
PilotAircraftType PilotAircraftTypeSet::Item(const OrvVariant& vIndex) const {
    if (vIndex.isString()) return GetPilotAircraftType(pilotName_, vIndex.toText());
    if (vIndex.kind() == OrvVariant::Kind::Integer || vIndex.kind() == OrvVariant::Kind::Long)
        return GetPilotAircraftType(pilotName_,
                                    PilotAircraftTypeNameAt(pilotName_, static_cast<int32_t>(vIndex.toWholeNumber())));
    RaiseAppError(AppError::InvalidDataType);
    return PilotAircraftType();
}

void PilotAircraftTypeSet::Delete(const PilotAircraftType& objAircraftType) const {
    // The record goes from the pilot the object belongs to, as its Save writes there.
    PilotTableEntry& pilot = PilotEntry(objAircraftType.PilotName());
    DeletePilotAircraftType(pilot.AircraftTypes, objAircraftType.TheType());
}

bool PilotAircraftTypeSet::Exists(const QString& strAircraftType) const {
    return PilotHasAircraftType(pilotName_, strAircraftType);
}

int16_t PilotAircraftTypeSet::Count() const { return PilotAircraftTypeCount(pilotName_); }

// Loaded on first use and then kept, so the caller can edit the hours through the reference and
// Save writes those edits. Later changes to the stored configuration are not seen by this object.
PilotFlightHours& PilotAircraftTypeSet::BroughtForward() {
    if (!broughtForward_) broughtForward_ = LoadPastExperience(pilotName_);
    return *broughtForward_;
}

void PilotAircraftTypeSet::setBroughtForward(const PilotFlightHours* hours) {
    if (!hours) RaiseAppError(AppError::ObjectIsNothing);
    broughtForward_ = *hours;
}

void PilotAircraftTypeSet::Save() const {
    // Hours neither read nor set raise here, so there is always something to write below.
    if (!broughtForward_) RaiseAppError(AppError::ObjectIsNothing);
    SavePastExperience(pilotName_, *broughtForward_);
}

PilotAircraftTypeFiles PilotAircraftTypeFilesOf(PilotTableEntry& pilot) {
    return PilotAircraftTypeFiles{pilot.AircraftTypes, pilot.Logbook, CurrentStore().Aircraft};
}

bool PilotHasAircraftType(const QString& pilotName, const QString& text) {
    PilotTableEntry& pilot = PilotEntry(pilotName);
    AddFlownAircraftTypes(PilotAircraftTypeFilesOf(pilot));
    return FindPilotAircraftType(pilot.AircraftTypes, text) != 0;
}

int16_t PilotAircraftTypeCount(const QString& pilotName) {
    PilotTableEntry& pilot = PilotEntry(pilotName);
    AddFlownAircraftTypes(PilotAircraftTypeFilesOf(pilot));
    return pilot.AircraftTypes.Count;
}

QString PilotAircraftTypeNameAt(const QString& pilotName, int32_t n) {
    PilotTableEntry& pilot = PilotEntry(pilotName);
    AddFlownAircraftTypes(PilotAircraftTypeFilesOf(pilot));
    // Numbers start at 1 and the bound is the count after the completion above: with 3 types, 1 to
    // 3 pass and 0 or 4 raises.
    if (n < 1 || n > pilot.AircraftTypes.Count) RaiseAppError(AppError::InvalidIndex, QString::number(n));
    return TrimStoredText(pilot.AircraftTypes.at(n).TheType);
}

PilotAircraftType GetPilotAircraftType(const QString& pilotName, const QString& text) {
    PilotTableEntry& pilot = PilotEntry(pilotName);
    PilotAircraftTypeValues values = GetPilotAircraftType(PilotAircraftTypeFilesOf(pilot), text);
    PilotAircraftType type;
    type.setPilotName(pilotName);
    type.setTheType(values.TheType);
    type.setRemarks(values.Remarks);
    type.setPastExperience(values.PastExperience);
    type.setAsRead(pilot.AircraftTypes.at(FindPilotAircraftType(pilot.AircraftTypes, text)));
    return type;
}

PilotFlightHours LoadPastExperience(const QString& pilotName) {
    return FlightHoursFromRecord(PilotAircraftTypeRecord::decode(ReadCachedPilotConfig(pilotName).BroughtForward()));
}

void SavePastExperience(const QString& pilotName, const PilotFlightHours& hours) {
    PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    // The stored record is decoded rather than started blank, so the fields FlightHoursToRecord
    // does not set keep their values through the encode.
    PilotAircraftTypeRecord broughtForward = PilotAircraftTypeRecord::decode(config.BroughtForward());
    FlightHoursToRecord(broughtForward, hours);
    config.setBroughtForward(broughtForward.encode());
    WriteCachedPilotConfig(pilotName, config);
}

ReadOnlyAircraftTypes::ReadOnlyAircraftTypes(const QString& pilotName)
    : pilotName_(pilotName), kept_(PilotEntry(pilotName).AircraftTypes) {
    // Switched on only after kept_ has its copy of the set. The switch names no pilot, so it holds
    // for the others too while this object lives.
    SetAircraftTypeCompletionInMemory(true);
}

ReadOnlyAircraftTypes::~ReadOnlyAircraftTypes() {
    SetAircraftTypeCompletionInMemory(false);
    // The store may have been reloaded meanwhile; then there is nothing to put back.
    if (PilotIndex(pilotName_) > 0) PilotEntry(pilotName_).AircraftTypes = std::move(kept_);
}
