#pragma once
// A date picker wide enough for every date its display format writes: its own size
// hint makes room for its first and last dates only, so "Wed 16 Dec 2026" would lose
// its last digit where the weekday or month names are wider than theirs.
class QDateEdit;

// Widens the picker's minimum (never narrows it) for its current font, locale and format.
void FitDateEditToFormat(QDateEdit* picker);

// Shows the locale's short date with four-digit years ("30/06/2020", "30.06.2020").
void ShowTypableDates(QDateEdit* picker);
