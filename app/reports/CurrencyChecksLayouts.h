#pragma once
// The designs of the currency checks reports: one pilot's details and checks on
// portrait A4, and the checks in alert of all pilots grouped by base.
#include "ReportLayout.h"

ReportLayout PilotCurrencyChecksLayout();
ReportLayout WendrelCurrencyChecksLayout();
