/*
 * Checks a list of aircraft and words the first fault found, changing nothing; looking up stored
 * registrations is left to a function the caller hands in. Grid rows go straight to
 * FirstAircraftRowFailure. Records from another folder are first checked for their ids and
 * characters, then turned into the same rows and passed through it, so both sources meet the same
 * rules. Separately, records are scanned for types held in more than one engine setting, and that
 * list becomes a paragraph for a closing message.
 */
#include "AircraftListRules.h"

#include "RecordHelpers.h"

#include <QHash>

namespace {
// Texts the checks compare: trimmed, letter case ignored.
QString CheckKey(const QString& text) { return text.trimmed().toCaseFolded(); }

// The five bytes Windows-1252 leaves undefined decode to control characters too.
bool HasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// "Record 3 of the aircraft table (VH-ABC): ", the registration left out when it cannot be shown.
QString RecordNamed(size_t index, const AircraftRecord& record) {
    const QString registration = record.trimmedRegistration();
    const bool shown = !registration.isEmpty() && !HasControlCharacter(registration);
    // The number is filled in before the registration, so a registration that itself holds text
    // such as "%1" is shown as it stands.
    return QStringLiteral("Record %1 of the aircraft table%2: ")
        .arg(index + 1)
        .arg(shown ? QStringLiteral(" (") + registration + u')' : QString());
}
}  // namespace

// Works in two passes: the first gathers counts and engine settings over the whole list, the
// second returns at the first bad row. A fault shared by several rows is therefore reported at the
// earliest of them.
std::optional<AircraftRowFailure> FirstAircraftRowFailure(const std::vector<AircraftListRow>& rows,
                                                          const std::function<bool(const QString&)>& registrationStored,
                                                          bool oneSettingPerType) {
    // How often each registration occurs, and which types have more than one engine setting.
    QHash<QString, int> registrationUses;
    QHash<QString, QString> firstSettingOfType;
    QHash<QString, bool> typeHasMixedSettings;
    for (const AircraftListRow& row : rows) {
        ++registrationUses[CheckKey(row.Registration)];
        const QString type = CheckKey(row.Type);
        // The line break keeps the two texts apart: "1" with "12" and "11" with "2" would
        // otherwise join to the same setting.
        const QString setting = row.EngineType + u'\n' + row.Engines;
        const auto found = firstSettingOfType.constFind(type);
        // Comparing with the first setting alone is enough, since a type is mixed as soon as one
        // row differs from it.
        if (found == firstSettingOfType.constEnd())
            firstSettingOfType.insert(type, setting);
        else if (*found != setting)
            typeHasMixedSettings.insert(type, true);
    }

    for (size_t i = 0; i < rows.size(); ++i) {
        const QString type = rows[i].Type.trimmed();
        const QString registration = rows[i].Registration.trimmed();
        // Within a row the order of the checks decides the message. Blank registrations share one
        // key in the counts, but the blank check returns before they could be called duplicates.
        if (type.isEmpty())
            return AircraftRowFailure{i, kTypeColumn,
                                      QStringLiteral("The aircraft type is invalid, please try again.")};
        if (registration.isEmpty())
            return AircraftRowFailure{i, kRegistrationColumn,
                                      QStringLiteral("The aircraft registration number is invalid, please try again.")};
        // A stored row is not looked up, because it would find its own aircraft in the table.
        if (!rows[i].Stored && registrationStored(registration))
            return AircraftRowFailure{
                i, kRegistrationColumn,
                QStringLiteral("The aircraft with the entered registration number already exists, please try again")};
        // The count includes the row itself, so 1 means unique; " vh-abc" and "VH-ABC" count as 2.
        if (registrationUses.value(CheckKey(registration)) > 1)
            return AircraftRowFailure{i, kRegistrationColumn,
                                      QStringLiteral("Duplicate registration number entered, please try again.")};
        if (oneSettingPerType && typeHasMixedSettings.contains(CheckKey(type)))
            return AircraftRowFailure{i, kEnginesColumn,
                                      QStringLiteral("Aircraft type '") + type +
                                          QStringLiteral("' has different engine configuration, please try again.")};
    }
    return std::nullopt;
}

QString IncomingAircraftProblem(const std::vector<AircraftRecord>& records) {
    std::vector<AircraftListRow> rows;
    rows.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const AircraftRecord& record = records[i];
        // Ids and characters are checked for the whole table before the row checks run, so record
        // 3 with id 0 is reported ahead of record 1 with a blank type.
        if (record.AircraftID <= 0)
            return RecordNamed(i, record) + QStringLiteral("its aircraft id %1 is not above 0.").arg(record.AircraftID);
        const QString type = record.trimmedType();
        const QString registration = record.trimmedRegistration();
        if (HasControlCharacter(type) || HasControlCharacter(registration))
            return RecordNamed(i, record) +
                   QStringLiteral(
                       "its registration or type holds a control character or a byte Windows-1252 "
                       "leaves undefined.");
        // One row is pushed for each record, in order, so the row index of a failure also finds
        // its record. Stored is true, which skips the look-up.
        rows.push_back({type, registration, QString::number(record.EngineType), QString::number(record.Engines), true});
    }
    // A merge keeps each aircraft's setting as it came, so a type may hold two: the window asks about those.
    const std::optional<AircraftRowFailure> failure = FirstAircraftRowFailure(
        rows, [](const QString&) { return false; }, false);
    if (!failure) return {};
    return RecordNamed(failure->Row, records[failure->Row]) + failure->Message;
}

QString TypesInTwoEngineSettingsNote(const QStringList& types) {
    // An empty list gives an empty text, so a caller can append the result without a test;
    // otherwise the text brings its own blank line.
    if (types.isEmpty()) return {};
    QStringList quoted;
    for (const QString& type : types) quoted << u'\'' + type + u'\'';
    return QStringLiteral(
               "\n\nThe aircraft of type %1 are set up with different engine configurations; the "
               "Aircraft window asks for one configuration per type before it saves the aircraft.")
        .arg(quoted.join(QStringLiteral(", ")));
}

QStringList TypesInTwoEngineSettings(const std::vector<AircraftRecord>& records) {
    struct TypeSeen {
        QString setting;
        bool named = false;
    };
    QHash<QString, TypeSeen> seen;
    QStringList types;
    for (const AircraftRecord& record : records) {
        // The window shows every engine type but piston as turbine.
        const int32_t engineType = record.EngineType == orvPistonEngine ? orvPistonEngine : orvTurbineEngine;
        // Engine types are compared as shown: two different types other than piston, with equal
        // engine counts, make one setting, while 1 and 2 engines make two.
        const QString setting = QString::number(engineType) + u'\n' + QString::number(record.Engines);
        const QString type = record.trimmedType();
        const auto found = seen.find(CheckKey(type));
        if (found == seen.end()) {
            seen.insert(CheckKey(type), {setting});
            // Added only when the key is new, so a type spelled "C172" and later "c172" is listed
            // once, as "C172".
            types << type;
        } else if (found->setting != setting) {
            found->named = true;
        }
    }
    // Each type as first spelled, in table order.
    types.removeIf([&seen](const QString& type) { return !seen.value(CheckKey(type)).named; });
    return types;
}
