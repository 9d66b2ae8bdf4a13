/*
 * Defines the crew groups and finds the pilots belonging to each. A CrewGroups object builds its
 * own list, and a group asked for its members walks the loaded pilots and compares their settings'
 * group with itself by type. The result is a snapshot that does not follow later changes.
 */
#include "CrewGroups.h"

#include "AppErrors.h"
#include "OrvError.h"
#include "Pilot.h"
#include "PilotSettings.h"
#include "Pilots.h"

// Copies of the list share one unchanging vector, so copying is cheap; a reference from Enumerator
// lasts while one of them still holds it.
CrewGroupMembers::CrewGroupMembers(std::vector<Pilot> pilots)
    : pilots_(std::make_shared<const std::vector<Pilot>>(std::move(pilots))) {}

int16_t CrewGroupMembers::Count() const {
    // No vector at all is an error, unlike a group without pilots, which holds an empty vector and
    // counts 0.
    if (!pilots_) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    return static_cast<int16_t>(pilots_->size());
}

const std::vector<Pilot>& CrewGroupMembers::Enumerator() const {
    if (!pilots_) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    return *pilots_;
}

QString CrewGroup::NameSingular() const { return SingularOf(name_); }

CrewGroupMembers CrewGroup::Members() const {
    std::vector<Pilot> members;
    Pilots pilots;
    for (const Pilot& pilot : pilots.Enumerator()) {
        bool member = true;
        try {
            member = pilot.Settings().CrewGroup().Equals(*this);
        } catch (const OrvError&) {
            // Settings that cannot be read name no group: every group lists the pilot,
            // so a damaged pilot is never hidden and says what is wrong when opened.
        }
        if (member) members.push_back(pilot);
    }
    return CrewGroupMembers(std::move(members));
}

CrewGroups::CrewGroups() { groups_.emplace_back(dbCrewGroupPilots, QStringLiteral("Pilots")); }

CrewGroup CrewGroups::Item(const OrvVariant& vEnumOrName) const {
    // Wide enough that adding 1 to the largest 32-bit integer cannot overflow. An unknown name
    // leaves 0, as -1 does, and the range check refuses both.
    long long position = 0;
    if (vEnumOrName.isString())
        position = GroupPositionByName(vEnumOrName.toText());
    else if (vEnumOrName.isWholeNumber())
        position = vEnumOrName.toWholeNumber() + 1;
    else
        RaiseAppError(AppError::InvalidDataType);
    // The collection lookup refuses a position it does not hold.
    if (position < 1 || position > Count()) RaiseRuntimeError(RuntimeError::InvalidCall);
    return groups_[static_cast<size_t>(position - 1)];
}

int16_t CrewGroups::GroupPositionByName(const QString& name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].Name().compare(name, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(i + 1);
    return 0;
}

// Searches by the type value, not by position as Item does: with only the Pilots group, type 0
// gives 1 and type 1 gives 0.
int16_t CrewGroups::GroupPositionByType(int32_t type) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].TheType() == type) return static_cast<int16_t>(i + 1);
    return 0;
}

CrewGroups NewCrewGroups() { return CrewGroups(); }

QString SingularOf(const QString& text) {
    // Tested before the plain "s", which would turn "Duties" into "Dutie"; here three letters go
    // and "Dut" gains a "y".
    if (text.endsWith(QStringLiteral("ies"), Qt::CaseInsensitive)) return text.left(text.size() - 3) + QLatin1Char('y');
    if (!text.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) return text;
    return text.left(text.size() - 1);
}
