#pragma once
// The all-pilots list of currency checks due, loaded hidden at start-up.

// After the printer dialog, prints every pilot's checks due as at the date.
void PrintCurrencyChecksDue(double dtWorkDate);
