#include "DayStore.h"

#include "CheckedInt.h"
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

// How DayRecordsEqual treats each of the 27 fields (index 0 unused).
enum class FieldClass { NotCompared, Flag, Exact };
constexpr std::array<FieldClass, kDayFieldCount + 1> kFieldClasses = [] {
    std::array<FieldClass, kDayFieldCount + 1> classes{};
    for (auto& c : classes) c = FieldClass::Exact;
    for (int k : {1, 7, 18, 19, 20, 21, 27}) classes[static_cast<size_t>(k)] = FieldClass::NotCompared;
    for (int k : {8, 9, 10, 11, 12, 13, 22}) classes[static_cast<size_t>(k)] = FieldClass::Flag;
    return classes;
}();

// A reserved text's bytes without trailing blanks and NULs.
template <size_t N>
QByteArray TrimmedText(const std::array<char, N>& text) {
    size_t length = N;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0')) --length;
    return QByteArray(text.data(), static_cast<qsizetype>(length));
}

int32_t FlagOf(bool ticked) { return ticked ? -1 : 0; }

// Hours in a box as the data library stores them: single precision, tenths, halves to the even tenth.
int32_t TenthsOf(const QLineEdit* box) { return HoursToTenths(static_cast<float>(BoxValue(box))); }

int32_t CountOf(const QLineEdit* box) { return RealToInt32(BoxValue(box)); }

// A total label's text; its sign then decides its colour.
void SetTotal(frmMain& form, int k, const QString& text) {
    form.lblTotal[static_cast<size_t>(k)]->setText(text);
    form.lblTotal_Change(k);
}

QString SummaryPositionText(int k, double value) {
    if (k <= 14) return FormatOneDecimal(value / 10);
    if (k == 16 || k == 19) return FormatOrNA(static_cast<int32_t>(value));
    if (k >= 21) return FormatCountOrNow(static_cast<long long>(value));
    return QString::number(static_cast<int32_t>(value));
}

SummaryItemSetups CurrentSummaryItems() { return CurrentPilot().Settings().SummaryItemSetups(); }

}  // namespace

double BoxValue(const QLineEdit* box) { return Val(box->text()); }

bool StoreDay(DayRecordSet& days, double date, const PilotConfigRecord& config) {
    const int16_t index = FindDayIndex(days, date);
    const DayRecord built = BuildDayRecordFromWindow();
    const DayRecord stored = index > 0 ? days.Day(index) : DayRecord();
    if (DayRecordsEqual(built, stored)) return false;

    const QString& pilotName = Program().CurrentPilotName;
    SaveDayRecord(built, days, pilotName);
    // The next day takes over the part of this day's duty that ran past midnight.
    DayRecord next = GetDayRecord(days, date + 1);
    next.setField(dayFieldDutyTime,
                  DutyMinutesForDay(GetDutyTimesArray(next), GetDutyTimesArray(built), config, false, true));
    SaveDayRecord(next, days, pilotName);
    return true;
}

