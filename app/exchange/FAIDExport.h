#pragma once
// The roster of duty periods the fatigue-analysis tool FAID reads: one line per
// duty period of the chosen pilots over a date range, "NAME,d mmm yyyy hhmm,d mmm
// yyyy hhmm", a name holding a comma or a quote quoted as in the day export. Day
// files are only read; the roster is written under a temporary name and renamed
// over the path once whole.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class DayRecord;

class FAIDExport {
public:
    double BeginningDate = 0;
    double EndingDate = 0;
    QString ExportFilePath;
    QString PilotDirectory;

    std::function<void(int16_t intPercent)> Percentage;

    // Writes the roster; false when the file could not be written (it is left as it was).
    // A pilot the store loaded as unusable, whose day file cannot be read, or whose
    // name is not Windows-1252 text, is left out of the roster and named in PilotsLeftOut.
    bool Export(const QStringList& colPilots);

    QStringList PilotsLeftOut;
};

// The roster lines of one day record (none, one or two), each ended by CR LF.
QByteArray FAIDRosterLines(const QString& pilotName, const DayRecord& day);
