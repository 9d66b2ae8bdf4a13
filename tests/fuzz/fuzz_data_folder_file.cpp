// Fuzz target: one file of a data folder holds the input (which one is fixed when
// the target is built: ORV_FUZZ_FILE), the others are the sample pilot's. The
// folder is opened as the programs open it and every pilot is walked the way the
// main window and orv-figures walk it. A damaged file may be refused with the
// library's error; anything else (a crash, another exception, a hang) is a fault.
#include "FuzzScratch.h"

#include "DateSerial.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "Pilot.h"
#include "PilotCurrencyCheck.h"
#include "PilotExperience.h"
#include "PilotLogbook.h"
#include "Pilots.h"
#include "ReadWholePilot.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <cstddef>
#include <cstdint>

namespace {

// The sample files every input is placed among: "<kind>/sample" of the corpus.
const char* const kSampleFiles[][2] = {
    {"days", "Alice Abbott.60D"},     {"remarks", "Alice Abbott.60R"},        {"config", "Alice Abbott.60C"},
    {"logbook", "Alice Abbott.60L"},  {"aircraft-types", "Alice Abbott.60A"}, {"aircraft", "Aircraft.dat"},
    {"options", "GlobalOptions.dat"},
};

const QHash<QString, QByteArray>& sampleFiles() {
    static const QHash<QString, QByteArray> files = [] {
        QHash<QString, QByteArray> read;
        for (const auto& [kind, name] : kSampleFiles)
            read.insert(QString::fromUtf8(name), ReadWholeFile(QStringLiteral(ORV_FUZZ_CORPUS) + u'/' +
                                                               QString::fromUtf8(kind) + QStringLiteral("/sample")));
        return read;
    }();
    return files;
}

const QDate kToday(2024, 6, 30);

void walkFolder(const QString& folder) {
    OrvDatabase database;
    database.OpenDatabase(folder);
    ::Pilots pilots = database.Pilots();
    for (const Pilot& pilot : pilots.Enumerator()) {
        if (!pilot.IsUsable()) continue;
        // Every step may refuse a damaged value with the library's error; the walk
        // goes on with the next one.
        for (const QDate& date : {kToday, kToday.addDays(-29)}) {
            try {
                ReadWholePilot(pilot, SerialFromDate(date));
            } catch (const OrvError&) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpFuzzProcess();
    Clock::setSource([] { return QDateTime(kToday, QTime(12, 0)); });
    const QString folder = FreshScratchFolder();
    const QString fuzzed = QStringLiteral(ORV_FUZZ_FILE);
    for (auto it = sampleFiles().cbegin(); it != sampleFiles().cend(); ++it)
        WriteScratchFile(folder + u'/' + it.key(), it.key() == fuzzed ? QByteArray(reinterpret_cast<const char*>(data),
                                                                                   static_cast<qsizetype>(size))
                                                                      : it.value());
    try {
        walkFolder(folder);
    } catch (const OrvError&) {
        // The folder as a whole refused: the message is the user's answer.
    }
    return 0;
}
