#pragma once
// A pilot's flight hours as at a date, as the past experience window shows them
// beside the brought-forward hours it edits.
#include <QString>

// Lines ended by CR LF, read from the pilot's own files in the data folder.
QString FlightHoursSummaryText(const QString& strPilotName, double dtDate);
