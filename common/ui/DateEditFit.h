#pragma once
// A date picker wide enough for every date its display format writes: its own size
// hint makes room for its first and last dates only, so "Wed 16 Dec 2026" would lose
// its last digit where the weekday or month names are wider than theirs.
class QDateEdit;

// Widens the picker's minimum (never narrows it) for its current font, locale and format.
void FitDateEditToFormat(QDateEdit* picker);

// Shows the locale's short date with four-digit years ("30/06/2020", "30.06.2020")
// and selects the whole text whenever the picker takes the focus, by a click too, so
// a whole date typed in the locale's order replaces the shown one and is taken. (A
// click alone would leave the caret in one section, which takes only the first digits.)
void ShowTypableDates(QDateEdit* picker);
