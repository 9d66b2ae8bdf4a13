#include "FlightHoursSummary.h"

// Filled in with the pilot's figures once the summary text is built.
QString FlightHoursSummaryText(const QString&, double) { return QString(); }
