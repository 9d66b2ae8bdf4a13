#pragma once
// What every banded report shares: the one message for a failure while previewing,
// printing or exporting, and the text of a value in a report field.
#include "OrvVariant.h"

#include <QString>

class OrvError;

// "An error occured while attempting to print, please check your printer
// settings: " + the failure's description + ".", exclamation icon, "Tallowby".
void ReportPrintError(const OrvError& error);

// Integer, Long and String as they are; Single and Double "0.0"; a Date in the
// short date form; anything else (empty, Byte) "".
QString FormatReportValue(const OrvVariant& value);
// A Boolean has no report text.
inline QString FormatReportValue(bool) { return QString(); }
