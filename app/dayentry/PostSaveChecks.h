#pragma once
// The checks after a day is stored: specialist or instructor hours above the day's
// logbook flight hours, and each warning the data library reports for the day.
// They only advise: the day is stored already and the move goes on.
#include <QString>
#include <QStringList>
#include <functional>

class Pilot;
struct LogbookDayTotals;

// totals: the day's rows of the logbook grid (GetLogbookDayTotals).
void PostSaveChecks(const LogbookDayTotals& totals, const ::Pilot& pilot, double date);
// An advisory message: exclamation icon, OK, the title "Warning".
void ShowWarning(const QString& text);

// The descriptions of the data library's warnings for a pilot's date, in order.
QStringList DayWarningDescriptions(const ::Pilot& pilot, double date);
using DayWarningsReader = std::function<QStringList(const ::Pilot& pilot, double date)>;
// Lets a test stand in for the library's warnings; an empty reader restores the library's.
void SetDayWarningsReader(DayWarningsReader reader);
