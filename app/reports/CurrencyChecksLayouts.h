#pragma once
// The designs of the currency checks reports: one pilot's details and checks on
// portrait A4, and the checks in alert of all pilots grouped by base.
#include "ReportColumns.h"
#include "ReportLayout.h"

// Each report's checks in record order: the detail's boxes, their headings and the
// record set's fields; the due date and days only order the checks.
const ReportColumns& PilotCurrencyChecksColumns();
const ReportColumns& WendrelCurrencyChecksColumns();

ReportLayout PilotCurrencyChecksLayout();
ReportLayout WendrelCurrencyChecksLayout();
