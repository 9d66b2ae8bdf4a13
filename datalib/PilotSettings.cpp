/*
 * Copies a pilot's configuration between the store's cached records and a detached settings
 * object. BuildPilotSettings fills the object from the cache, trimming the padded names and
 * turning the stored method text into a number; StorePilotSettings converts back, laying the
 * values over copies of both cached records and handing them on together. Edits to the object
 * therefore reach the store only through Save. Refresh reloads the cache and leaves the object as
 * it was, so a caller wanting the reloaded values must build a new one.
 */
#include "PilotSettings.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "TextHelpers.h"
#include "VbFormat.h"

void PilotSettings::setCrewGroup(const ::CrewGroup* group) {
    if (!group) RaiseAppError(AppError::ObjectIsNothing);
    // The group is copied and the pointer not kept, so it need only be valid during the call.
    crewGroup_ = *group;
}

QString PilotSettings::GPSName(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > 2) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    return gpsNames_[static_cast<size_t>(intIndex - 1)];
}

void PilotSettings::setGPSName(int16_t intIndex, const QString& value) {
    if (intIndex < 1 || intIndex > 2) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    gpsNames_[static_cast<size_t>(intIndex - 1)] = value;
}

// Only the second name counts: one made of spaces alone is taken as no unit, while a filled second
// name gives 2 even when the first is empty.
int16_t PilotSettings::GPSUnits() const { return TrimChar(gpsNames_[1], QStringLiteral(" ")).isEmpty() ? 1 : 2; }

QString PilotSettings::InstructorTitle(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > 3) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return instructorTitles_[static_cast<size_t>(intIndex - 1)];
}

void PilotSettings::setInstructorTitle(int16_t intIndex, const QString& value) {
    if (intIndex < 1 || intIndex > 3) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    instructorTitles_[static_cast<size_t>(intIndex - 1)] = value;
}

int16_t PilotSettings::NonConsecutiveDay(double dtDate, int16_t intDaysBack) const {
    if (!usesNonConsecutive_) RaiseAppError(AppError::Locked);
    // The first day of a cycle is day 1, hence the + 1: a cycle that started three days before
    // dtDate gives 3 + 1 = 4.
    return RealToInt16(dtDate - CycleStartDate(dtDate, nonConsecutiveDate_, intDaysBack) + 1);
}

void PilotSettings::Refresh() const { ReloadPilotConfig(pilotName_); }

void PilotSettings::Save() const { StorePilotSettings(*this); }

QString DutyCalculationMethodText(int32_t method) {
    switch (method) {
    case dbDutyCalculationVFR: return QStringLiteral("VFR");
    case dbDutyCalculationIFR: return QStringLiteral("IFR");
    case dbDutyCalculationDutiesPlusRestPeriod: return QStringLiteral("RST");
    default: return QString::number(method);
    }
}

int16_t DutyCalculationMethodFromText(const QString& text) {
    if (text == QLatin1String("IFR")) return dbDutyCalculationIFR;
    if (text == QLatin1String("VFR")) return dbDutyCalculationVFR;
    if (text == QLatin1String("RST")) return dbDutyCalculationDutiesPlusRestPeriod;
    // Text that is none of the three names is read as a number, the way back for methods
    // DutyCalculationMethodText writes as digits: 4 is stored as "4" and returns as 4.
    return RealToInt16(Val(text));
}

