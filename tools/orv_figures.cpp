// orv-figures: opens a data folder through the data library and prints, as one
// JSON document, what it computes for each pilot on one date.
#include "DataStore.h"
#include "DateSerial.h"
#include "JsonWriter.h"
#include "LogbookSaveMarker.h"
#include "NumericLocale.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "Pilot.h"
#include "PilotCurrencyCheck.h"
#include "PilotExperience.h"
#include "PilotLogbook.h"
#include "PilotReadAhead.h"
#include "Pilots.h"
#include "ToolSupport.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const char* const kTool = "orv-figures";

const char* const kUsage =
    "Usage: orv-figures --data FOLDER [--pilot NAME] --date YYYY-MM-DD [--threads N]\n"
    "\n"
    "Opens FOLDER as the programs do (the library may bring old files up to date, so\n"
    "work on a copy) and prints one JSON document: for every pilot, or the one named,\n"
    "the day's figures, every summary item in display order, the earliest sign-on\n"
    "with no rest claims, the logbook entries of the date, the experience totals up\n"
    "to the date and the currency checks as due on it.\n"
    "\n"
    "A pilot that cannot be read is printed with its name and a \"problem\" in words\n"
    "instead of its figures; every other pilot is printed as usual.\n"
    "\n"
    "--threads N opens the folder and works the pilots out on N threads (1 to 256;\n"
    "by default one per core); the output is the same whatever N is.\n"
    "\n"
    "Exit codes: 0 printed; 1 the folder could not be opened or read; 2 bad options,\n"
    "or a pilot or date that does not exist; 3 printed, but some pilots could not be\n"
    "read (their entries hold a \"problem\").\n";

void WriteVariant(JsonWriter& json, const OrvVariant& value) {
    switch (value.kind()) {
    case OrvVariant::Kind::Empty: json.null(); break;
    case OrvVariant::Kind::Byte:
    case OrvVariant::Kind::Integer:
    case OrvVariant::Kind::Long: json.value(value.toWholeNumber()); break;
    case OrvVariant::Kind::Single: json.value(static_cast<float>(value.toReal())); break;
    case OrvVariant::Kind::Double: json.value(value.toReal()); break;
    case OrvVariant::Kind::Date: json.value(IsoDateText(value.toReal())); break;
    case OrvVariant::Kind::String: json.value(value.toText()); break;
    }
}

void WriteDay(JsonWriter& json, PilotDay& day) {
    const PilotHours hours = day.Hours();
    json.key("day");
    json.beginObject();
    json.key("date");
    json.value(IsoDateText(day.TheDate()));
    json.key("duty");
    json.beginArray();
    for (int16_t period = 1; period <= 2; ++period) {
        json.beginArray();
        json.value(hours.Duty(period)->TimeOn);
        json.value(hours.Duty(period)->TimeOff);
        json.endArray();
    }
    json.endArray();
    json.key("duty_time");
    json.value(hours.DutyDay());
    json.key("flight");
    json.value(hours.FlightTime());
    json.key("instrument");
    json.value(hours.InstrumentFlightTime());
    json.key("night");
    json.value(hours.NightFlightTime());
    json.key("night_takeoffs");
    json.value(static_cast<int16_t>(hours.NightTakeOffs));
    json.key("night_landings");
    json.value(static_cast<int16_t>(hours.NightLandings));
    json.key("sectors");
    json.value(hours.Sectors());
    json.key("remarks");
    json.value(day.Remarks());
    json.endObject();
}

void WriteSummary(JsonWriter& json, const Pilot& pilot, PilotDay& day) {
    const SummaryItemSetups setups = pilot.Settings().SummaryItemSetups();
    json.key("summary");
    json.beginArray();
    for (int16_t position = 1; position <= setups.Count(); ++position) {
        const SummaryItemSetup item = setups.Item(OrvVariant::fromInteger(position));
        if (item.TheType() == 0) continue;  // no item holds this position
        QString description;
        try {
            description = item.Description();
        } catch (const OrvError&) {
            // Kinds outside the description table have none.
        }
        json.beginObject();
        json.key("type");
        json.value(item.TheType());
        json.key("index");
        json.value(item.TypeIndex());
        json.key("description");
        json.value(description);
        json.key("value");
        WriteVariant(json, day.Summary(item.TheType(), item.TypeIndex()));
        json.endObject();
    }
    json.endArray();
}

