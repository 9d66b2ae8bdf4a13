/*
 * Copies ten texts between a pilot's cached configuration record and a details object, in both
 * directions. Building strips the trailing blanks from each text. Storing changes these ten fields
 * in a copy of the record and writes that copy back whole. The slot numbers 1 to 8 must match in
 * both functions, or a text would return to the wrong field.
 */
#include "PilotDetails.h"

#include "DataStore.h"
#include "TextHelpers.h"

void PilotDetails::Save() const { StorePilotDetails(*this); }

PilotDetails BuildPilotDetails(const QString& name) {
    const PilotConfigRecord& config = PilotEntry(name).Config;
    PilotDetails details;
    details.setPilotName(name);
    details.setFullName(TrimTrailingBlanks(config.DetailText(1)));
    details.setSeniority(TrimTrailingBlanks(config.DetailText(2)));
    details.setLicenseNumber(TrimTrailingBlanks(config.DetailText(3)));
    details.setCommencedEmployment(TrimTrailingBlanks(config.DetailText(4)));
    details.setAddress(TrimTrailingBlanks(config.DetailText(5)));
    details.setParentOrGuardian(TrimTrailingBlanks(config.DetailText(6)));
    details.setPhone(TrimTrailingBlanks(config.DetailText(7)));
    details.setFax(TrimTrailingBlanks(config.DetailText(8)));
    details.setComments(TrimTrailingBlanks(config.Comments()));
    details.setBaseOrLocation(TrimTrailingBlanks(config.BaseOrLocation()));
    return details;
}

void StorePilotDetails(const PilotDetails& details) {
    // Starting from the cached record keeps the settings that the details do not carry.
    PilotConfigRecord config = ReadCachedPilotConfig(details.PilotName());
    config.setDetailText(1, details.FullName());
    config.setDetailText(2, details.Seniority());
    config.setDetailText(3, details.LicenseNumber());
    config.setDetailText(4, details.CommencedEmployment());
    config.setDetailText(5, details.Address());
    config.setDetailText(6, details.ParentOrGuardian());
    config.setDetailText(7, details.Phone());
    config.setDetailText(8, details.Fax());
    config.setComments(details.Comments());
    config.setBaseOrLocation(details.BaseOrLocation());
    // The name held in the details decides which pilot's record is replaced.
    WriteCachedPilotConfig(details.PilotName(), config);
}
