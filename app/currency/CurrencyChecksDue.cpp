#include "CurrencyChecksDue.h"

#include "CommonDialogs.h"
#include "DaysDueText.h"
#include "LinePrinter.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "Pilots.h"
#include "PrintDialogs.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "VbFormat.h"
#include "DateSerial.h"
#include "frmCurrencyChk.h"

#include <QLabel>
#include <QPointer>
#include <algorithm>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kGroupingKey = QStringLiteral("CurrencyCheckSortIndex");
const QString kExpandedKey = QStringLiteral("DisplayExpandedList");

// A sort key: a text compared ignoring letter case, or a date.
struct SortKey {
    QString text;
    double date = 0;
    bool isDate = false;
};

int Compare(const SortKey& a, const SortKey& b) {
    if (a.isDate && b.isDate) return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
    return a.text.compare(b.text, Qt::CaseInsensitive);
}

SortKey PilotKey(const DueCurrencyEntry& entry) { return SortKey{entry.PilotName}; }
SortKey CheckKey(const DueCurrencyEntry& entry) { return SortKey{entry.Due.Check.Name()}; }
SortKey DateKey(const DueCurrencyEntry& entry) { return SortKey{QString(), entry.Due.ExpiryDate, true}; }

SortKey GroupKey(const DueCurrencyEntry& entry, int grouping) {
    if (grouping == groupByCheck) return CheckKey(entry);
    if (grouping == groupByDueDate) return DateKey(entry);
    return PilotKey(entry);
}

SortKey SecondKey(const DueCurrencyEntry& entry, int grouping) {
    return grouping == groupByPilot ? CheckKey(entry) : PilotKey(entry);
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
    static QPointer<frmCurrencyChk> window;
    return window;
}

frmCurrencyChk& LoadedWindow(double dtWorkDate) {
    if (!Window() || Window()->Unloading) Window() = new frmCurrencyChk(dtWorkDate);
    return *Window();
}

}  // namespace

DueCurrencyChecks CollectDueCurrencyChecks(double dtWorkDate) {
    DueCurrencyChecks result;
    Pilots pilots = OrvDatabase().Pilots();
    for (const Pilot& pilot : pilots) {
        if (!pilot.IsUsable()) {
            result.LeftOut << pilot.Name();
            continue;
        }
        for (PilotCurrencyCheckDue& due : pilot.CurrencyChecks()->DueChecks(dtWorkDate))
            result.Entries.push_back(DueCurrencyEntry{pilot.Name(), std::move(due)});
    }
    return result;
}

std::vector<DueCurrencyGroup> GroupDueCurrencyChecks(const std::vector<DueCurrencyEntry>& entries, int grouping) {
    std::vector<const DueCurrencyEntry*> order;
    order.reserve(entries.size());
    for (const DueCurrencyEntry& entry : entries) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [grouping](const DueCurrencyEntry* a, const DueCurrencyEntry* b) {
        const int first = Compare(GroupKey(*a, grouping), GroupKey(*b, grouping));
        if (first != 0) return first < 0;
        return Compare(SecondKey(*a, grouping), SecondKey(*b, grouping)) < 0;
    });
    // Sorted, the entries of one group lie together.
    std::vector<DueCurrencyGroup> groups;
    for (const DueCurrencyEntry* entry : order) {
        const QString text = GroupText(*entry, grouping);
        if (groups.empty() || groups.back().Text.compare(text, Qt::CaseInsensitive) != 0)
            groups.push_back(DueCurrencyGroup{text, {}});
        groups.back().Children << ChildText(*entry, grouping);
    }
    return groups;
}

int StoredCurrencyGrouping() {
    bool ok = false;
    const int value = GetSetting(kOptions, kGroupingKey, QStringLiteral("0")).trimmed().toInt(&ok);
    return ok && value >= groupByPilot && value <= groupByDueDate ? value : groupByPilot;
}

void StoreCurrencyGrouping(int grouping) { SaveSetting(kOptions, kGroupingKey, QString::number(grouping)); }

bool StoredDisplayExpanded() { return GetSetting(kOptions, kExpandedKey, QStringLiteral("False")) == QStringLiteral("True"); }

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
    printer.Print(u' ' + FormatDate(Clock::todaySerial(), QStringLiteral("long date")));
    printer.Tab(10);
    PrintUnderlined(printer, QStringLiteral("Date as at:"));
    printer.Print(u' ' + FormatDate(dtWorkDate, QStringLiteral("long date")));
    printer.Print();
    font.name = QStringLiteral("Courier");
    font.bold = false;
    printer.setFont(font);
    for (const DueCurrencyGroup& group : groups) {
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
    if (!ShowPrinterDialog(window && window->isVisible() ? static_cast<QWidget*>(window) : nullptr)) return;
    const DueCurrencyChecks due = CollectDueCurrencyChecks(dtWorkDate);
    ReportPilotsLeftOut(due.LeftOut);
    LinePrinter printer(&ProgramPrinter());
    PrintCurrencyChecksSheet(printer, GroupDueCurrencyChecks(due.Entries, StoredCurrencyGrouping()), dtWorkDate);
    HideCurrencyChecksDue();
}

void ShowCurrencyChecksDue(bool bShowMessage, double dtWorkDate) {
    const DueCurrencyChecks due = CollectDueCurrencyChecks(dtWorkDate);
    ReportPilotsLeftOut(due.LeftOut);
    if (due.Entries.empty()) {
        if (bShowMessage) ShowMessage(QStringLiteral("All pilots are up to date."), mbInformation, QStringLiteral("Currency"));
        return;
    }
    frmCurrencyChk& window = LoadedWindow(dtWorkDate);
    window.FillCurrencyChecksTree(dtWorkDate, due.Entries);
    window.lblNote->setText(QStringLiteral("Note: Calculations are based on: ") + FormatDate(dtWorkDate, QStringLiteral("long date")));
    window.exec();
}

void LoadCurrencyChecksDue(double dtWorkDate) {
    frmCurrencyChk& window = LoadedWindow(dtWorkDate);
    window.FillCurrencyChecksTree(dtWorkDate, CollectDueCurrencyChecks(dtWorkDate).Entries);
}

void HideCurrencyChecksDue() {
    if (frmCurrencyChk* window = Window()) window->hide();
}

void UnloadCurrencyChecksDue() {
    frmCurrencyChk* window = Window();
    if (!window) return;
    window->hide();
    if (window->Unloading) return;
    delete window;
}

void ReportPilotsLeftOut(const QStringList& leftOut) {
    if (leftOut.isEmpty()) return;
    ShowMessage(QStringLiteral("These pilots could not be read and are left out:") + u'\r' + leftOut.join(u'\r'),
                mbInformation, QStringLiteral("Currency"));
}