DayRecord BuildDayRecordFromWindow() {
    const frmMain& form = RequireMainWindow();
    const DayEntryState& state = DayEntry();
    const double date = state.CurrentWorkDate;

    // Goggle figures, mission flags and other fields the window does not show keep
    // what is stored, so a store never writes zeros over them.
    DayRecord record = GetDayRecord(state.CurrentDays, date);
    record.setDate(date);
    const DutyTimes duties = GetWindowDuties();
    for (int16_t period = 1; period <= 2; ++period) {
        const int16_t field = DutyFieldIndex(period);
        record.setField(field, duties[static_cast<size_t>(period - 1)][0]);
        record.setField(field + 1, duties[static_cast<size_t>(period - 1)][1]);
    }
    const DutyTimes previous = GetDutyTimesArray(GetDayRecord(state.CurrentDays, date - 1));
    record.setField(dayFieldDutyTime, DutyMinutesForDay(duties, previous, Program().CurrentPilotConfig, false, true));
    record.setField(dayFieldFlightTime, TenthsOf(form.mskEntry[5]));
    record.setField(dayFieldApproachILS, FlagOf(form.chkInstr[0]->isChecked()));
    record.setField(dayFieldApproachNDB, FlagOf(form.chkInstr[2]->isChecked()));
    record.setField(dayFieldApproachVOR, FlagOf(form.chkInstr[1]->isChecked()));
    record.setField(dayFieldApproachDGA, FlagOf(form.chkInstr[3]->isChecked()));
    record.setField(dayFieldGPSApproach1, FlagOf(form.chkInstr[4]->isChecked()));
    record.setField(dayFieldGPSApproach2, FlagOf(form.chkInstr[5]->isChecked()));
    record.setField(dayFieldInstrumentFlightTime, TenthsOf(form.mskEntry[6]));
    record.setExtension(dayExtInstrumentGround, TenthsOf(form.mskInstrumentGround));
    record.setField(dayFieldNightFlightTime, TenthsOf(form.mskEntry[7]));
    record.setField(dayFieldNightTakeOffs, CountOf(form.mskEntry[8]));
    record.setField(dayFieldNightLandings, CountOf(form.mskEntry[9]));
    record.setField(dayFieldInstrumentFlightCheck, FlagOf(form.chkIFCheck->isChecked()));
    return record;
}

bool DayRecordsEqual(const DayRecord& a, const DayRecord& b) {
    bool equal = true;
    for (int k = 1; k <= kDayFieldCount && equal; ++k) {
        switch (kFieldClasses[static_cast<size_t>(k)]) {
        case FieldClass::NotCompared: break;
        case FieldClass::Flag: equal = (a.field(k) != 0) == (b.field(k) != 0); break;
        case FieldClass::Exact: equal = a.field(k) == b.field(k); break;
        }
    }
    if (equal) equal = a.extension(dayExtInstrumentGround) == b.extension(dayExtInstrumentGround);
    if (TrimmedText(a.reservedText10()) != TrimmedText(b.reservedText10())) return false;
    return equal;
}

void StoreSectors(PilotHours& hours) {
    hours.setSectors(RealToInt16(BoxValue(RequireMainWindow().mskSectorsDay)));
    hours.Save();
}

void ReadBackDayRecord(double date) { ReloadDayRecord(DayEntry().CurrentDays, date); }

void StoreDayRemarks(DayRecordSet& days, double date) {
    DayRemarksRecord record;
    record.setRemarksDate(date);
    record.setRemarks(RequireMainWindow().txtRemarks->text());
    SaveDayRemarks(days.RemarksFile, record);
}

void ShowDayRemarks(const QString& text) { RequireMainWindow().txtRemarks->setText(text); }

void ShowDayAndTotals(const QString& pilotName, const PilotSummaryLine& line) {
    ShowDayRecord(line.Day);
    ShowSummaryTotals(OrvDatabase().Pilots().Item(pilotName), line.Totals);
}

