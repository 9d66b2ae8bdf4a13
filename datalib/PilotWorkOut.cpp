/*
 * Runs the calculations shown for a pilot on a date and drops the results, so that one that fails
 * comes out as a readable message. The innermost function does the work and notes the current step
 * in a text. Its caller runs it for today and the last entry date, and turns a raised error into a
 * sentence naming the step and its file. The outer function repeats this for pilots of another
 * folder and then opens the program's own store again. The step texts tie the first two together,
 * as the file is looked up by their wording.
 */
#include "PilotWorkOut.h"

#include "AppErrors.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "PilotAircraftType.h"
#include "PilotCurrencyCheck.h"
#include "PilotExperience.h"
#include "PilotFiles.h"
#include "PilotLogbook.h"
#include "PilotSettings.h"
#include "Pilots.h"
#include "SummaryItemSetups.h"
#include "SummaryItemTable.h"
#include "VbFormat.h"

#include <QHash>
#include <cmath>
#include <memory>

void WorkOutPilot(const Pilot& pilot, double date, QString* part) {
    // Called before each step, so the text still names the step when it raises. The wording must
    // match the keys of kindOfPart below; a text not found there is reported under the day file.
    const auto working = [part](const char* what) {
        if (part) *part = QString::fromUtf8(what);
    };
    working("the day's figures");
    PilotDay day = pilot.Days().Item(date);
    // The results are thrown away; the calls are made because they raise when a figure cannot be
    // worked out.
    const PilotHours hours = day.Hours();
    (void)hours.DutyDay();
    (void)hours.FlightTime();
    (void)hours.Sectors();
    (void)day.Remarks();
    working("the summary items");
    const SummaryItemSetups setups = pilot.Settings().SummaryItemSetups();
    for (int16_t position = 1; position <= setups.Count(); ++position) {
        const SummaryItemSetup item = setups.Item(OrvVariant::fromInteger(position));
        if (item.TheType() != 0) (void)day.Summary(item.TheType(), item.TypeIndex());
    }
    working("the earliest sign-on");
    (void)day.EarliestSignOn()->Value();
    working("the logbook entries of the date");
    const PilotLogbookDay entries = pilot.Logbook()->Item(date);
    for (int16_t index = 1; index <= entries.Count(); ++index) (void)entries.Item(index).Command().TotalDayNight();
    working("the experience totals");
    const std::shared_ptr<PilotExperience> experience = pilot.Experience(date);
    (void)experience->GrandTotalFlyingHours();
    (void)experience->TotalAeronauticalExperience();
    working("the currency checks");
    // Held while its checks are walked: the loop would outlive a temporary.
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot.CurrencyChecks();
    for (const PilotCurrencyCheck& check : checks->Enumerator()) {
        (void)check.ExpiryDate();
        (void)check.AlertLevel(date);
    }
}

QString PilotWorkOutProblem(const QString& pilotName, const std::function<QString(int16_t kind)>& fileNameOf) {
    const Pilot opened = ::Pilots().Item(OrvVariant::fromString(pilotName));
    // An unusable pilot is reported before any calculation, with its own problem text.
    if (!opened.IsUsable())
        return QStringLiteral("'%1' cannot be opened: %2").arg(fileNameOf(pfkDays), opened.Problem());
    // The file each figure comes from first.
    static const QHash<QString, int16_t> kindOfPart{
        {QStringLiteral("the day's figures"), pfkDays},
        {QStringLiteral("the summary items"), pfkConfig},
        {QStringLiteral("the earliest sign-on"), pfkDays},
        {QStringLiteral("the logbook entries of the date"), pfkLogbook},
        {QStringLiteral("the experience totals"), pfkLogbook},
        {QStringLiteral("the currency checks"), pfkConfig},
    };
    std::vector<double> dates{Clock::todaySerial()};
    // A last entry date that is no date was refused with the configuration's check.
    const double lastEntry = std::floor(opened.Settings().LastEntryDate());
    // The floor drops a time of day, so a last entry made today equals the first date and is not
    // worked out twice; 0 adds no date.
    if (lastEntry != 0 && IsSerialInRange(lastEntry) && lastEntry != dates.front()) dates.push_back(lastEntry);
    // Worked out in memory: the check writes no file of the folder.
    const ReadOnlySummaryItems readOnlyItems;
    // Both read-only objects have to live through the loop; as locals they end on every way out of
    // the function.
    const ReadOnlyAircraftTypes readOnlyTypes(pilotName);
    for (const double date : dates) {
        // Declared outside the try so the handler can read it, and fresh for each date.
        QString part;
        try {
            WorkOutPilot(opened, date, &part);
        } catch (const OrvError& error) {
            const int16_t kind = kindOfPart.value(part, pfkDays);
            return QStringLiteral("'%1': %2 of %3 cannot be worked out (error %4: %5).")
                .arg(fileNameOf(kind), part, FormatDate(date, QStringLiteral("dd-mmm-yy")))
                .arg(error.number())
                .arg(error.description());
        }
    }
    return {};
}

QString PilotsWorkOutProblemIn(const QString& folder, const QStringList& pilotNames) {
    // Folder and mode are noted before the loop, because opening another folder changes the
    // current store.
    const QString storeFolder = GetDataDirectory();
    const bool storeReadOnly = CurrentStore().ReadOnly;
    QString problem;
    try {
        for (const QString& pilot : pilotNames) {
            // Only read, so the open makes no file in the folder.
            OpenDataStoreReadOnly(folder, pilot);
            problem = PilotWorkOutProblem(
                pilot, [&](int16_t kind) { return GetFileNameFromPath(ResolvePilotFilePath(folder, pilot, kind)); });
            if (!problem.isEmpty()) break;
        }
    } catch (const OrvError& error) {
        problem = error.description();
    }
    // Reached after a full loop, a break or a caught error, so the store is restored in each case.
    // A writable store without a folder is not reopened.
    try {
        if (storeReadOnly)
            OpenDataStoreReadOnly(storeFolder);
        else if (!storeFolder.isEmpty())
            OpenDataStore(storeFolder);
    } catch (const OrvError& error) {
        // A problem already found with a pilot takes precedence over a failure to reopen.
        if (problem.isEmpty()) problem = error.description();
    }
    return problem;
}
