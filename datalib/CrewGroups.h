#pragma once
// Crew groups: every pilot belongs to one, stored as a byte of the pilot's
// configuration. The library defines the groups itself: one group, "Pilots".
#include "OrvVariant.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Pilot;

enum CrewGroupType : int32_t {
    dbCrewGroupPilots = 0,
    dbCrewGroupCrew = 1,
    dbCrewGroupEngineers = 2,
};

// The pilots of one group, in the store's pilot order.
class CrewGroupMembers {
public:
    // A list created directly holds no pilots: Count and Enumerator raise error 91.
    CrewGroupMembers() = default;
    explicit CrewGroupMembers(std::vector<Pilot> pilots);

    int16_t Count() const;
    const std::vector<Pilot>& Enumerator() const;

private:
    std::shared_ptr<const std::vector<Pilot>> pilots_;
};

class CrewGroup {
public:
    CrewGroup() = default;  // type 0, empty name
    CrewGroup(CrewGroupType type, const QString& name) : type_(type), name_(name) {}

    QString Name() const { return name_; }
    QString NameSingular() const;
    CrewGroupType TheType() const { return type_; }
    // A new list of the loaded pilots whose settings name this group, and of those
    // whose settings cannot be read.
    CrewGroupMembers Members() const;
    // False for nothing (a null pointer); else True when both have the same type.
    bool Equals(const CrewGroup* other) const { return other && other->type_ == type_; }
    bool Equals(const CrewGroup& other) const { return other.type_ == type_; }

private:
    CrewGroupType type_ = dbCrewGroupPilots;
    QString name_;
};

class CrewGroups {
public:
    CrewGroups();  // builds its own groups: "Pilots"

    // A text: the group of that name (letter case ignored); a byte, 16-bit or 32-bit
    // integer n: the group at position n + 1. No such group raises error 5; any other
    // kind of value application error 4.
    CrewGroup Item(const OrvVariant& vEnumOrName) const;
    bool Exists(const QString& strName) const { return GroupPositionByName(strName) > 0; }
    int16_t Count() const { return static_cast<int16_t>(groups_.size()); }
    CrewGroup Default() const { return Item(OrvVariant::fromLong(0)); }
    bool MultipleAreSetup() const { return Count() > 1; }
    const std::vector<CrewGroup>& Enumerator() const { return groups_; }
    std::vector<CrewGroup>::const_iterator begin() const { return groups_.begin(); }
    std::vector<CrewGroup>::const_iterator end() const { return groups_.end(); }

    // 1-based positions, 0 when none.
    int16_t GroupPositionByName(const QString& name) const;
    int16_t GroupPositionByType(int32_t type) const;
    // The position of the group of that type; read as True when not 0.
    int16_t HasGroupOfType(int32_t type) const { return GroupPositionByType(type); }

private:
    std::vector<CrewGroup> groups_;
};

CrewGroups NewCrewGroups();
// "Duties" -> "Duty", "Pilots" -> "Pilot", "Crew" -> "Crew".
QString SingularOf(const QString& text);
