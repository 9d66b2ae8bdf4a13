#pragma once
// The logbook report's design: A4 landscape, 15,095 twips wide.
#include "ReportLayout.h"

#include <QStringList>

ReportLayout PilotLogbookLayout();
// The detail fields in record order; the hours fields follow the first seven.
const QStringList& PilotLogbookFields();
