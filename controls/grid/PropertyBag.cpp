/*
 * Stores named values in a small list searched from the front, which keeps the order of writing.
 * Reading and writing must be given the same default, because a value equal to it is not stored.
 */
#include "PropertyBag.h"

#include <QFont>
#include <algorithm>

namespace {
bool SameFont(const QFont& a, const QFont& b) {
    // Only these traits count; fonts that differ in, say, letter spacing are treated as equal.
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight() &&
           a.italic() == b.italic() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}
}  // namespace

bool PropertyValuesEqual(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QFont && b.typeId() == QMetaType::QFont)
        return SameFont(a.value<QFont>(), b.value<QFont>());
    return a == b;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    for (const auto& [key, value] : entries_)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return defaultValue;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    // Without a valid default the value is always stored. Writing the default removes an earlier
    // entry, which would otherwise still be read back.
    if (defaultValue.isValid() && PropertyValuesEqual(value, defaultValue)) {
        if (found != entries_.end()) entries_.erase(found);
        return;
    }
    if (found != entries_.end())
        found->second = value;
    else
        entries_.emplace_back(name, value);
}

bool PropertyBag::Contains(const QString& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList PropertyBag::Names() const {
    QStringList names;
    for (const auto& entry : entries_) names << entry.first;
    return names;
}