void ShowDayRecord(const DayRecord& record) {
    frmMain& form = RequireMainWindow();
    DayEntryState& state = DayEntry();
    state.FillingWindow = true;
    // The flag must never stay set, or the page's handlers would stop marking changes.
    struct FillingGuard {
        DayEntryState& state;
        ~FillingGuard() { state.FillingWindow = false; }
    } guard{state};

    SetTotal(form, 0, FormatOneDecimal(record.field(dayFieldDutyTime) / 10.0));
    for (int16_t period = 1; period <= 2; ++period) {
        const int16_t field = DutyFieldIndex(period);
        form.setDuties(period, 1, ToInt16(record.field(field)));
        form.setDuties(period, 2, ToInt16(record.field(field + 1)));
    }
    form.setSelectedDuty(1);

    const QString hoursPattern = QStringLiteral("00.0");
    form.mskEntry[5]->setText(FormatNumber(record.field(dayFieldFlightTime) / 10.0, hoursPattern));
    form.mskEntry[6]->setText(FormatNumber(record.field(dayFieldInstrumentFlightTime) / 10.0, hoursPattern));
    form.mskInstrumentGround->setText(FormatNumber(record.extension(dayExtInstrumentGround) / 10.0, hoursPattern));
    form.mskEntry[7]->setText(FormatNumber(record.field(dayFieldNightFlightTime) / 10.0, hoursPattern));
    form.mskEntry[8]->setText(FormatNumber(record.field(dayFieldNightTakeOffs), QStringLiteral("00")));
    form.mskEntry[9]->setText(FormatNumber(record.field(dayFieldNightLandings), QStringLiteral("00")));

    constexpr std::array<std::pair<int, int16_t>, 6> kApproachFields = {
        {{0, dayFieldApproachILS}, {1, dayFieldApproachVOR}, {2, dayFieldApproachNDB},
         {3, dayFieldApproachDGA}, {4, dayFieldGPSApproach1}, {5, dayFieldGPSApproach2}}};
    for (const auto& [box, field] : kApproachFields) form.chkInstr[static_cast<size_t>(box)]->setChecked(record.field(field) != 0);
    form.chkIFCheck->setChecked(record.field(dayFieldInstrumentFlightCheck) != 0);

    const int16_t sectors = form.Pilot().Days().Item(record.date()).Hours().Sectors();
    form.mskSectorsDay->setText(FormatNumber(sectors, QStringLiteral("00")));
}

void ShowSummaryTotals(const ::Pilot& /*pilot*/, const PilotSummaryTotals& totals) {
    frmMain& form = RequireMainWindow();
    for (int k = 1; k <= 27; ++k) SetTotal(form, k, SummaryPositionText(k, totals.Position(k)));
    SetTotal(form, 28, FormatOrDashes(static_cast<int32_t>(totals.Position(28))));
    form.lblInstrumentGroundTotal->setText(FormatOneDecimal(totals.Position(40) / 10));
    form.lblInstrumentTimeTotal->setText(FormatNumber(static_cast<float>(totals.Position(66)), QStringLiteral("0.0")));
    form.lblSectorsTotal1->setText(QString::number(static_cast<int32_t>(totals.Position(61))));
}

void ShowStoredWorkDay() {
    const DayEntryState& state = DayEntry();
    ShowDayRecord(GetDayRecord(state.CurrentDays, state.CurrentWorkDate));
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
    AlignCheckBoxToCaption(form.chkInstr[4]);
    AlignCheckBoxToCaption(form.chkInstr[5]);
}

void ShowConsecutiveDayLabels(bool usesNonConsecutive) {
    frmMain& form = RequireMainWindow();
    for (QLabel* label : form.lblConsecDay) label->setVisible(usesNonConsecutive);
}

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

    constexpr std::array<int, 2> kDutyTitles = {4, 5}, kDutyTotals = {1, 2};
    for (int16_t i = 1; i <= constants.MaxDutyTotals(); ++i) {
        QLabel* label = form.lblName[static_cast<size_t>(kDutyTitles[static_cast<size_t>(i - 1)])];
        label->setText(title(dbSummaryItemDutyCompletedTime, i));
        label->setVisible(true);
        form.lblTotal[static_cast<size_t>(kDutyTotals[static_cast<size_t>(i - 1)])]->setVisible(true);
    }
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
    form.chkInstr[5]->setVisible(gpsUnits > 1 && maxGps > 1);
    form.lblTotal[27]->setVisible(gpsUnits > 1 && maxGps > 1);
    form.lblGPSnpa->setVisible(gpsUnits > 1 && maxGps != 0);
    form.lblTotal[25]->setVisible(gpsUnits > 1 && maxGps != 0);
    for (int16_t i = 1; i <= constants.MaxInstrumentApproaches(); ++i) {
        form.lblTotal[static_cast<size_t>(20 + i)]->setVisible(true);
        form.chkInstr[static_cast<size_t>(i - 1)]->setVisible(true);
    }
}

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
    if (index == 0 && form.chkInstr[0]->isChecked()) form.chkInstr[1]->setChecked(true);
}
