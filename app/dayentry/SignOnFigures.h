#pragma once
// The earliest sign-on window as data: the three assumptions about the coming rest
// its ticks hold, and what it shows for a date under them.
#include <QString>

struct SignOnAssumptions {
    // The rest after the last sign-off includes 2200 - 0600; is 36 hours; the next tour is under 6 hours.
    bool Free2200To0600 = false;
    bool Free36Hours = false;
    bool DutyTourUnder6Hours = false;
};

struct EarliestSignOnShown {
    // The earliest sign-on as the data library words it; empty when there is none.
    QString Value;
    // Whether the 2200 - 0600 and the 36-hour assumptions may be ticked for the date.
    bool Free2200To0600Allowed = false;
    bool Free36HoursAllowed = false;
};
