#pragma once
// The hours boxes of the windows (the Day Hours page, Setup's starting hours): the
// program fills them with hours text and reads back the value it filled them with
// while the user has not changed the text, so a box shown as "01.3" for 1.25 hours
// still holds 1.25, and "1234,6" under a decimal comma is never read as 1234.
class QLineEdit;
class QString;

// Shows the hours in the box (its change handlers run) and keeps them as its filled value.
void FillHoursBox(QLineEdit* box, double hours, const QString& pattern);

// The box's hours: its filled value while its text is the filled text, else the
// typed text read as hours (the locale's decimal point or ".").
double HoursInBox(const QLineEdit* box);
