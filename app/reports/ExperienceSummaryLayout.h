#pragma once
// The summary-of-experience report's design: landscape, 15,036 twips wide.
#include "ReportLayout.h"

#include <QStringList>

ReportLayout ExperienceSummaryLayout();
// The 25 fields in record order; the report-footer totals are "txt" + the fields
// from Instructor1 on.
const QStringList& ExperienceSummaryFields();
