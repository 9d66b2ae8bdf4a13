/*
 * Works out a pilot's duty and flight sheet once, then prints it as many times as asked. Gathering
 * reads the settings first, then turns each date of the range into a summary line and, when
 * wanted, a remark. Printing runs header, column headings, dates and page number for each copy,
 * and all copies share one store of formatted texts. The headings and the day lines each carry
 * their own column places, so a column moved in one must be moved in the other. Page breaks rest
 * on a count of lines that each date adds to, not on measured height.
 */
#include "DutySheet.h"

#include "DateSerial.h"
#include "DayWindows.h"
#include "LinePrinter.h"
#include "PilotSettings.h"
#include "ReportDates.h"
#include "SummaryItemTable.h"
#include "TextHelpers.h"
#include "VbFormat.h"
#include "WindowHelpers.h"

#include <QHash>

namespace {

// A page holds lines up to this count, page 1 fewer as its header takes room.
constexpr int kLinesPerPage = 55;
// Both limits are tested only after a whole date has been printed, so a page may run a few lines
// past them.
constexpr int kLinesOnFirstPage = 45;
// Where the right-aligned columns end, in twips.
constexpr int kFlightTotalX[] = {5231, 5818, 6405, 7078};
constexpr int kApproachX[] = {12172, 12730, 13288, 13846};  // ILS, VOR, NDB, DGA
// Room kept between a heading and the one before it.
constexpr int kHeadingGap = 60;

// Times are held in tenths of an hour: 75 gives "7.5" and 0 gives "0.0".
QString Tenths(int32_t tenths) { return FormatNumber(tenths / 10.0, QStringLiteral("0.0")); }
// The clock time is one number, hours times 100 plus minutes, padded with zeros to four digits:
// 830 gives "0830" and 0 gives "0000".
QString Hhmm(int32_t time) { return QStringLiteral("%1").arg(time, 4, 10, QChar(u'0')); }
// Days of recency left; none left is "Now".
QString DaysLeft(int32_t days) { return days == 0 ? QStringLiteral("Now") : QString::number(days); }

// The texts of the values, each formatted once for the whole sheet and all its
// copies: the same few values repeat on every line, and one shared text per value
// saves formatting and keeps a text per printed item from filling memory.
class SheetTexts {
public:
    // One text per date, in the order of sheet.Dates, so a date's index there also finds its text
    // here.
    explicit SheetTexts(const DutySheet& sheet) {
        dates_.reserve(sheet.Dates.size());
        for (const DutySheet::Date& date : sheet.Dates)
            dates_.push_back(FormatDate(date.Line.Day.date(), QStringLiteral("dd-mm-yy")));
    }
    const QString& Date(size_t index) const { return dates_[index]; }
    // The :: picks the free function; without it the name would mean this method, which hides it.
    const QString& Tenths(int32_t tenths) { return Memo(tenths_, tenths, ::Tenths); }
    const QString& Hhmm(int32_t time) { return Memo(hhmm_, time, ::Hhmm); }
    const QString& DaysLeft(int32_t days) { return Memo(daysLeft_, days, ::DaysLeft); }
    const QString& Number(int32_t value) {
        return Memo(numbers_, value, [](int32_t v) { return QString::number(v); });
    }
    const QString& OrDashes(int32_t value) {
        return Memo(orDashes_, value, [](int32_t v) { return FormatOrDashes(v); });
    }

private:
    // Looks the value up and formats it only when it is not there yet. The result refers into the
    // hash, and a later insert may move it, so a caller must use the text before asking for
    // another.
    template <typename Format>
    static const QString& Memo(QHash<int32_t, QString>& texts, int32_t value, Format format) {
        auto found = texts.find(value);
        if (found == texts.end()) found = texts.insert(value, format(value));
        return *found;
    }
    std::vector<QString> dates_;
    // One hash per format, because the same number reads differently in each: 0 is "0.0", "0000",
    // "Now" or "0".
    QHash<int32_t, QString> tenths_, hhmm_, daysLeft_, numbers_, orDashes_;
};

// Keeps just the two parts of the setup that printing needs. Their order must stay that of the
// fields of Item, Days before Value, as both are of the same type and a swap would compile.
DutySheet::Item ItemOf(const QString& pilotName, int32_t kind, int16_t index) {
    const SummaryItemSetup setup = GetSummaryItemSetup(pilotName, kind, index);
    return {setup.Days(), setup.FieldIndex()};
}

// Ends the line and counts it.
void EndLine(LinePrinter& printer, int& lines) {
    printer.Print();
    ++lines;
}

// Prints the two heading rows. Their lines are not counted: the page limits apply to the date
// lines alone.
void PrintColumnHeadings(LinePrinter& printer, const DutySheet& sheet) {
    // PrintHeader leaves the size at 9, so the sheet's font is set again before the table starts.
    SetSheetFont(printer);
    printer.Print();
    printer.setFontBold(true);
    PrintAt(printer, QStringLiteral("NIGHT"), 9181);
    printer.Print();
    PrintAt(printer, QStringLiteral("DUTY"), 1552);
    PrintAt(printer, QStringLiteral("FLIGHT"), 4472);
    PrintAt(printer, QStringLiteral("INSTR. CHECKS - Due Days"), 11914);
    PrintAt(printer, QStringLiteral("IF/SIM"), 7521);
    PrintAt(printer, QStringLiteral("Flight"), 9181);
    PrintAt(printer, QStringLiteral("TakeOff"), 10226);
    PrintRight(printer, QStringLiteral("Land"), 11514);
    printer.setFontBold(false);
    printer.Print();

    // Just this second row is underlined, which draws the line between the headings and the dates.
    SetPrinterUnderline(printer, true);
    PrintAt(printer, QStringLiteral("Date"), 750);
    PrintAt(printer, QStringLiteral("On"), 1552);
    PrintRight(printer, QStringLiteral("Off"), 2440);
    PrintRight(printer, QStringLiteral("Day"), 2941);
    // The window lengths come from the summary items, so a window of 14 days heads its column
    // "14". The right edges, 3442 and 4029 here, are those PrintDayLine gives the figures below.
    PrintRight(printer, QString::number(sheet.Duty[0].Days), 3442);
    PrintRight(printer, QString::number(sheet.Duty[1].Days), 4029);
    PrintAt(printer, QStringLiteral("Day"), 4472);
    for (int i = 0; i < 4; ++i) PrintRight(printer, QString::number(sheet.Flight[i].Days), kFlightTotalX[i]);
    PrintAt(printer, QStringLiteral("Day"), 7521);
    PrintRight(printer, QStringLiteral("90"), 8366);
    PrintRight(printer, QStringLiteral("Chk"), 8738);
    PrintAt(printer, QStringLiteral("Day"), 9181);
    PrintRight(printer, QString::number(sheet.NightFlight.Days), 10026);
    PrintAt(printer, QStringLiteral("Day"), 10226);
    PrintRight(printer, QStringLiteral("90"), 10770);
    PrintAt(printer, QStringLiteral("Day"), 10970);
    PrintRight(printer, QStringLiteral("90"), 11514);
    const char* const approaches[] = {"ILS", "VOR", "NDB", "DGA"};
    for (int i = 0; i < 4; ++i) PrintRight(printer, QString::fromLatin1(approaches[i]), kApproachX[i]);
    // With two units there is a column for each and a third for both together; with one, the
    // single column at 14404 is headed GPSn and shows the first unit's days.
    if (sheet.TwoGpsUnits) {
        // A name of wide letters would reach over the heading before it.
        PrintRightIn(printer, sheet.GpsNames[0].left(5), kApproachX[3] + kHeadingGap, 14404);
        // The second name has from 14464 to 14962 to fit in, 498 twips.
        PrintRightIn(printer, sheet.GpsNames[1].left(5), 14404 + kHeadingGap, 14962);
        PrintRight(printer, QStringLiteral("GPSn"), 15520);
    } else {
        PrintRight(printer, QStringLiteral("GPSn"), 14404);
    }
    SetPrinterUnderline(printer, false);
    printer.Print();
}

void PrintHeader(LinePrinter& printer, const DutySheet& sheet, double start, double end) {
    printer.Print();
    SetSheetFont(printer);
    printer.setFontBold(true);
    printer.setFontSize(9);
    PrintUnderlinedAt(printer, QStringLiteral("Tallowby"), 750);
    printer.setFontBold(false);
    printer.Print();
    printer.Print();
    // The caption leaves its line open, so the value printed next follows it and ends the line.
    PrintUnderlinedAt(printer, QStringLiteral("Pilot:"), 750);
    printer.Print(QStringLiteral(" ") + sheet.PilotName);
    PrintUnderlinedAt(printer, QStringLiteral("Date Printed:"), 750);
    printer.Print(QStringLiteral(" ") + LongDate(Clock::todaySerial()));
    PrintUnderlinedAt(printer, QStringLiteral("Date range:"), 750);
    printer.Print(QStringLiteral(" ") + LongDate(start) + QStringLiteral("  to  ") + LongDate(end));
    PrintColumnHeadings(printer, sheet);
}

// Prints the date's figures from left to right and leaves the line open; PrintDate ends it.
void PrintDayLine(LinePrinter& printer, const DutySheet& sheet, SheetTexts& texts, size_t index) {
    const DutySheet::Date& date = sheet.Dates[index];
    const DayRecord& day = date.Line.Day;
    const PilotSummaryTotals& totals = date.Line.Totals;
    // An item holds no figure itself, only the index at which this date's totals keep it.
    auto value = [&](const DutySheet::Item& item) { return totals.Values(item.Value); };
    // Each figure ends at its column's place and keeps clear of the one before it:
    // a wide total (four digits of landings) is printed smaller rather than against it.
    double before = 750 + printer.TextWidth(texts.Date(index));
    // Relies on being called in column order, since each call sets the left limit of the next.
    // Night landings, for example, have from 11142 + 60 = 11202 to 11514, so 312 twips for the
    // total.
    auto figure = [&](const QString& text, int x) {
        PrintRightIn(printer, text, before + kHeadingGap, x);
        before = x;
    };
    // A bar is placed by its left edge, so its width is added to find where the next figure may
    // start.
    auto bar = [&](int x) {
        PrintAt(printer, QStringLiteral("|"), x);
        before = x + printer.TextWidth(QStringLiteral("|"));
    };
    PrintAt(printer, texts.Date(index), 750);
    figure(texts.Hhmm(day.field(dayFieldDuty1On)), 1896);
    figure(texts.Hhmm(day.field(dayFieldDuty1Off)), 2440);
    figure(texts.Tenths(day.field(dayFieldDutyTime)), 2941);
    figure(texts.Tenths(value(sheet.Duty[0])), 3442);
    figure(texts.Tenths(value(sheet.Duty[1])), 4029);
    bar(4229);
    figure(texts.Tenths(day.field(dayFieldFlightTime)), 4730);
    for (int i = 0; i < 4; ++i) figure(texts.Tenths(value(sheet.Flight[i])), kFlightTotalX[i]);
    bar(7278);
    figure(texts.Tenths(day.field(dayFieldInstrumentFlightTime)), 7779);
    figure(texts.Tenths(value(sheet.InstrumentFlight)), 8366);
    figure(texts.OrDashes(value(sheet.InstrumentCheck)), 8738);
    bar(8938);
    figure(texts.Tenths(day.field(dayFieldNightFlightTime)), 9439);
    figure(texts.Tenths(value(sheet.NightFlight)), 10026);
    // Take-offs and landings are plain counts, so they go through Number and not through Tenths.
    figure(texts.Number(day.field(dayFieldNightTakeOffs)), 10398);
    figure(texts.Number(value(sheet.NightTakeOffs)), 10770);
    figure(texts.Number(day.field(dayFieldNightLandings)), 11142);
    figure(texts.Number(value(sheet.NightLandings)), 11514);
    bar(11714);
    for (int i = 0; i < 4; ++i) figure(texts.DaysLeft(value(sheet.Approaches[i])), kApproachX[i]);
    figure(texts.DaysLeft(value(sheet.Gps[0])), 14404);
    // The same test as in the headings, so that no figure stands in a column without one.
    if (sheet.TwoGpsUnits) {
        figure(texts.DaysLeft(value(sheet.Gps[1])), 14962);
        figure(texts.DaysLeft(value(sheet.DualGps)), 15520);
    }
}

// Each further line first ends the one before it, and the last call ends whichever line is still
// open. A date thus adds one line at least, and three when it has both a second line and a remark.
void PrintDate(LinePrinter& printer, const DutySheet& sheet, SheetTexts& texts, size_t index, bool includeRemarks,
               int& lines) {
    const DutySheet::Date& date = sheet.Dates[index];
    PrintDayLine(printer, sheet, texts, index);
    const DayRecord& day = date.Line.Day;
    // Either time is enough, as 0 is also midnight: a duty from 0 to 430 prints as "0000" and
    // "0430".
    if (day.field(dayFieldDuty2On) != 0 || day.field(dayFieldDuty2Off) != 0) {
        EndLine(printer, lines);
        PrintRight(printer, texts.Hhmm(day.field(dayFieldDuty2On)), 1896);
        PrintRight(printer, texts.Hhmm(day.field(dayFieldDuty2Off)), 2440);
    } else if (sheet.EmptySecondLine) {
        // Ends the day line; the EndLine that follows then leaves the empty one.
        EndLine(printer, lines);
    }
    // A remark made up of blanks takes no line.
    if (includeRemarks && !date.Remark.trimmed().isEmpty()) {
        EndLine(printer, lines);
        PrintAt(printer, date.Remark, 1552);
    }
    EndLine(printer, lines);
}

void PrintPageFooter(LinePrinter& printer) {
    printer.Print();
    PrintAt(printer, QStringLiteral("Page ") + QString::number(printer.Page()), 750);
}

void PrintOneCopy(LinePrinter& printer, const DutySheet& sheet, SheetTexts& texts, double start, double end,
                  bool includeRemarks) {
    // The columns reach 15520 twips, wider than a portrait A4 or Letter page.
    printer.setOrientation(PageOrientation::Landscape);
    PrintHeader(printer, sheet, start, end);
    int lines = 1;
    int dayOfPage = 1;
    // Without dates the loop is skipped and the copy is just the header and the page number.
    const int days = static_cast<int>(sheet.Dates.size());
    for (int j = 1; j <= days; ++j) {
        // A blank line goes before dates 1, 6, 11 and so on of the page, setting them in blocks of
        // five.
        if (dayOfPage % 5 == 1) EndLine(printer, lines);
        PrintDate(printer, sheet, texts, static_cast<size_t>(j - 1), includeRemarks, lines);
        ++dayOfPage;
        if (j == days) continue;  // the last date never opens a page
        // With two lines a date, a block of five takes 11 lines. Page 1 then reaches 1 + 4 * 11 =
        // 45 after 20 dates and breaks; a later page reaches 1 + 5 * 11 = 56 after 25. As the test
        // stands between dates, the lines of one date are not split over two pages.
        if (lines >= kLinesPerPage || (printer.Page() == 1 && lines >= kLinesOnFirstPage)) {
            PrintPageFooter(printer);
            printer.NewPage();
            // Both counts start afresh with the page, so its first date again gets the blank line
            // before it.
            lines = 1;
            dayOfPage = 1;
            PrintColumnHeadings(printer, sheet);
        }
    }
    PrintPageFooter(printer);
    printer.EndDoc();
}

}  // namespace

