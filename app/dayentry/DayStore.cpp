/*
 * Carries a day both ways between the page's figures and the pilot's files. StoreDay builds a
 * record from the figures, stops when it equals the stored one, and otherwise saves it and then
 * the next date's record; sectors go through the data library and remarks to a file of their own.
 * The display functions take records, totals and settings and put them on the main window, which
 * must exist before they are called. After StoreSectors, ReadBackDayRecord is what brings the
 * loaded days back in step with the file.
 */
#include "DayStore.h"

#include "CheckedInt.h"
#include "DayHoursRecord.h"
#include "Constants.h"
#include "DayEntry.h"
#include "DayWindows.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotDay.h"
#include "PilotHours.h"
#include "ProgramState.h"
#include "TextHelpers.h"
#include "VbFormat.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

namespace {

// Positions up to 14 hold tenths, so 125 shows as 12.5. The others are whole numbers, cut by the
// cast: 16 and 19 go through FormatOrNA, 21 and up through FormatCountOrNow, and 15, 17, 18 and 20
// print as they are.
QString SummaryPositionText(int k, double value) {
    if (k <= 14) return FormatOneDecimal(value / 10);
    if (k == 16 || k == 19) return FormatOrNA(static_cast<int32_t>(value));
    if (k >= 21) return FormatCountOrNow(static_cast<long long>(value));
    return QString::number(static_cast<int32_t>(value));
}

SummaryItemSetups CurrentSummaryItems() { return CurrentPilot().Settings().SummaryItemSetups(); }

}  // namespace

double BoxValue(const QLineEdit* box) { return Val(box->text()); }

bool StoreDay(DayRecordSet& days, double date, const PilotConfigRecord& config, const DayHoursFigures& figures) {
    const int16_t index = FindDayIndex(days, date);
    // An index of 0 or less means the set has no such date; the built record is then compared with
    // a default one.
    const DayRecord stored = index > 0 ? days.Day(index) : DayRecord();
    // Duty that began the day before can end on this date: 2200 to 0200 leaves two hours here, so
    // the earlier day's times are needed as well.
    const DutyTimes previous = GetDutyTimesArray(GetDayRecord(days, date - 1));
    const DayRecord built = BuildDayRecord(figures, GetDayRecord(days, date), date, previous, config);
    // Leaving here touches neither this date nor the next one.
    if (DayRecordsEqual(built, stored)) return false;

    const QString& pilotName = Program().CurrentPilotName;
    SaveDayRecord(built, days, pilotName);
    // The next day takes over the part of this day's duty that ran past midnight.
    DayRecord next = GetDayRecord(days, date + 1);
    // Uses the record just built as the day before, so the carried part matches what was saved
    // above.
    next.setField(dayFieldDutyTime,
                  DutyMinutesForDay(GetDutyTimesArray(next), GetDutyTimesArray(built), config, false, true));
    SaveDayRecord(next, days, pilotName);
    return true;
}

void StoreSectors(PilotHours& hours, const DayHoursFigures& figures) {
    hours.setSectors(RealToInt16(figures.Sectors));
    hours.Save();
}

// Works on the shared day entry state, not on a set passed in. Without it a later StoreDay would
// compare against the record as it was before the library's save.
void ReadBackDayRecord(double date) { ReloadDayRecord(DayEntry().CurrentDays, date); }

void StoreDayRemarks(DayRecordSet& days, double date, const QString& remarks) {
    DayRemarksRecord record;
    record.setRemarksDate(date);
    record.setRemarks(remarks);
    SaveDayRemarks(days.RemarksFile, record);
}

void ShowDayAndTotals(const QString& pilotName, const PilotSummaryLine& line, const QString& remarks) {
    ShowDayRecord(line.Day, remarks);
    ShowSummaryTotals(OrvDatabase().Pilots().Item(pilotName), line.Totals);
}

// The sectors are not taken from the record: they are looked up in the library under the record's
// date, so the record must carry the date it is shown for.
void ShowDayRecord(const DayRecord& record, const QString& remarks) {
    frmMain& form = RequireMainWindow();
    const int16_t sectors = form.Pilot().Days().Item(record.date()).Hours().Sectors();
    // The duty time is held in tenths of an hour: 85 shows as 8.5.
    form.showDayHours(FiguresFromRecord(record, sectors, remarks), record.field(dayFieldDutyTime) / 10.0);
}

