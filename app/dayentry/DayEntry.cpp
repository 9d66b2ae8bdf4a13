#include "DayEntry.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "DaySave.h"
#include "DayValidation.h"
#include "DayWindows.h"
#include "FlightSplit.h"
#include "LateNights.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "LogbookGrid.h"
#include "NewFileRollback.h"
#include "OrvDatabase.h"
#include "PilotDay.h"
#include "PilotFileWarnings.h"
#include "PilotFiles.h"
#include "PilotLogbook.h"
#include "PilotSummaryTotals.h"
#include "PilotWriteLock.h"
#include "PostSaveChecks.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "Security.h"
#include "SignOn.h"
#include "TextHelpers.h"
#include "ToolWindows.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "frmMain.h"
#include "frmSecurity.h"  // Security.h needs the whole dialog class
#include "frmSignOn.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

namespace {

QString PilotPath(const QString& pilotName) { return DataFolder() + pilotName; }

void ShowOpeningError(const QString& path) {
    ShowMessage(QStringLiteral("Error Opening File: ") + path.toUpper(), mbOKOnly | mbCritical,
                QStringLiteral("Error"));
}

// The open pilot's day files again after another pilot's failed to open, so the
// window never stays without them.
void ReopenCurrentPilotDays(DayEntrySession& session) {
    const QString& current = session.Program.CurrentPilotName;
    if (!current.isEmpty()) OpenExistingPilotDays(PilotPath(current), session.CurrentDays);
}

bool IsWholeDayTag(const QString& tag, double date) {
    bool ok = false;
    const long long tagDate = tag.section(u'_', 0, 0).toLongLong(&ok);
    return ok && static_cast<double>(tagDate) == std::floor(date);
}

}  // namespace

::Pilot CurrentPilot(const ProgramState& program) { return OrvDatabase().Pilots().Item(program.CurrentPilotName); }

void InstallDayReloadHook() {
    SetDayReloadHook([](const QString& pilotName, double date) {
        OrvDatabase().Pilots().Item(pilotName).Days().Item(date).Hours().Refresh();
    });
}

bool OpenPilot(DayEntrySession& session, const QString& path, const QString& pilotName, bool bAlreadyLoggedIn) {
    ProgramState& program = session.Program;
    if (!bAlreadyLoggedIn && !PilotLogIn(program, pilotName)) return false;
    OrvDatabase().Refresh();

    if (!OpenExistingPilotDays(path, session.CurrentDays)) {
        ShowOpeningError(path);
        ReopenCurrentPilotDays(session);
        return false;
    }
    // A pilot the data library could not load would have every save refused.
    const ::Pilots pilots = OrvDatabase().Pilots();
    if (!pilots.Exists(pilotName) || !pilots.Item(pilotName).IsUsable()) {
        ShowOpeningError(path);
        ReopenCurrentPilotDays(session);
        return false;
    }

    LoadPilotConfig(pilotName, program.CurrentPilotConfig);
    program.CurrentPilotName = pilotName;
    // Records lie in the order their dates were first stored: the last is the newest entry.
    session.CurrentWorkDate = session.CurrentDays.Day(session.CurrentDays.DayCount()).date();
    const double lastEntry = GetPilotLastEntryDate(pilotName);
    session.RequireWindow().ShowLastEntry(lastEntry);
    StoreLastEntryDate(program, lastEntry);
    session.RequireWindow().LoadPilot(program.CurrentPilotName, session.CurrentWorkDate);
    RefreshMainWindowForPilot(session);
    // Should the redisplay be refused, the boxes must hold this pilot's day, never the former pilot's entry.
    session.RequireWindow().ShowStoredDay(GetDayRecord(session.CurrentDays, session.CurrentWorkDate),
                                          GetDayRemarks(session.CurrentDays, session.CurrentWorkDate));
    session.DayChanged = false;
    RedisplayWorkDate(session);
    return true;
}