PilotSettings BuildPilotSettings(const QString& name) {
    const PilotTableEntry& entry = PilotEntry(name);
    const PilotConfigRecord& config = entry.Config;
    PilotSettings settings;
    settings.setPilotName(name);
    settings.setCAOSetup(config.CAOSetup());
    settings.setLastEntryDate(config.LastEntryDate());
    settings.setGPSName(1, TrimTrailingBlanks(config.GPSName(1)));
    settings.setGPSName(2, TrimTrailingBlanks(config.GPSName(2)));
    for (int16_t i = 1; i <= 3; ++i) settings.setInstructorTitle(i, TrimTrailingBlanks(config.InstructorTitle(i)));
    settings.setLateNightDutyStartTime(config.LateNightDutyStartTime());
    settings.setLateNightDutyEndTime(config.LateNightDutyEndTime());
    settings.setUsesNonConsecutive(config.UsesNonConsecutive());
    settings.setNonConsecutiveDate(config.NonConsecutiveDate());
    settings.setDutyCalculationMethod(DutyCalculationMethodFromText(config.DutyCalculationMethod()));
    settings.setPastExperienceReferenceDate(config.PastExperienceReferenceDate());
    settings.setPastExperienceHoursTotalling(config.PastExperienceHoursTotalling());
    settings.setFlightRules(config.FlightRules());
    settings.setCorrowanExemptionX(config.CorrowanExemptionX());
    const CrewGroups groups;
    const int32_t storedGroup = config.PilotCrewGroup();
    // A stored type that the groups do not hold falls back to the default group, and a later Save
    // then writes the default's type over the stored one. The cast to a byte is reached only for a
    // type the groups do hold.
    settings.setCrewGroup(groups.HasGroupOfType(storedGroup)
                              ? groups.Item(OrvVariant::fromByte(static_cast<uint8_t>(storedGroup)))
                              : groups.Default());
    settings.setDisplayReportCertification(entry.ConfigSecond.DisplayReportCertification());
    return settings;
}

void ReloadPilotConfig(const QString& name) {
    PilotTableEntry& entry = PilotEntry(name);
    // Loaded into locals first, so a load that throws leaves the cached configuration as it was.
    PilotConfigRecord record;
    PilotConfigSecondRecord unused;
    LoadPilotConfigIn(GetDataDirectory(), entry.Name, record, unused);
    entry.Config = record;
    entry.configChanged();
}

void StorePilotSettings(const PilotSettings& settings) {
    const QString& name = settings.PilotName();
    // Starting from the cached records keeps what they hold beyond these settings, such as the
    // configuration version.
    PilotConfigRecord config = ReadCachedPilotConfig(name);
    PilotConfigSecondRecord second = ReadCachedPilotConfigSecond(name);
    // Every value is checked before anything is changed or written.
    const int16_t caoSetup = ToInt16(settings.CAOSetup());
    const int16_t totalling = ToInt16(settings.PastExperienceHoursTotalling());
    const uint8_t flightRules = ToByte(settings.FlightRules());
    const QString method = DutyCalculationMethodText(ToInt16(settings.DutyCalculationMethod()));
    const uint8_t crewGroup = ToByte(settings.CrewGroup().TheType());

    config.setCAOSetup(caoSetup);
    config.setLastEntryDate(settings.LastEntryDate());
    config.setGPSName(1, settings.GPSName(1));
    config.setGPSName(2, settings.GPSName(2));
    for (int16_t i = 1; i <= 3; ++i) config.setInstructorTitle(i, settings.InstructorTitle(i));
    config.setLateNightDutyStartTime(settings.LateNightDutyStartTime());
    config.setLateNightDutyEndTime(settings.LateNightDutyEndTime());
    config.setUsesNonConsecutive(settings.UsesNonConsecutive());
    config.setNonConsecutiveDate(settings.NonConsecutiveDate());
    config.setDutyCalculationMethod(method);
    config.setPastExperienceReferenceDate(settings.PastExperienceReferenceDate());
    config.setPastExperienceHoursTotalling(totalling);
    config.setFlightRules(flightRules);
    config.setCorrowanExemptionX(settings.CorrowanExemptionX());
    config.setPilotCrewGroup(crewGroup);
    second.setDisplayReportCertification(settings.DisplayReportCertification());
    // Until this call only the local copies have changed. It takes both records because
    // DisplayReportCertification sits in the second and the other settings in the first.
    WriteCachedPilotConfigs(name, config, second);
}