DutySheet GatherDutySheet(const QString& pilotName, const DayRecordSet& days, const PilotConfigRecord& config,
                          double dtStartDate, double dtEndDate, bool includeRemarks) {
    DutySheet sheet;
    sheet.PilotName = pilotName;
    sheet.EmptySecondLine = BuildPilotSettings(pilotName).CrewGroup().TheType() == dbCrewGroupPilots;
    // Any count but 1 gives the three GPS columns.
    sheet.TwoGpsUnits = config.GPSUnits() != 1;
    for (int i = 0; i < 2; ++i) sheet.GpsNames[static_cast<size_t>(i)] = config.GPSName(i + 1);
    // The store counts a kind's items from 1 and the arrays count from 0, hence the i - 1.
    for (int16_t i = 1; i <= 2; ++i) sheet.Duty[i - 1] = ItemOf(pilotName, dbSummaryItemDutyCompletedTime, i);
    for (int16_t i = 1; i <= 4; ++i) sheet.Flight[i - 1] = ItemOf(pilotName, dbSummaryItemFlightCompletedTime, i);
    sheet.InstrumentFlight = ItemOf(pilotName, dbSummaryItemInstrumentFlightTime, 1);
    sheet.InstrumentCheck = ItemOf(pilotName, dbSummaryItemInstrumentFlightCheck, 1);
    sheet.NightFlight = ItemOf(pilotName, dbSummaryItemNightFlightTime, 1);
    sheet.NightTakeOffs = ItemOf(pilotName, dbSummaryItemNightTakeOffs, 1);
    sheet.NightLandings = ItemOf(pilotName, dbSummaryItemNightLandings, 1);
    // Instrument approaches 1 to 4 are ILS, VOR, NDB and DGA, the sheet's column order.
    for (int16_t i = 1; i <= 4; ++i) sheet.Approaches[i - 1] = ItemOf(pilotName, dbSummaryItemInstrumentApproach, i);
    for (int16_t i = 1; i <= 2; ++i) sheet.Gps[i - 1] = ItemOf(pilotName, dbSummaryItemGPSApproach, i);
    sheet.DualGps = ItemOf(pilotName, dbSummaryItemDualGPSnpa, 1);

    // Dates are day serials, so adding 1 steps a day, and both ends are included: 45000 to 45002
    // gives three dates. A start after the end gives none.
    for (double date = dtStartDate; date <= dtEndDate; date += 1) {
        DutySheet::Date line{GetPilotSummaryLine(pilotName, days, date), QString()};
        // Without this the remark stays empty, and PrintDate then prints none even if it is asked
        // to.
        if (includeRemarks) line.Remark = GetDayRemarks(days, date);
        sheet.Dates.push_back(std::move(line));
    }
    return sheet;
}

void PrintDutySheet(LinePrinter& printer, const DutySheet& sheet, double dtStartDate, double dtEndDate,
                    bool includeRemarks, int16_t copies) {
    SetHourglass(true);
    try {
        // Made inside the try, as formatting the dates can throw too, and outside the loop, so
        // later copies find their texts ready.
        SheetTexts texts(sheet);
        // A count of zero or less prints nothing.
        for (int16_t copy = 1; copy <= copies; ++copy)
            PrintOneCopy(printer, sheet, texts, dtStartDate, dtEndDate, includeRemarks);
    } catch (...) {
        SetHourglass(false);
        // Passes the same exception on to the caller once the pointer is back.
        throw;
    }
    SetHourglass(false);
}
