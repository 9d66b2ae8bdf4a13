#pragma once
// The days of one pilot: any date, with or without a record, gives a PilotDay.
#include "PilotDay.h"

#include <QString>

class PilotDays {
public:
    PilotDays() = default;
    explicit PilotDays(const QString& pilotName) : pilotName_(pilotName) {}

    PilotDay Item(double dtDate) const { return PilotDay(pilotName_, dtDate); }

    QString PilotName() const { return pilotName_; }

private:
    QString pilotName_;
};
