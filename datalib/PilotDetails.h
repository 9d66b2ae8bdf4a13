/*
 * Carries a pilot's ten editable texts together with the name that says whose they are.
 * BuildPilotDetails fills an object, the setters change that object alone, and Save hands it to
 * StorePilotDetails. All ten texts are written each time, changed or not, so saving an older
 * snapshot overwrites edits stored since it was built.
 */
#pragma once
// A pilot's personal details, a snapshot of the cached configuration record;
// Save writes the ten texts back over it and the ".60C" file.
#include <QString>

class PilotDetails {
public:
    // Has an empty pilot name, so a name must be set before Save can address a pilot.
    PilotDetails() = default;

    QString FullName() const { return fullName_; }
    void setFullName(const QString& v) { fullName_ = v; }
    QString Seniority() const { return seniority_; }
    void setSeniority(const QString& v) { seniority_ = v; }
    QString LicenseNumber() const { return licenseNumber_; }
    void setLicenseNumber(const QString& v) { licenseNumber_ = v; }
    QString CommencedEmployment() const { return commencedEmployment_; }
    void setCommencedEmployment(const QString& v) { commencedEmployment_ = v; }
    QString Address() const { return address_; }
    void setAddress(const QString& v) { address_ = v; }
    QString Phone() const { return phone_; }
    void setPhone(const QString& v) { phone_ = v; }
    QString Fax() const { return fax_; }
    void setFax(const QString& v) { fax_ = v; }
    QString Comments() const { return comments_; }
    void setComments(const QString& v) { comments_ = v; }
    QString ParentOrGuardian() const { return parentOrGuardian_; }
    void setParentOrGuardian(const QString& v) { parentOrGuardian_ = v; }
    QString BaseOrLocation() const { return baseOrLocation_; }
    void setBaseOrLocation(const QString& v) { baseOrLocation_ = v; }
    void Save() const;

    // Library only.
    QString PilotName() const { return pilotName_; }
    // Changing the name before Save sends the texts to that other pilot's record.
    void setPilotName(const QString& value) { pilotName_ = value; }

private:
    QString pilotName_;
    QString fullName_, seniority_, licenseNumber_, commencedEmployment_, address_;
    QString phone_, fax_, comments_, parentOrGuardian_, baseOrLocation_;
};

// Returns an independent object, which does not follow later changes to the configuration.
PilotDetails BuildPilotDetails(const QString& name);
void StorePilotDetails(const PilotDetails& details);
