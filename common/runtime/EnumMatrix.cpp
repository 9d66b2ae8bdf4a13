/*
 * Keeps the pairs in the order they were added and answers lookups by scanning from the front,
 * which is why the first of several duplicates wins. The two private finders return a zero-based
 * index or -1; the public methods turn that into a one-based position, the other half of the pair,
 * a yes or no, or an error.
 */
#include "EnumMatrix.h"

#include "CheckedInt.h"
#include "OrvError.h"

// The limit of 32767 pairs is what keeps the 16-bit casts in Count and Ordinal exact.
void EnumMatrix::Add(int16_t intEnum, const QString& strDescription) {
    // Positions are 16-bit.
    if (pairs_.size() >= 32767) RaiseRuntimeError(RuntimeError::Overflow);
    pairs_.emplace_back(intEnum, strDescription);
}

// The parameter is an int so that a 32-bit number from Exists is compared whole: 65537 is not
// found, where a cut to 16 bits would match 1.
qsizetype EnumMatrix::findValue(int value) const {
    for (size_t i = 0; i < pairs_.size(); ++i)
        if (pairs_[i].first == value) return static_cast<qsizetype>(i);
    return -1;
}

qsizetype EnumMatrix::findDescription(const QString& description) const {
    for (size_t i = 0; i < pairs_.size(); ++i)
        if (pairs_[i].second.compare(description, Qt::CaseInsensitive) == 0) return static_cast<qsizetype>(i);
    return -1;
}

int16_t EnumMatrix::Item(int16_t intIndex) const {
    // An empty list has Count 0, so every index raises the error.
    if (intIndex < 1 || intIndex > Count()) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return pairs_[static_cast<size_t>(intIndex - 1)].first;
}

int16_t EnumMatrix::Ordinal(int16_t intEnum) const {
    const qsizetype i = findValue(intEnum);
    if (i < 0) RaiseClassError(QStringLiteral("Enum not found ") + QString::number(intEnum));
    return static_cast<int16_t>(i + 1);
}

QString EnumMatrix::Description(int16_t intEnum) const {
    const qsizetype i = findValue(intEnum);
    if (i < 0) RaiseClassError(QStringLiteral("Invalid enum: ") + QString::number(intEnum));
    return pairs_[static_cast<size_t>(i)].second;
}

int16_t EnumMatrix::EnumValue(const QString& strDescription) const {
    const qsizetype i = findDescription(strDescription);
    if (i < 0) RaiseClassError(QStringLiteral("Invalid description: ") + strDescription);
    return pairs_[static_cast<size_t>(i)].first;
}

bool EnumMatrix::Exists(const QVariant& vEnumOrDescription) const {
    switch (vEnumOrDescription.typeId()) {
    case QMetaType::Short:
    // Only these two integer types are accepted; a 64-bit or unsigned variant ends in the default
    // branch, even when its number is in the list.
    case QMetaType::Int: return findValue(vEnumOrDescription.toInt()) >= 0;
    case QMetaType::QString: return findDescription(vEnumOrDescription.toString()) >= 0;
    default: RaiseClassError(QStringLiteral("Invalid data type, must be a string or integer"));
    }
}

QStringList EnumMatrix::Enumerator() const {
    QStringList descriptions;
    descriptions.reserve(static_cast<qsizetype>(pairs_.size()));
    for (const auto& pair : pairs_) descriptions << pair.second;
    return descriptions;
}
