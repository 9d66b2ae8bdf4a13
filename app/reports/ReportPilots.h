#pragma once
// The pilots an all-pilots report covers: every pilot of the store in its order
// but those loaded as unusable, whose figures no report may print as if true.
// They are named in one message (ShowPilotsLeftOut).
#include "Pilot.h"
#include "PilotsLeftOut.h"

#include <QStringList>
#include <vector>

struct ReportPilots {
    std::vector<Pilot> Usable;
    QStringList LeftOut;
};

ReportPilots PilotsForReport();

class DayRecordSet;
// The pilot's day records read without writing; false, with the files closed,
// when they cannot be read whole: the report then leaves the pilot out.
bool ReadReportPilotDays(const QString& path, DayRecordSet& days);

#include "BandedReport.h"

// A banded report over every pilot: it remembers whom it left out, for the
// caller to name once the report is done.
class AllPilotsBandedReport : public BandedReport {
public:
    const QStringList& PilotsLeftOut() const { return leftOut_; }

protected:
    QStringList leftOut_;
};
