#pragma once
// The flight and duty times audit of every pilot over a date range, printed
// straight to the printer: a title block, one line per pilot with its eighteen
// peak-time values and a closing line of the averages.
class LinePrinter;
class PilotPeakTimes;

class TarrowinORVAuditReport {
public:
    // After the printer dialog (Cancel prints nothing), works the values out and
    // prints them on the program's printer, landscape when the page is narrower
    // than the widest column. Pilots left out are named after printing.
    void DoPrint(double dtStartDate, double dtEndDate);
};

// The widest column ends here, in twips from the printable area's left.
constexpr int kAuditWidestColumn = 15230;

// Prints the audit of the worked-out values as one document. A page too narrow
// for the widest column even in landscape raises the report-width error.
void PrintAudit(LinePrinter& printer, const PilotPeakTimes& peaks, double dtStartDate, double dtEndDate);