bool CheckNewPilotName(QString& pilotName) {
    pilotName = TrimChar(TrimTrailingBlanks(pilotName), QStringLiteral(" "));
    if (pilotName.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter a pilot name."), mbOKOnly | mbExclamation, QStringLiteral("Pilot"));
        return false;
    }
    if (!IsValidFileName(pilotName, false)) {
        ShowMessage(pilotName + QStringLiteral(" is not a valid filename.") + u'\r' +
                        QStringLiteral("Do not include the following characters: / :  * ? < > | \" ."),
                    mbOKOnly | mbExclamation, QStringLiteral("Error"));
        return false;
    }
    if (pilotName.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0) {
        ShowMessage(QStringLiteral("Admin is a reserved pilot name, please try again"), mbOKOnly | mbExclamation,
                    QStringLiteral("Error"));
        return false;
    }
    if (const QString problem = PilotNameProblem(pilotName); !problem.isEmpty()) {
        ShowMessage(problem, mbOKOnly | mbExclamation, QStringLiteral("Error"));
        return false;
    }
    // Files another pilot of the name left are never taken over.
    return !WarnIfPilotExists(pilotName) && !WarnIfLeftPilotFiles(pilotName);
}

bool CreatePilot(DayEntrySession& session, QString& pilotName, const QString& crewGroupName, double startDate,
                 bool bFromPilotList) {
    if (!CheckNewPilotName(pilotName)) return false;
    SetHourglass(true);
    struct HourglassOff {
        ~HourglassOff() { SetHourglass(false); }
    } hourglass;
    // A pilot whose files cannot all be made leaves none of them.
    QStringList files;
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        files << ResolvePilotFilePath(PilotPath(pilotName), kind);
    NewFileRollback made(files);

    SetPilotLastEntryDate(pilotName, startDate);
    if (!IsBlankText(crewGroupName)) {
        PilotConfigRecord read;
        LoadPilotConfig(pilotName, read);
        PilotConfigRecord config = read;
        const CrewGroup group = OrvDatabase().CrewGroups().Item(crewGroupName);
        config.setPilotCrewGroup(ToByte(group.TheType()));
        SavePilotConfigChanges(pilotName, read, config);
    }

    if (bFromPilotList) {
        // Creates the day file (with one record for today) and the remarks file.
        const bool created = OpenPilotDays(PilotPath(pilotName), session.ScratchDays);
        ClosePilotDays(session.ScratchDays);
        if (!created) {
            made.rollBack();
            ShowOpeningError(PilotPath(pilotName));
            return false;
        }
        if (!made.keep()) {
            ShowOpeningError(PilotPath(pilotName));
            return false;
        }
        return true;
    }
    if (!OpenPilotDays(PilotPath(pilotName), session.CurrentDays)) {
        made.rollBack();
        ShowOpeningError(PilotPath(pilotName));
        ReopenCurrentPilotDays(session);
        return false;
    }
    if (!made.keep()) {
        ShowOpeningError(PilotPath(pilotName));
        ReopenCurrentPilotDays(session);
        return false;
    }
    session.Program.CurrentPilotName = pilotName;
    OrvDatabase().Refresh();
    OrvDatabase().Pilots().Item(pilotName).Refresh();
    return true;
}

void RefreshMainWindowForPilot(DayEntrySession& session) {
    frmMain& form = session.RequireWindow();
    const PilotConfigRecord& config = session.Program.CurrentPilotConfig;
    const SummaryItemSetups items = CurrentPilot(session.Program).Settings().SummaryItemSetups();
    form.ShowPilotPanel(form.Pilot());
    form.ShowGpsCaptions(config);
    form.ShowConsecutiveDayLabels(config.UsesNonConsecutive());
    form.ShowSecondGpsBoxes(config.GPSUnits() == 2);
    form.ShowSummaryTitles(items, config.GPSUnits());
    form.ShowRemainingTotalsVisibility(items);
    form.FillAircraftCombo(config);
    form.ShowSetupCommand(SetupChangeAllowed(session.Program));
    RefreshSectorsFrame(session);
}

void RefreshSectorsFrame(DayEntrySession& session) {
    frmMain& form = session.RequireWindow();
    const bool partFour = session.Program.CurrentPilotConfig.CAOSetup() == dbCAO48DispensationPart4;
    form.ShowSectorsFrame(
        CurrentPilot(session.Program).Settings().SummaryItemSetups().ItemFromEnum(dbSummaryItemSectors, 1).Title(),
        partFour);
}

std::optional<DayRefusal> ShownDayRefusal(DayEntrySession& session) {
    frmMain& form = session.RequireWindow();
    form.StoreFlightSplit();
    form.StoreDuties();
    form.EndGridEdit();
    return ValidateDayFigures(form.readDayHours(), form.Logbook().LogbookDayHoursTenths(session.CurrentWorkDate),
                              form.Pilot().Settings().CrewGroup().TheType());
}

