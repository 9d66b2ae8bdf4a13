/*
 * Gathers the due currency checks of all usable pilots, sorts them into groups, and shows them in
 * a window or prints them. Collecting yields flat entries, grouping turns those into headings with
 * child lines, and the stored grouping choice decides the order on the printed sheet. The window
 * is held in one shared slot that loading, showing, hiding and unloading all go through. Pilots
 * that cannot be used are returned separately so that callers can report them.
 */
#include "CurrencyChecksDue.h"

#include "CommonDialogs.h"
#include "DateSerial.h"
#include "DaysDueText.h"
#include "LinePrinter.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "Pilots.h"
#include "PrintDialogs.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "VbFormat.h"
#include "frmCurrencyChk.h"

#include <QPointer>
#include <algorithm>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kGroupingKey = QStringLiteral("CurrencyCheckSortIndex");
const QString kExpandedKey = QStringLiteral("DisplayExpandedList");

// The keys an entry sorts by, worked out once: texts folded for a comparison that
// ignores letter case, or the due date.
struct EntryKeys {
    QString first;
    double firstDate = 0;
    QString second;
    // Points into the caller's entries, which must stay unchanged while the keys are in use.
    const DueCurrencyEntry* entry = nullptr;
};

EntryKeys KeysOf(const DueCurrencyEntry& entry, int grouping) {
    const QString pilot = entry.PilotName.toCaseFolded();
    const QString check = entry.Due.Check.Name().toCaseFolded();
    EntryKeys keys;
    keys.entry = &entry;
    if (grouping == groupByPilot) {
        keys.first = pilot;
        keys.second = check;
    } else {
        // A key the grouping does not use gets the same value in each entry, so it compares equal
        // and the next key decides.
        keys.first = grouping == groupByCheck ? check : QString();
        keys.firstDate = grouping == groupByDueDate ? entry.Due.ExpiryDate : 0;
        keys.second = pilot;
    }
    return keys;
}

bool SortsBefore(const EntryKeys& a, const EntryKeys& b) {
    // The date is compared first. It is 0 throughout unless grouping by due date, when the first
    // text is empty instead, so one comparison serves all three groupings.
    if (a.firstDate != b.firstDate) return a.firstDate < b.firstDate;
    if (const int first = a.first.compare(b.first); first != 0) return first < 0;
    return a.second.compare(b.second) < 0;
}

QString GroupText(const DueCurrencyEntry& entry, int grouping) {
    if (grouping == groupByCheck) return entry.Due.Check.Name();
    if (grouping == groupByDueDate) return FormatDate(entry.Due.ExpiryDate, QStringLiteral("short date"));
    return entry.PilotName;
}

QString ChildText(const DueCurrencyEntry& entry, int grouping) {
    const QString days = DaysDueText(entry.Due.DaysDue);
    if (grouping == groupByCheck) return entry.PilotName + QStringLiteral(" - ") + days;
    if (grouping == groupByDueDate) return entry.PilotName + QStringLiteral(" - ") + entry.Due.Check.Name();
    return entry.Due.Check.Name() + QStringLiteral(" - ") + days;
}

QPointer<frmCurrencyChk>& Window() {
    // The QPointer turns null when the window is destroyed, so a window deleted elsewhere does not
    // leave a dangling pointer here.
    static QPointer<frmCurrencyChk> window;
    return window;
}

frmCurrencyChk& LoadedWindow(double dtWorkDate) {
    // A window marked as unloading is not reused. The slot then takes the new window, and the old
    // one is no longer reachable from here.
    if (!Window() || Window()->Unloading) Window() = new frmCurrencyChk(dtWorkDate);
    return *Window();
}

}  // namespace

DueCurrencyChecks CollectDueCurrencyChecks(double dtWorkDate) {
    DueCurrencyChecks result;
    Pilots pilots = OrvDatabase().Pilots();
    for (const Pilot& pilot : pilots) {
        if (!pilot.IsUsable()) {
            // An unusable pilot's checks are not asked for; only the name is kept, for the
            // message.
            result.LeftOut << pilot.Name();
            continue;
        }
        for (PilotCurrencyCheckDue& due : pilot.CurrencyChecks()->DueChecks(dtWorkDate))
            result.Entries.push_back(DueCurrencyEntry{pilot.Name(), std::move(due)});
    }
    return result;
}

std::vector<DueCurrencyGroup> GroupDueCurrencyChecks(const std::vector<DueCurrencyEntry>& entries, int grouping) {
    std::vector<EntryKeys> order;
    order.reserve(entries.size());
    for (const DueCurrencyEntry& entry : entries) order.push_back(KeysOf(entry, grouping));
    // The stable sort keeps entries with equal keys in the order they were collected.
    std::stable_sort(order.begin(), order.end(), SortsBefore);
    // Sorted, the entries of one group lie together.
    std::vector<DueCurrencyGroup> groups;
    const EntryKeys* previous = nullptr;
    for (const EntryKeys& keys : order) {
        // A new group starts where the first key or the date changes. The text keys are case
        // folded, so "Medical" and "MEDICAL" share one group, headed by the spelling of its first
        // sorted entry.
        if (!previous || previous->first != keys.first || previous->firstDate != keys.firstDate)
            groups.push_back(DueCurrencyGroup{GroupText(*keys.entry, grouping), {}});
        groups.back().Children << ChildText(*keys.entry, grouping);
        previous = &keys;
    }
    return groups;
}

