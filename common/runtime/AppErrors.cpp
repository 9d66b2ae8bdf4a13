/*
 * Builds the text for a numbered application error and throws it as an OrvError, and gives the
 * file extension for a pilot file kind. The two error functions are tied together by the
 * difference between a null and an empty QString: null means the number has no entry. A change
 * that returns an empty literal for unknown numbers would make them throw.
 */
#include "AppErrors.h"

#include <array>

QString AppErrorDescription(int32_t number, const QString& text) {
    // The offset from the base picks the entry: kAppErrorBase + 5 with text "X" gives "Pilot not
    // found: X". Offset 13 has no entry and falls to the default.
    switch (number - kAppErrorBase) {
    case 1: return text;
    case 2: return QStringLiteral("Index: ") + text + QStringLiteral(" out of bounds");
    case 3: return QStringLiteral("Invalid Name: ") + text;
    case 4: return QStringLiteral("Invalid data type, expected Integer or String");
    case 5: return QStringLiteral("Pilot not found: ") + text;
    case 6: return QStringLiteral("Object not saved");
    case 7: return QStringLiteral("Invalid index: ") + text;
    case 8: return QStringLiteral("The Method/Property is locked");
    case 9: return QStringLiteral("Object is Nothing");
    case 10: return QStringLiteral("Aircraft already exists: ") + text;
    case 11: return QStringLiteral("Pilot already exists: ") + text;
    case 12: return QStringLiteral("Aircraft Type already exists: ") + text;
    case 14: return QStringLiteral("Invalid argument ") + text;
    case 15: return QStringLiteral("Object does not exist ") + text;
    case 16: return QStringLiteral("Object is undeletable");
    case 17: return QStringLiteral("Object already exists: ") + text;
    case 18: return QStringLiteral("Method or property is not supported or deprecated: ") + text;
    default: return QString();
    }
}

// Control can come back to the caller for an unknown number, so code after the call must not
// assume that it threw.
void RaiseAppError(int32_t number, const QString& text) {
    QString description = AppErrorDescription(number, text);
    if (description.isNull()) {
        // Only error 1 may carry a null caller text; every other hit is a real entry.
        if (number != AppError::General) return;
        description = QStringLiteral("");
    }
    throw OrvError(number, description);
}

QString GetPilotFileExtension(int16_t kind, bool bWildcard) {
    static const std::array<QString, 5> extensions = {QStringLiteral(".60D"), QStringLiteral(".60R"),
                                                      QStringLiteral(".60C"), QStringLiteral(".60L"),
                                                      QStringLiteral(".60A")};
    // This check keeps kind - 1 within 0..4, because the array's operator[] does not check. Kind 4
    // reads element 3, ".60L", or "*.60L" with the wildcard.
    if (kind < 1 || kind > 5) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return bWildcard ? QStringLiteral("*") + extensions[kind - 1] : extensions[kind - 1];
}
