#pragma once
// The collection of every loaded pilot, in the store's order.
#include "OrvVariant.h"
#include "Pilot.h"

#include <QString>
#include <cstdint>
#include <vector>

class Pilots {
public:
    // A new unsaved pilot: application error 11 when one of that name is loaded,
    // application error 3 with the name rule's message when the name is not valid.
    Pilot Add(const QString& strPilotName) const;
    // A 16-bit integer: the pilot at that position (application error 2 outside
    // 1..Count); a text: the pilot spelled exactly so, else the first whose name
    // equals it ignoring letter case (application error 5 when none);
    // any other kind of value: application error 4.
    Pilot Item(const OrvVariant& vIndex) const;
    bool Exists(const QString& strPilotName) const;
    int32_t Count() const;
    // Deletes the pilot's files, the day file first, and reloads the store. False when
    // the pilot was not loaded, or when a file could not be deleted: the delete stops
    // at that file and the store's load problems name it (the store is still reloaded).
    bool Delete(const Pilot& objPilot) const;
    // The pilots of the store, in order; kept until the next call.
    const std::vector<Pilot>& Enumerator();
    std::vector<Pilot>::const_iterator begin() { return Enumerator().begin(); }
    std::vector<Pilot>::const_iterator end() const { return enumerated_.end(); }

private:
    std::vector<Pilot> enumerated_;
};

// Deletes the loaded pilot's five files and reloads the store; False when the
// pilot was not loaded or a file could not be deleted (see Pilots::Delete).
bool DeletePilot(const QString& name);
