#pragma once
// The summary-of-experience report's design: landscape, 15,036 twips wide.
#include "ReportColumns.h"
#include "ReportLayout.h"

// The 25 detail columns in record order; the report-footer totals are "txt" + the
// fields from Instructor1 on.
const ReportColumns& ExperienceSummaryColumns();
ReportLayout ExperienceSummaryLayout(const ReportColumns& columns = ExperienceSummaryColumns());