void ShowSummaryTotals(const ::Pilot& /*pilot*/, const PilotSummaryTotals& totals) {
    frmMain& form = RequireMainWindow();
    // Position and label numbers agree from 1 to 27; the positions after that need their own
    // format or their own label.
    for (int k = 1; k <= 27; ++k) form.setTotal(k, SummaryPositionText(k, totals.Position(k)));
    form.setTotal(28, FormatOrDashes(static_cast<int32_t>(totals.Position(28))));
    form.lblInstrumentGroundTotal->setText(FormatOneDecimal(totals.Position(40) / 10));
    // Position 66 is formatted as it stands, while position 40 above is divided by ten first.
    form.lblInstrumentTimeTotal->setText(FormatNumber(static_cast<float>(totals.Position(66)), QStringLiteral("0.0")));
    form.lblSectorsTotal1->setText(QString::number(static_cast<int32_t>(totals.Position(61))));
}

void ShowStoredWorkDay(const QString& remarks) {
    // Takes the record from the loaded days, so what was typed but not stored is replaced on the
    // page.
    const DayEntryState& state = DayEntry();
    ShowDayRecord(GetDayRecord(state.CurrentDays, state.CurrentWorkDate), remarks);
}

void ShowConsecutiveDays(double date, const PilotConfigRecord& config) {
    frmMain& form = RequireMainWindow();
    const bool uses = config.UsesNonConsecutive();
    const double start = config.NonConsecutiveDate();
    form.lblConsecDay[0]->setText(u'#' + QString::number(ConsecutiveDayNumber(date, 7, uses, start)));
    form.lblConsecDay[1]->setText(u'#' + QString::number(ConsecutiveDayNumber(date, 14, uses, start)));
}

void SetLastEntryDate(double date) {
    RequireMainWindow().pnlLastEntry->setText(QStringLiteral("Last Entry: ") + FormatDate(date, QStringLiteral("short date")));
    const QString& pilotName = Program().CurrentPilotName;
    // The file is written before the copies are refreshed, so that they pick up the new date and
    // not the old one.
    SetPilotLastEntryDate(pilotName, date);
    // The library and the program's copy of the configuration take the new date too.
    RefreshCopiesOfPilotConfig(pilotName);
}

void ShowPilotPanel(const ::Pilot& pilot) {
    RequireMainWindow().pnlPilotName->setText(pilot.Settings().CrewGroup().NameSingular() + QStringLiteral(":  ") +
                                              pilot.Name());
}

void ShowGpsCaptions(const PilotConfigRecord& config) {
    frmMain& form = RequireMainWindow();
    form.chkInstr[4]->setText(TrimTrailingBlanks(config.GPSName(1)));
    form.chkInstr[5]->setText(TrimTrailingBlanks(config.GPSName(2)));
    // Aligned after the captions are set, because the fit depends on the new text.
    AlignCheckBoxToCaption(form.chkInstr[4]);
    AlignCheckBoxToCaption(form.chkInstr[5]);
}

void ShowConsecutiveDayLabels(bool usesNonConsecutive) {
    frmMain& form = RequireMainWindow();
    for (QLabel* label : form.lblConsecDay) label->setVisible(usesNonConsecutive);
}

// ShowSummaryTitles sets these same four widgets from the configuration, so whichever of the two
// runs last decides what is seen.
void ShowSecondGpsBoxes(bool visible) {
    frmMain& form = RequireMainWindow();
    form.chkInstr[5]->setVisible(visible);
    form.lblTotal[27]->setVisible(visible);
    form.lblGPSnpa->setVisible(visible);
    form.lblTotal[25]->setVisible(visible);
}

