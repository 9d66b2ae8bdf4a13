#pragma once
// The design of the duty and flight time report: a landscape A4 page of dates (or
// pilots) with their duty and flight figures and rolling totals.
#include "ReportColumns.h"
#include "ReportLayout.h"

// The detail columns in record order.
const ReportColumns& PilotORVColumns();
ReportLayout PilotORVLayout(const ReportColumns& columns = PilotORVColumns());
