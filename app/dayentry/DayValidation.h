#pragma once
// The checks a shown day must pass before it is stored or the date moves. The
// first check that fails shows its message (critical icon, OK), takes the user to
// the place to correct and refuses the day.
#include "DayRecord.h"

#include <QString>
#include <cstdint>

class Pilot;

// True when the shown entry may be stored.
bool ValidateDay(const ::Pilot& pilot);
// The duty times; on False the offending duty box has been focused.
bool ValidateDutyTimes(const DutyTimes& duties);
// Periods of sign-on and sign-off hhmm times named "<label> Time <n>": filled in
// order, valid 24-hour times, no overlap. On False the message has been shown and
// period and side (1 sign-on, 2 sign-off) name the offending time.
bool CheckTimePeriods(const DutyTimes& times, const QString& label, int16_t& period, int16_t& side);
void FocusDutyBox(int16_t period, int16_t side);
