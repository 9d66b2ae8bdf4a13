#pragma once
// The collection through which summary items are reached: database-wide (no
// pilot) or one pilot's, whose items take their defaults from that pilot's setup.
#include "OrvVariant.h"
#include "SummaryItemSetup.h"

#include <QString>
#include <cstdint>

class SummaryItemSetups {
public:
    SummaryItemSetups() = default;
    explicit SummaryItemSetups(const QString& pilotName) : pilotName_(pilotName) {}

    SummaryItemSetup ItemFromEnum(int32_t eType, int16_t intIndex) const;
    // A 16- or 32-bit integer of -1 or below is a kind (with intEnumIndex); any other
    // integer a display position; a text a Description (letter case ignored). A
    // position or description that matches nothing gives an item of kind 0, index 0.
    // Any other kind of value raises application error 4.
    SummaryItemSetup Item(const OrvVariant& vIndex, int16_t intEnumIndex = 1) const;
    // Every possible item: 30.
    int16_t Count() const;

    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }

private:
    QString pilotName_;
};
