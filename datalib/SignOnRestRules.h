#pragma once
// The rest a pilot must take after a duty under the pilot's CAO 48 scheme, and the
// date by which the scheme's free nights (or free 36-hour periods) have been had.
// Each rule answers a candidate counted in days from the date it is given.
#include "PilotConfig.h"
#include "SignOnDays.h"

#include <cstdint>
#include <optional>

// The rest options a pilot claims for the coming rest.
struct RestOptions {
    bool RestSubsequent2200To0600 = false;  // only while the claim is valid
    bool SubsequentDutyTourUnder6Hours = false;
    bool RestSubsequent36Hours = false;
};

// The minimum rest after the reference date's duty (or, on a day without duty, the
// previous day's), by CAOSetup; no candidate for a scheme outside 0..3.
SignOnCandidate RestAfterDutyBySetup(const SignOnDays& days, const PilotConfigRecord& config, int32_t referenceDate,
                                     const RestOptions& options);
SignOnCandidate RestAfterDutyStandard(const SignOnDays& days, const PilotConfigRecord& config, int32_t date,
                                      bool opt2206, bool optUnder6);
SignOnCandidate RestAfterDutyPart5(const SignOnDays& days, int32_t date, bool opt2206, bool opt36);
SignOnCandidate RestAfterDutyPart4(const SignOnDays& days, int32_t date, bool opt2206, bool opt36);
SignOnCandidate RestAfterDutyPart3(const SignOnDays& days, int32_t date, bool opt2206);

// The day's duty in hundredths of an hour by the pilot's duty method, with the
// previous day's duty after midnight counted in and its own left out.
int32_t DutyInHundredths(const DayRecord& day, const DayRecord& previous, const PilotConfigRecord& config);

// The scheme's free-night requirement: at 0600 (standard), 0500 (Parts 4 and 5) or
// 2200 (Part 3) of the date on which it is met, when it is not met on the reference date.
SignOnCandidate FreeNightsRule(const SignOnDays& days, const PilotConfigRecord& config, int32_t referenceDate);
// Dates from the date until the scheme's requirement is met (0 when it is met on
// it); none for an unknown scheme or when it is not met within the search limit.
std::optional<int16_t> DaysUntilFreeNights(const SignOnDays& days, int16_t scheme, int32_t date);
// Free from before 22:00 on a day until after 06:00 two days later (05:00 for
// Part 3, over 9 days), among the n + 1 days ending on the date.
bool HasTwoFreeNights(const SignOnDays& days, int32_t date, int n);
bool HasFreeNightPart3(const SignOnDays& days, int32_t date);
// Free periods of 36 hours or more over two local nights among the n days ending on the date.
int16_t CountFree36HourPeriods(const SignOnDays& days, int32_t date, int n);
int16_t FreeNightsEndTime(int16_t scheme);
