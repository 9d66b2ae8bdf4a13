#include "PilotLogbookEntry.h"

#include "AppErrors.h"
#include "PilotLogbook.h"

#include <cmath>

double LogbookDate(double date) {
    if (!std::isfinite(date)) return date;
    // Adding 0.0 turns the -0.0 of a truncated small negative serial into 0.0.
    return std::trunc(date) + 0.0;
}

void PilotLogbookEntry::setTheDate(double value) { theDate_ = LogbookDate(value); }

void PilotLogbookEntry::setAircraft(const ::Aircraft* aircraft) {
    if (!aircraft) RaiseAppError(AppError::ObjectIsNothing);
    if (aircraft->AircraftID() == 0) RaiseAppError(AppError::ObjectNotSaved);
    aircraftID_ = aircraft->AircraftID();
}

::Aircraft PilotLogbookEntry::Aircraft() const { return GetAircraft(aircraftID_); }

float PilotLogbookEntry::Instructor(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > 3) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    return instructor_[static_cast<size_t>(intIndex - 1)];
}

void PilotLogbookEntry::setInstructor(int16_t intIndex, float value) {
    if (intIndex < 1 || intIndex > 3) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    instructor_[static_cast<size_t>(intIndex - 1)] = value;
}

void PilotLogbookEntry::Save() { SaveLogbookEntry(*this); }