void WriteEarliestSignOn(JsonWriter& json, PilotDay& day) {
    const std::shared_ptr<PilotDayEarliestSignOn> signOn = day.EarliestSignOn();
    const QString text = signOn->Value();
    json.key("earliest_sign_on");
    json.beginObject();
    json.key("text");
    json.value(text);
    json.key("defined");
    json.value(signOn->Defined());
    if (signOn->Defined()) {
        json.key("day_offset");
        json.value(static_cast<int64_t>(std::llround(signOn->TheDate() - day.TheDate())));
        json.key("time");
        json.value(signOn->Time()->Value());
    }
    json.endObject();
}

void WriteLogbook(JsonWriter& json, const Pilot& pilot, double date) {
    const PilotLogbookDay entries = pilot.Logbook()->Item(date);
    const int16_t count = entries.Count();
    float flight = 0;
    for (int16_t index = 1; index <= count; ++index) {
        const PilotLogbookEntry entry = entries.Item(index);
        flight = flight + entry.ICUS().TotalDayNight();
        flight = flight + entry.Dual().TotalDayNight();
        flight = flight + entry.Command().TotalDayNight();
        flight = flight + entry.CoPilot().TotalDayNight();
    }
    json.key("logbook");
    json.beginObject();
    json.key("entries");
    json.value(count);
    json.key("flight_hours");
    json.value(flight);
    json.endObject();
}

void WriteExperience(JsonWriter& json, const Pilot& pilot, double date) {
    const std::shared_ptr<PilotExperience> experience = pilot.Experience(date);
    json.key("experience");
    json.beginObject();
    json.key("grand_total_flying_hours");
    json.value(experience->GrandTotalFlyingHours());
    json.key("total_aeronautical_experience");
    json.value(experience->TotalAeronauticalExperience());
    json.endObject();
}

void WriteCurrency(JsonWriter& json, const Pilot& pilot, double date) {
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot.CurrencyChecks();
    json.key("currency");
    json.beginArray();
    for (const PilotCurrencyCheck& check : checks->Enumerator()) {
        json.beginObject();
        json.key("name");
        json.value(check.Name());
        json.key("expiry");
        json.value(check.ExpiryDate());
        json.key("days_due");
        try {
            json.value(check.DaysDue(date));
        } catch (const OrvError&) {
            // An expiry that is not a date has no days due.
            json.null();
        }
        json.key("alert");
        json.value(static_cast<int32_t>(check.AlertLevel(date)));
        json.endObject();
    }
    json.endArray();
}

// One pilot's figures; false when the pilot cannot be read, whose entry then holds
// its name and the problem instead of the figures.
bool WritePilot(JsonWriter& json, const Pilot& pilot, double date) {
    json.beginObject();
    json.key("name");
    json.value(pilot.EntryName());  // the store's spelling, however the pilot was asked for
    const auto writeProblem = [&json](const QString& problem) {
        json.key("problem");
        json.value(problem);
        json.endObject();
        return false;
    };
    if (!pilot.IsUsable()) return writeProblem(pilot.Problem());
    const JsonWriter::Mark figures = json.mark();
    const char* part = "the day's figures";
    try {
        PilotDay day = pilot.Days().Item(date);
        WriteDay(json, day);
        part = "the summary items";
        WriteSummary(json, pilot, day);
        part = "the earliest sign-on";
        WriteEarliestSignOn(json, day);
        part = "the logbook entries of the date";
        WriteLogbook(json, pilot, date);
        part = "the experience totals";
        WriteExperience(json, pilot, date);
        part = "the currency checks";
        WriteCurrency(json, pilot, date);
    } catch (const OrvError& failure) {
        json.rollback(figures);
        return writeProblem(QString::fromUtf8(part) + QStringLiteral(" cannot be worked out (") +
                            OrvErrorText(failure) + u')');
    }
    json.endObject();
    return true;
}

struct PilotFigures {
    QByteArray json;
    bool read = false;
};

PilotFigures FiguresOf(const Pilot& pilot, double date) {
    JsonWriter json;
    const bool read = WritePilot(json, pilot, date);
    return {json.text(), read};
}

// Pilots from..end on up to `threads` threads, each pilot's figures into its own slot.
void FiguresSideBySide(const std::vector<Pilot>& pilots, size_t from, double date, unsigned threads,
                       std::vector<PilotFigures>& figures) {
    std::atomic<size_t> next{from};
    const auto work = [&] {
        for (size_t i; (i = next++) < pilots.size();) figures[i] = FiguresOf(pilots[i], date);
    };
    std::vector<std::thread> workers;
    const size_t count = std::min<size_t>(threads, pilots.size() - std::min(from, pilots.size()));
    for (size_t k = 1; k < count; ++k) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
}

