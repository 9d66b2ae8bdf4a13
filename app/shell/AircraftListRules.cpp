/*
 * Checks a whole list of aircraft rows and reports the first failure as a row index, a column and
 * a message. A first pass over all rows counts the registrations and marks the types whose engine
 * settings differ. A second pass goes through the rows in order and tests each against its own
 * fields, the stored registrations and those totals. The order of the tests decides which message
 * a row with several faults gets.
 */
#include "AircraftListRules.h"

#include <QHash>

namespace {
// Texts the checks compare: trimmed, letter case ignored.
QString CheckKey(const QString& text) { return text.trimmed().toCaseFolded(); }
}  // namespace

// The callback is asked only about rows not yet marked Stored, and gets the registration trimmed
// but in its typed letter case. An empty list passes.
std::optional<AircraftRowFailure> FirstAircraftRowFailure(
    const std::vector<AircraftListRow>& rows, const std::function<bool(const QString&)>& registrationStored) {
    // How often each registration occurs, and which types have more than one engine setting.
    QHash<QString, int> registrationUses;
    QHash<QString, QString> firstSettingOfType;
    QHash<QString, bool> typeHasMixedSettings;
    for (const AircraftListRow& row : rows) {
        ++registrationUses[CheckKey(row.Registration)];
        const QString type = CheckKey(row.Type);
        // The line break keeps the two parts apart: without it "Jet1" with "2" and "Jet" with "12"
        // would look the same. Unlike the keys, settings are compared exactly, letter case and
        // blanks included.
        const QString setting = row.EngineType + u'\n' + row.Engines;
        const auto found = firstSettingOfType.constFind(type);
        if (found == firstSettingOfType.constEnd())
            firstSettingOfType.insert(type, setting);
        else if (*found != setting)
            typeHasMixedSettings.insert(type, true);
    }

    for (size_t i = 0; i < rows.size(); ++i) {
        const QString type = rows[i].Type.trimmed();
        const QString registration = rows[i].Registration.trimmed();
        if (type.isEmpty())
            return AircraftRowFailure{i, kTypeColumn,
                                      QStringLiteral("The aircraft type is invalid, please try again.")};
        if (registration.isEmpty())
            return AircraftRowFailure{i, kRegistrationColumn,
                                      QStringLiteral("The aircraft registration number is invalid, please try again.")};
        if (!rows[i].Stored && registrationStored(registration))
            return AircraftRowFailure{
                i, kRegistrationColumn,
                QStringLiteral("The aircraft with the entered registration number already exists, please try again")};
        // The count covers the whole list, so of "ab-1" and " AB-1 " the earlier row is the one
        // reported.
        if (registrationUses.value(CheckKey(registration)) > 1)
            return AircraftRowFailure{i, kRegistrationColumn,
                                      QStringLiteral("Duplicate registration number entered, please try again.")};
        // The failure lands on the first row of the type, even though a later row brought in the
        // differing setting.
        if (typeHasMixedSettings.contains(CheckKey(type)))
            return AircraftRowFailure{i, kEnginesColumn,
                                      QStringLiteral("Aircraft type '") + type +
                                          QStringLiteral("' has different engine configuration, please try again.")};
    }
    return std::nullopt;
}
