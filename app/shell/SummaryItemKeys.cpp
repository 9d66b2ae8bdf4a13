/*
 * Converts between a summary item and its text key; ParseSummaryItemKey splits the key with
 * SummaryItemKeyParts and looks the item up in the database.
 */
#include "SummaryItemKeys.h"

#include "OrvDatabase.h"
#include "OrvError.h"

#include <QStringList>

namespace {
int16_t KeyPart(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // The range is tested before the cast: "40000" parses as an int but does not fit 16 bits, so
    // it raises the error too.
    if (!ok || value < INT16_MIN || value > INT16_MAX) RaiseRuntimeError(RuntimeError::TypeMismatch);
    return static_cast<int16_t>(value);
}
}  // namespace

QString SummaryItemKey(const SummaryItemSetup& item) {
    return QString::number(item.TheType()) + u'.' + QString::number(item.TypeIndex());
}

std::pair<int16_t, int16_t> SummaryItemKeyParts(const QString& key) {
    const QStringList parts = key.split(u'.');
    if (parts.size() != 2) RaiseRuntimeError(RuntimeError::TypeMismatch);
    return {KeyPart(parts[0]), KeyPart(parts[1])};
}

SummaryItemSetup ParseSummaryItemKey(const QString& key) {
    const auto [type, typeIndex] = SummaryItemKeyParts(key);
    return OrvDatabase().SummaryItemSetups().Item(OrvVariant::fromLong(type), typeIndex);
}