namespace {

bool GridHasRowsOn(const LogbookGrid& logbook, double date) {
    ::Rows rows = logbook.grid().Rows();
    const int16_t count = rows.Count();
    for (int16_t i = 1; i <= count; ++i)
        if (IsWholeDayTag(rows.Item(VariantValue(i)).Tag(), date)) return true;
    return false;
}

// Under the pilot's lock: the remarks, the day record and the grid. The reason a
// failed logbook save gives, with what of the day it stored and the day's figures
// put back in line with the logbook on disk; nothing when all went through.
// typedSaved: the logbook kept what was typed (only a day refused its figures).
std::optional<QString> StoreShownDay(DayEntrySession& session, const DayHoursFigures& figures, double newDate,
                                     bool& stored, bool& typedSaved) {
    frmMain& form = session.RequireWindow();
    const double workDate = session.CurrentWorkDate;
    const ::Pilot pilot = CurrentPilot(session.Program);
    const bool rowsShown = GridHasRowsOn(form.Logbook(), workDate);
    // Only what the user changed since the day was shown: another program's save stays.
    const DayAsShown shown = form.AsShown();
    if (RemarksChanged(figures, shown)) StoreDayRemarks(session.CurrentDays, workDate, figures.Remarks);
    pilot.Days().Item(newDate).Refresh();
    const bool dayWritten = StoreDay(session, figures, shown);
    stored = dayWritten || session.DayChanged;
    if (stored) {
        const PilotDay day = pilot.Days().Item(workDate);
        day.Hours().Refresh();
        PilotHours hours = day.Hours();
        if (SectorsChanged(figures, shown)) StoreSectors(hours, figures);
        ReadBackDayRecord(session, workDate);
    }
    // Should no display of a date follow (a refused logbook save), the page holds
    // what is stored: a later store does not write it again.
    if (stored || RemarksChanged(figures, shown))
        form.setAsShown({stored ? GetDayRecord(session.CurrentDays, workDate) : shown.Record, figures});
    std::optional<QString> failure;
    bool logbookSaved = false;
    if (form.GridEdited()) {
        try {
            LogbookSave(form, pilot);
            logbookSaved = true;
        } catch (const OrvError& error) {
            failure = error.description();
            // The library raises this one only once the logbook holds every entry
            // (the window's rows name this pilot and valid dates).
            typedSaved = error.number() == AppError::InvalidArgument;
            if (!typedSaved)
                *failure += QStringLiteral(
                    "\r\n\r\nThe day's duty times, sectors and remarks were stored as shown; "
                    "its logbook entries were not.");
        }
        stored = true;
    }
    // The figures came from the grid, which may show entries another program changed since.
    if (dayWritten || failure) {
        try {
            pilot.Logbook()->SaveDayFiguresFromEntries(workDate, rowsShown);
        } catch (const OrvError& error) {
            if (!failure) throw;
            *failure += QStringLiteral(
                            "\r\nIts flight figures could not be put back in line with the logbook on "
                            "disk: ") +
                        error.description();
        }
        ReadBackDayRecord(session, workDate);
    }
    // Outside the save: a display that fails after it reports its own error.
    if (logbookSaved) LogbookRefresh(form);
    return failure;
}

}  // namespace

