/*
 * Covers the parts of an entry that check their input or reach beyond it: the aircraft is kept
 * only as an id and looked up again on each request, and saving is handed to the logbook
 * procedures.
 */
#include "PilotLogbookEntry.h"

#include "AppErrors.h"
#include "PilotLogbook.h"

// Kept as given, time part included: entries are found by exact date.
void PilotLogbookEntry::setTheDate(double value) { theDate_ = value; }

void PilotLogbookEntry::setAircraft(const ::Aircraft* aircraft) {
    if (!aircraft) RaiseAppError(AppError::ObjectIsNothing);
    if (aircraft->AircraftID() == 0) RaiseAppError(AppError::ObjectNotSaved);
    aircraftID_ = aircraft->AircraftID();
}

::Aircraft PilotLogbookEntry::Aircraft() const { return GetAircraft(aircraftID_); }

float PilotLogbookEntry::Instructor(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > 3) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    // Kinds count from 1 but the array from 0, so kind 3 is instructor_[2].
    return instructor_[static_cast<size_t>(intIndex - 1)];
}

void PilotLogbookEntry::setInstructor(int16_t intIndex, float value) {
    if (intIndex < 1 || intIndex > 3) RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    instructor_[static_cast<size_t>(intIndex - 1)] = value;
}

void PilotLogbookEntry::Save() { SaveLogbookEntry(*this); }