int StoredCurrencyGrouping() {
    bool ok = false;
    const int value = GetSetting(kOptions, kGroupingKey, QStringLiteral("0")).trimmed().toInt(&ok);
    // Text that is no number, or a number outside the enum such as 7, falls back to grouping by
    // pilot.
    return ok && value >= groupByPilot && value <= groupByDueDate ? value : groupByPilot;
}

void StoreCurrencyGrouping(int grouping) { SaveSetting(kOptions, kGroupingKey, QString::number(grouping)); }

bool StoredDisplayExpanded() {
    // The comparison is exact, so "true" in lower case reads as not expanded.
    return GetSetting(kOptions, kExpandedKey, QStringLiteral("False")) == QStringLiteral("True");
}

void StoreDisplayExpanded(bool expanded) {
    SaveSetting(kOptions, kExpandedKey, expanded ? QStringLiteral("True") : QStringLiteral("False"));
}

void PrintCurrencyChecksSheet(LinePrinter& printer, const std::vector<DueCurrencyGroup>& groups, double dtWorkDate) {
    printer.setOrientation(PageOrientation::Portrait);
    ReportFont font;
    font.name = QStringLiteral("Arial");
    font.size = 10;
    font.bold = true;
    printer.setFont(font);
    printer.Print();
    printer.Print();
    printer.Tab(10);
    PrintUnderlined(printer, QStringLiteral("Pilot Currency Checks"));
    printer.setFontBold(false);
    printer.Print();
    printer.Print();
    printer.Tab(10);
    PrintUnderlined(printer, QStringLiteral("Date Printed:"));
    // The print date comes from the clock, while the line after it gives the date the checks were
    // judged by; the two can differ.
    printer.Print(u' ' + FormatDate(Clock::todaySerial(), QStringLiteral("long date")));
    printer.Tab(10);
    PrintUnderlined(printer, QStringLiteral("Date as at:"));
    printer.Print(u' ' + FormatDate(dtWorkDate, QStringLiteral("long date")));
    printer.Print();
    font.name = QStringLiteral("Courier");
    // The local font still says bold, although the printer's bold was switched off above. Setting
    // it on the printer uncleared would turn bold back on for the list.
    font.bold = false;
    printer.setFont(font);
    for (const DueCurrencyGroup& group : groups) {
        // A group without children prints no heading.
        if (group.Children.isEmpty()) continue;
        printer.Tab(10);
        printer.Print(group.Text);
        for (const QString& child : group.Children) {
            printer.Tab(20);
            printer.Print(child);
        }
    }
    printer.EndDoc();
}

void PrintCurrencyChecksDue(double dtWorkDate) {
    frmCurrencyChk* window = Window();
    // The list window is the dialog's parent only while it is visible. Cancelling returns before
    // anything is collected and leaves the list showing.
    if (!ShowPrinterDialog(window && window->isVisible() ? static_cast<QWidget*>(window) : nullptr)) return;
    // Collected afresh, so the sheet follows the pilots' present checks and not what the window
    // was last filled with.
    const DueCurrencyChecks due = CollectDueCurrencyChecks(dtWorkDate);
    ReportPilotsLeftOut(due.LeftOut);
    LinePrinter printer(&ProgramPrinter());
    PrintCurrencyChecksSheet(printer, GroupDueCurrencyChecks(due.Entries, StoredCurrencyGrouping()), dtWorkDate);
    HideCurrencyChecksDue();
}

void ShowCurrencyChecksDue(bool bShowMessage, double dtWorkDate) {
    const DueCurrencyChecks due = CollectDueCurrencyChecks(dtWorkDate);
    ReportPilotsLeftOut(due.LeftOut);
    // Tested before the window is requested, so with nothing due no window is created or shown.
    if (due.Entries.empty()) {
        if (bShowMessage)
            ShowMessage(QStringLiteral("All pilots are up to date."), mbInformation, QStringLiteral("Currency"));
        return;
    }
    frmCurrencyChk& window = LoadedWindow(dtWorkDate);
    window.FillCurrencyChecksTree(dtWorkDate, due.Entries);
    window.ShowCalculationNote(dtWorkDate);
    // The tree and the note are filled first, because exec does not return until the window
    // closes.
    window.exec();
}

void LoadCurrencyChecksDue(double dtWorkDate) {
    frmCurrencyChk& window = LoadedWindow(dtWorkDate);
    // Only the entries are used here; pilots left out are not reported on this path.
    window.FillCurrencyChecksTree(dtWorkDate, CollectDueCurrencyChecks(dtWorkDate).Entries);
}

void HideCurrencyChecksDue() {
    if (frmCurrencyChk* window = Window()) window->hide();
}

void UnloadCurrencyChecksDue() {
    frmCurrencyChk* window = Window();
    if (!window) return;
    window->hide();
    // A window already unloading is hidden but not deleted here.
    if (window->Unloading) return;
    // Deleting clears the shared slot, so the next load or show builds a new window.
    delete window;
}

void ReportPilotsLeftOut(const QStringList& leftOut) {
    if (leftOut.isEmpty()) return;
    ShowMessage(QStringLiteral("These pilots could not be read and are left out:") + u'\r' + leftOut.join(u'\r'),
                mbInformation, QStringLiteral("Currency"));
}
