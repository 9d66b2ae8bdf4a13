#pragma once
// The warnings of one pilot's date. No rule produces a day warning, so the list is
// always empty: Count is 0 and every Item fails with the invalid-call error (5).
#include "PilotDayWarning.h"

#include <QString>
#include <cstdint>
#include <vector>

class PilotDayWarnings {
public:
    PilotDayWarnings() = default;
    PilotDayWarnings(const QString& pilotName, double theDate) : pilotName_(pilotName), theDate_(theDate) {}

    PilotDayWarning Item(int16_t intIndex);
    int16_t Count();

    const QString& PilotName() const { return pilotName_; }
    double TheDate() const { return theDate_; }

private:
    QString pilotName_;
    double theDate_ = 0;
    std::vector<PilotDayWarning> warnings_;
};
