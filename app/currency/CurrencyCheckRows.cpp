/*
 * Turns edited check rows back into a list to store, and copies one pilot's check names to the
 * others. A row's slot is its only tie to the check read earlier, so the slots must match the list
 * passed in. The copying leaves each target's own checks in place and gathers the pilots it could
 * not serve.
 */
#include "CurrencyCheckRows.h"

#include "OrvDatabase.h"
#include "OrvError.h"
#include "Pilot.h"
#include "Pilots.h"
#include "TextHelpers.h"

int FirstRowWithoutName(const std::vector<CurrencyCheckRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsBlankText(rows[i].Name)) return static_cast<int>(i);
    return -1;
}

std::vector<PilotCurrencyCheckListRow> ChecksToStore(const std::vector<PilotCurrencyCheck>& read,
                                                     const QString& pilotName,
                                                     const std::vector<CurrencyCheckRow>& rows) {
    std::vector<PilotCurrencyCheckListRow> result;
    result.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const CurrencyCheckRow& row = rows[i];
        PilotCurrencyCheckListRow stored;
        // Slots count from 1, so 0 and a slot past the end of the list both lead to a new check.
        if (row.Slot >= 1 && static_cast<size_t>(row.Slot) <= read.size()) {
            stored.Check = read[static_cast<size_t>(row.Slot - 1)];
            // The row in first place (i = 0) with slot 3 is moved, because 3 differs from 1.
            stored.Moved = static_cast<size_t>(row.Slot) != i + 1;
        } else {
            stored.Check.setPilotName(pilotName);
            stored.Check.setIsNew(true);
        }
        stored.Check.setName(row.Name);
        stored.Check.setExpiryDate(row.ExpiryDate);
        stored.Check.setComments(row.Comments);
        result.push_back(stored);
    }
    return result;
}

int16_t SlotAfterDelete(int16_t slot, int16_t deletedSlot) {
    // After slot 2 is deleted, slot 3 becomes 2 while slot 1 stays.
    return slot > deletedSlot ? static_cast<int16_t>(slot - 1) : slot;
}

namespace {

bool NameIn(const QStringList& names, const QString& name) {
    const QString wanted = name.trimmed();
    for (const QString& present : names)
        if (present.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QStringList CheckNamesToAdd(const QStringList& names, QStringList present, int maximum) {
    QStringList added;
    for (const QString& name : names) {
        // The caller's copy of the present names grows with each addition, so a name repeated in
        // the source is added once and the maximum counts the additions too.
        if (present.size() >= maximum || NameIn(present, name)) continue;
        added << name;
        present << name;
    }
    return added;
}

QStringList CopyCheckNamesToAllPilots(const Pilot& from) {
    QStringList names;
    const std::shared_ptr<PilotCurrencyChecks> fromChecks = from.CurrencyChecks();
    for (const PilotCurrencyCheck& check : *fromChecks) names << check.Name();
    QStringList leftOut;
    Pilots pilots = OrvDatabase().Pilots();
    for (const Pilot& other : pilots) {
        if (other.Equals(from)) continue;
        if (!other.IsUsable()) {
            leftOut << other.Name();
            continue;
        }
        try {
            const std::shared_ptr<PilotCurrencyChecks> checks = other.CurrencyChecks();
            checks->AddNamed([&](const std::vector<PilotCurrencyCheck>& present) {
                QStringList presentNames;
                for (const PilotCurrencyCheck& check : present) presentNames << check.Name();
                // The names are compared inside the callback, against the checks handed to it,
                // rather than against a list taken beforehand.
                return CheckNamesToAdd(names, presentNames, checks->Maximum());
            });
        } catch (const OrvError& error) {
            // Caught for each pilot separately, so one failure does not stop the copying to the
            // rest.
            leftOut << other.Name() + QStringLiteral(": ") + error.description();
        }
    }
    return leftOut;
}