void ShowSummaryTitles() {
    frmMain& form = RequireMainWindow();
    const SummaryItemSetups items = CurrentSummaryItems();
    const Constants constants;
    auto title = [&](int32_t kind, int16_t index) { return items.ItemFromEnum(kind, index).Title(); };

    // Entry i - 1 gives the label for total i: duty total 1 has its title in lblName[4] and its
    // value in lblTotal[1]. Two entries mean MaxDutyTotals must not exceed 2.
    constexpr std::array<int, 2> kDutyTitles = {4, 5}, kDutyTotals = {1, 2};
    for (int16_t i = 1; i <= constants.MaxDutyTotals(); ++i) {
        QLabel* label = form.lblName[static_cast<size_t>(kDutyTitles[static_cast<size_t>(i - 1)])];
        label->setText(title(dbSummaryItemDutyCompletedTime, i));
        label->setVisible(true);
        form.lblTotal[static_cast<size_t>(kDutyTotals[static_cast<size_t>(i - 1)])]->setVisible(true);
    }
    // The titles are not in sequence: flight total 3 uses lblName[0] with lblTotal[7].
    // MaxFlightTotals must not exceed the four entries.
    constexpr std::array<int, 4> kFlightTitles = {7, 8, 0, 9}, kFlightTotals = {5, 6, 7, 8};
    for (int16_t i = 1; i <= constants.MaxFlightTotals(); ++i) {
        QLabel* label = form.lblName[static_cast<size_t>(kFlightTitles[static_cast<size_t>(i - 1)])];
        label->setText(title(dbSummaryItemFlightCompletedTime, i));
        label->setVisible(true);
        form.lblTotal[static_cast<size_t>(kFlightTotals[static_cast<size_t>(i - 1)])]->setVisible(true);
    }
    form.lblName[13]->setText(title(dbSummaryItemNightFlightTime, 1));
    form.lblName[11]->setText(title(dbSummaryItemInstrumentGround, 1));
    form.lblInstrumentFlightOrSimTotalLabel->setText(title(dbSummaryItemInstrumentFlightTime, 1));
    form.lblInstrumentTimeTotalTitle->setText(title(dbSummaryItemInstrumentTime, 1));
    form.lblName[35]->setText(title(dbSummaryItemInstrumentFlightCheck, 1));

    const int gpsUnits = Program().CurrentPilotConfig.GPSUnits();
    const int maxGps = constants.MaxGPSApproaches();
    form.chkInstr[4]->setVisible(gpsUnits != 0 && maxGps > 0);
    form.lblTotal[26]->setVisible(gpsUnits != 0 && maxGps > 0);
    // The second unit's box needs two units and room for two approaches, but lblGPSnpa and
    // lblTotal[25] need just a nonzero limit. With two units and a limit of 1, those two show
    // while chkInstr[5] and lblTotal[27] stay hidden.
    form.chkInstr[5]->setVisible(gpsUnits > 1 && maxGps > 1);
    form.lblTotal[27]->setVisible(gpsUnits > 1 && maxGps > 1);
    form.lblGPSnpa->setVisible(gpsUnits > 1 && maxGps != 0);
    form.lblTotal[25]->setVisible(gpsUnits > 1 && maxGps != 0);
    // This loop shows and never hides. Approach 1 is lblTotal[21] with chkInstr[0]; a fifth would
    // reach lblTotal[25] and chkInstr[4] and override the GPS choice made above.
    for (int16_t i = 1; i <= constants.MaxInstrumentApproaches(); ++i) {
        form.lblTotal[static_cast<size_t>(20 + i)]->setVisible(true);
        form.chkInstr[static_cast<size_t>(i - 1)]->setVisible(true);
    }
}

// Remaining totals sit right after the completed ones: duty in lblTotal from 3, flight from 9.
// Each is shown or hidden by whether its item has an hour limit, since without one there is
// nothing to count down from.
void ShowRemainingTotalsVisibility() {
    frmMain& form = RequireMainWindow();
    const SummaryItemSetups items = CurrentSummaryItems();
    const Constants constants;
    for (int16_t i = 1; i <= constants.MaxDutyTotals(); ++i)
        form.lblTotal[static_cast<size_t>(2 + i)]->setVisible(
            items.ItemFromEnum(dbSummaryItemDutyRemainingTime, i).HourLimitSpecified());
    for (int16_t i = 1; i <= constants.MaxFlightTotals(); ++i)
        form.lblTotal[static_cast<size_t>(8 + i)]->setVisible(
            items.ItemFromEnum(dbSummaryItemFlightRemainingTime, i).HourLimitSpecified());
}

void TickVorWithIls(int index) {
    const frmMain& form = RequireMainWindow();
    // Works one way: unticking box 0 leaves box 1 as it is, and other indexes do nothing.
    if (index == 0 && form.chkInstr[0]->isChecked()) form.chkInstr[1]->setChecked(true);
}
