#pragma once
// The logbook report's design: A4 landscape, 15,095 twips wide.
#include "ReportColumns.h"
#include "ReportLayout.h"

// The detail columns in record order; the hours fields follow the first seven.
const ReportColumns& PilotLogbookColumns();
// The layout over a column table: the logbook's own, or one a test has changed.
ReportLayout PilotLogbookLayout(const ReportColumns& columns = PilotLogbookColumns());