bool GoToDate(DayEntrySession& session, double newDate, bool bStore) {
    frmMain& form = session.RequireWindow();
    const ProgramState& program = session.Program;
    double& workDate = session.CurrentWorkDate;
    const QString pilotName = program.CurrentPilotName;
    const PilotConfigRecord& config = program.CurrentPilotConfig;
    newDate = std::floor(newDate);

    // Every move starts from what is on disk; without the day files nothing can be stored,
    // and a pilot another program removed or renamed is not made again.
    if (!OpenExistingPilotDays(PilotPath(pilotName), session.CurrentDays)) {
        ShowOpeningError(PilotPath(pilotName));
        return false;
    }
    const ::Pilot pilot = CurrentPilot(program);
    pilot.Refresh();

    if (const std::optional<DayRefusal> refusal = ShownDayRefusal(session)) {
        form.showRefusal(*refusal);
        return false;
    }
    const DayHoursFigures figures = form.readDayHours();

    bool stored = false;
    if (bStore) {
        // One writer of the pilot's files from the first store to the last.
        std::optional<PilotWriteLock> lock(std::in_place, session.CurrentDays.DayFile.path());
        // The rows the user added or edited are checked against the logbook on disk
        // before anything of the date is stored.
        std::optional<QString> refusal;
        bool typedSaved = false;
        if (form.GridEdited()) refusal = form.Logbook().LogbookSaveRefusal();
        if (!refusal) refusal = StoreShownDay(session, figures, newDate, stored, typedSaved);
        lock.reset();  // the warnings below wait for the user, another program need not
        if (refusal) {
            form.Logbook().LogbookShowRefusedSave(*refusal, !typedSaved);
            return false;
        }
        if (stored) {
            if (workDate > GetPilotLastEntryDate(pilotName)) {
                form.ShowLastEntry(workDate);
                StoreLastEntryDate(session.Program, workDate);
            }
            if (!config.CorrowanExemptionX()) {
                FillLateNights(session, session.CurrentDays, config, workDate);
                LateNightWarnings(session.CurrentDays, config, workDate);
            }
            PostSaveChecks(GetLogbookDayTotals(form.Logbook(), workDate), form.Pilot(), workDate);
        }
    }

    const PilotSummaryLine line = GetPilotSummaryLine(pilotName, session.CurrentDays, newDate);
    form.ShowStoredDay(line.Day, GetDayRemarks(session.CurrentDays, newDate));
    form.ShowSummaryTotals(OrvDatabase().Pilots().Item(pilotName), line.Totals);
    RefreshSignOnWindow(session, form.Pilot(), newDate);
    if (!stored) FillLateNights(session, session.CurrentDays, config, newDate);
    form.ShowConsecutiveDays(newDate, config);
    form.ShowWorkDateInPicker(newDate);
    form.ShowTodayPanel();
    workDate = newDate;
    LogbookDisplayMonthIfDifferent(form, newDate);
    LogbookHighlightDayRows(form, newDate);
    form.SetControlFocus();
    session.DayChanged = false;
    return true;
}

bool RedisplayWorkDate(DayEntrySession& session) { return GoToDate(session, session.CurrentWorkDate, false); }

bool SaveCurrentDay(DayEntrySession& session) { return GoToDate(session, session.CurrentWorkDate, true); }

bool GoToNextDay(DayEntrySession& session) { return GoToDate(session, session.CurrentWorkDate + 1, true); }

bool GoToPreviousDay(DayEntrySession& session) { return GoToDate(session, session.CurrentWorkDate - 1, true); }

bool GoToLastEntry(DayEntrySession& session) {
    return GoToDate(session, GetPilotLastEntryDate(session.Program.CurrentPilotName), true);
}

bool GoToToday(DayEntrySession& session) { return GoToDate(session, Clock::todaySerial(), true); }

void HideMainWindow(DayEntrySession& session) {
    UnloadDayEntryToolWindows(session);
    session.RequireWindow().hide();
}

LogbookDayTotals GetLogbookDayTotals(const LogbookGrid& logbook, double date) {
    // Multi-engine then single-engine columns in (day, night) pairs.
    constexpr std::array<int16_t, 16> kEngineColumns = {18, 19, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 14, 15, 16, 17};
    constexpr int16_t kInstrumentFlightColumn = 26, kInstrumentGroundColumn = 27;
    constexpr std::array<int16_t, 3> kSpecialistColumns = {7, 8, 9};

    LogbookDayTotals totals;
    ::Rows rows = logbook.grid().Rows();
    const int16_t count = rows.Count();
    for (int16_t i = 1; i <= count; ++i) {
        const ::Row row = rows.Item(VariantValue(i));
        if (!IsWholeDayTag(row.Tag(), date)) continue;
        auto value = [&](int16_t column) { return logbook.CellHours(row.Cell(column)); };
        for (size_t c = 0; c < kEngineColumns.size(); c += 2) {
            totals.DayHours += value(kEngineColumns[c]);
            totals.NightHours += value(kEngineColumns[c + 1]);
        }
        totals.InstrumentFlightHours += value(kInstrumentFlightColumn);
        totals.InstrumentGroundHours += value(kInstrumentGroundColumn);
        for (int16_t column : kSpecialistColumns) totals.SpecialistHours += value(column);
    }
    totals.LogbookFlightHours = totals.DayHours + totals.NightHours;
    totals.InstrumentHours = totals.InstrumentFlightHours + totals.InstrumentGroundHours;
    return totals;
}