// Every pilot's figures, in pilot order. A pilot's figures touch its own entry of
// the store, and the folder's summary table, which gains the rows it lacks in the
// order they are first asked for. So pilots are worked out one by one until one's
// figures are whole (those rows are then in place), and the rest side by side;
// should the table still have changed meanwhile, it is put back and the rest are
// worked out again one by one, so the table and its file end as one thread leaves them.
std::vector<PilotFigures> FiguresOfPilots(const std::vector<Pilot>& pilots, double date, unsigned threads) {
    std::vector<PilotFigures> figures(pilots.size());
    size_t next = 0;
    while (next < pilots.size()) {
        figures[next] = FiguresOf(pilots[next], date);
        if (figures[next++].read) break;
    }
    if (threads <= 1 || next >= pilots.size()) {
        for (; next < pilots.size(); ++next) figures[next] = FiguresOf(pilots[next], date);
        return figures;
    }
    GlobalOptionsRecord& table = CurrentStore().OptionsRecord;
    const GlobalOptionsRecord before = table;
    FiguresSideBySide(pilots, next, date, threads, figures);
    if (table.encode() != before.encode()) {
        table = before;
        for (; next < pilots.size(); ++next) figures[next] = FiguresOf(pilots[next], date);
    }
    return figures;
}

// A pilot or date the folder does not have: the options themselves were fine.
int NotThere(const QString& message) {
    PrintToolError(kTool, message);
    return ToolExit::BadRequest;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PinNumericLocale();
    int exitCode = ToolExit::Success;
    const std::optional<ToolOptions> options = ReadToolOptions(
        kTool, kUsage, app.arguments().mid(1),
        {QStringLiteral("data"), QStringLiteral("pilot"), QStringLiteral("date"), QStringLiteral("threads")},
        {QStringLiteral("data"), QStringLiteral("date")}, exitCode);
    if (!options) return exitCode;
    const QString dateText = options->values.value(QStringLiteral("date"));
    const std::optional<double> date = ParseIsoDate(dateText);
    if (!date) return NotThere(QStringLiteral("no such date \"%1\" (write it YYYY-MM-DD)").arg(dateText));

    if (options->values.contains(QStringLiteral("threads"))) {
        const std::optional<long long> threads =
            ParseBoundedNumber(options->values.value(QStringLiteral("threads")), 1, 256);
        if (!threads) return RefuseToolOptions(kTool, QStringLiteral("--threads takes a whole number from 1 to 256"));
        SetFolderOpenThreads(static_cast<unsigned>(*threads));
    }

    const QString folder = options->values.value(QStringLiteral("data"));
    OrvDatabase database;
    SetCutShortSaveRepair(false);  // a save cut short is reported, never finished by a tool that reads
    try {
        database.OpenDatabase(folder);
    } catch (const OrvError& failure) {
        PrintToolError(kTool, QStringLiteral("cannot open the data folder %1: %2").arg(folder, OrvErrorText(failure)));
        return ToolExit::Failure;
    }
    for (const QString& problem : database.LoadProblems()) PrintToolError(kTool, QStringLiteral("warning: ") + problem);

    ::Pilots pilots = database.Pilots();
    std::vector<Pilot> chosen;
    if (options->values.contains(QStringLiteral("pilot"))) {
        // The pilot spelled exactly so, else the first whose name equals it ignoring letter case.
        const QString name = options->values.value(QStringLiteral("pilot"));
        if (!pilots.Exists(name)) return NotThere(QStringLiteral("no pilot named \"%1\" in %2").arg(name, folder));
        chosen.push_back(pilots.Item(OrvVariant::fromString(name)));
    } else {
        chosen = pilots.Enumerator();
    }

    JsonWriter json;
    bool everyPilotRead = true;
    json.beginObject();
    json.key("pilots");
    json.beginArray();
    for (const PilotFigures& figures : FiguresOfPilots(chosen, *date, FolderOpenThreads())) {
        json.newline();
        json.written(figures.json);
        if (!figures.read) everyPilotRead = false;
    }
    json.endArray();
    json.endObject();
    json.newline();
    std::fwrite(json.text().constData(), 1, static_cast<size_t>(json.text().size()), stdout);
    std::fflush(stdout);
    // Every file the open wrote is closed; the store is left to the system, since
    // taking it apart record by record costs a tenth of the whole run.
    std::_Exit(everyPilotRead ? ToolExit::Success : ToolExit::SomePilotsUnreadable);
}
