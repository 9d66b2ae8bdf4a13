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

std::vector<PilotCurrencyCheck> ChecksToStore(const std::vector<PilotCurrencyCheck>& stored, const QString& pilotName,
                                              const std::vector<CurrencyCheckRow>& rows) {
    std::vector<PilotCurrencyCheck> result;
    result.reserve(rows.size());
    for (const CurrencyCheckRow& row : rows) {
        PilotCurrencyCheck check;
        if (row.Slot >= 1 && static_cast<size_t>(row.Slot) <= stored.size()) {
            check = stored[static_cast<size_t>(row.Slot - 1)];
        } else {
            check.setPilotName(pilotName);
            check.setIsNew(true);
        }
        check.setName(row.Name);
        check.setExpiryDate(row.ExpiryDate);
        check.setComments(row.Comments);
        result.push_back(check);
    }
    return result;
}

int16_t SlotAfterDelete(int16_t slot, int16_t deletedSlot) {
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
            std::vector<PilotCurrencyCheck> rows = checks->Enumerator();
            QStringList present;
            for (const PilotCurrencyCheck& check : rows) present << check.Name();
            const QStringList added = CheckNamesToAdd(names, present, checks->Maximum());
            if (added.isEmpty()) continue;
            for (const QString& name : added) {
                PilotCurrencyCheck check;
                check.setPilotName(other.Name());
                check.setIsNew(true);
                check.setName(name);
                rows.push_back(check);
            }
            checks->SaveAll(rows, std::nullopt, std::nullopt);
        } catch (const OrvError& error) {
            leftOut << other.Name() + QStringLiteral(": ") + error.description();
        }
    }
    return leftOut;
}
