#pragma once
// The all-pilots list of currency checks due: collecting the due checks of every
// pilot, grouping them as the due list shows them, the window's showing and
// hiding, and the printed sheet.
#include "PilotCurrencyCheck.h"

#include <QString>
#include <QStringList>
#include <vector>

class LinePrinter;
class QWidget;

// A check due on the date, tagged with its pilot's name.
struct DueCurrencyEntry {
    QString PilotName;
    PilotCurrencyCheckDue Due;
};

struct DueCurrencyChecks {
    // Pilots in store order, each pilot's checks in slot order.
    std::vector<DueCurrencyEntry> Entries;
    // Pilots loaded unusable, left out of the list.
    QStringList LeftOut;
};

// The groupings of the list, as the choice's position.
enum DueCurrencyGrouping : int { groupByPilot = 0, groupByCheck = 1, groupByDueDate = 2 };

struct DueCurrencyGroup {
    QString Text;
    QStringList Children;
};

DueCurrencyChecks CollectDueCurrencyChecks(double dtWorkDate);
// The groups and their entries in the order shown: groups by the grouping (pilots and
// checks by name ignoring letter case, due dates as dates), entries by the grouping
// and then by check name (pilot grouping) or pilot name.
std::vector<DueCurrencyGroup> GroupDueCurrencyChecks(const std::vector<DueCurrencyEntry>& entries, int grouping);

// The stored grouping (0..2; anything else reads as 0) and expanded state ("True" only).
int StoredCurrencyGrouping();
void StoreCurrencyGrouping(int grouping);
bool StoredDisplayExpanded();
void StoreDisplayExpanded(bool expanded);

// The sheet of the groups as at the date, on the printer as it stands; ends the document.
void PrintCurrencyChecksSheet(LinePrinter& printer, const std::vector<DueCurrencyGroup>& groups, double dtWorkDate);

// After the printer dialog, prints every pilot's checks due as at the date and hides the list.
void PrintCurrencyChecksDue(double dtWorkDate);
// Shows the list for the date modally, or says that nothing is due (with bShowMessage).
void ShowCurrencyChecksDue(bool bShowMessage, double dtWorkDate);
// Loads the list hidden, filled for the date (start-up).
void LoadCurrencyChecksDue(double dtWorkDate);
void HideCurrencyChecksDue();
void UnloadCurrencyChecksDue();
// The names of the pilots left out, in one information message; nothing when none.
void ReportPilotsLeftOut(const QStringList& leftOut);
