#pragma once
// The operator's own rest rules (a pilot with CorrowanExemptionX: 10 hours between
// duties and two 36-hour rests in any 14 days) and the duty-pattern rules that come
// with the CAO 48 dispensation Part 3 (36 free hours in 8 days, days off in 28 and
// 84 days and per calendar month, rest after late nights). Each rule answers a
// candidate counted in days from the reference date.
#include "Month.h"
#include "PilotConfig.h"
#include "SignOnDays.h"

#include <cstdint>
#include <optional>

SignOnCandidate OperatorMinimumRest(const SignOnDays& days, int32_t referenceDate);
SignOnCandidate OperatorFortnightRest(const SignOnDays& days, int32_t referenceDate);
// Whether the 14 days ending on the date hold two rests of 36 hours: none when they
// do not; with found set, the time (counted from the date) the second one is complete.
std::optional<OrvTime> OperatorFortnightRestOnDay(const SignOnDays& days, int32_t date, bool& found);

SignOnCandidate Free36HoursIn8Days(const SignOnDays& days, int32_t referenceDate);
SignOnCandidate DaysOffRule(const SignOnDays& days, int32_t referenceDate);
// The days off from the first of the month up to the date.
int16_t DaysOffSinceMonthStart(const SignOnDays& days, int32_t date, const Month& firstMonth);
// The dates without duty among the n days ending on the date.
int16_t CountDaysOff(const SignOnDays& days, int32_t date, int n);
SignOnCandidate RestAfterLateNightDuties(const SignOnDays& days, const PilotConfigRecord& config,
                                         int32_t referenceDate);
