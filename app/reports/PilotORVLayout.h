#pragma once
// The design of the duty and flight time report: a landscape A4 page of dates (or
// pilots) with their duty and flight figures and rolling totals.
#include "ReportLayout.h"

#include <QStringList>

// The record set's fields, in order.
const QStringList& PilotORVFields();
ReportLayout PilotORVLayout();
