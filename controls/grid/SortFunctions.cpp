/*
 * Orders two values as texts, numbers or dates and gives -1, 0 or 1. A SortKey converts its value
 * once, in the constructor, and compare() then works on the stored result; CompareValues builds
 * two such keys for one comparison, except for texts, which it hands straight to the collator.
 * Text order follows the default locale at the time a key is built, so keys compared with each
 * other must share both locale and sort type.
 */
#include "SortFunctions.h"

#include "VbFormat.h"

#include <QCollator>
#include <QLocale>
#include <cmath>

namespace {

// A case-insensitive collator of the current default locale, rebuilt when that changes.
const QCollator& TextCollator() {
    thread_local QString localeName;
    thread_local std::optional<QCollator> collator;
    const QLocale locale;
    if (!collator || localeName != locale.name()) {
        collator.emplace(locale);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
        localeName = locale.name();
    }
    return *collator;
}

// A collator may return any int; casting 65536 straight to int16_t would give 0, a false tie.
int16_t Sign(int v) { return static_cast<int16_t>(v < 0 ? -1 : (v > 0 ? 1 : 0)); }

// A whole text that reads as a number in the user's locale (decimal comma included).
std::optional<double> LocaleNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    bool hasDigit = false;
    for (const QChar c : trimmed) hasDigit = hasDigit || c.isDigit();
    // QLocale also reads words such as "inf" and "nan" as numbers; asking for a digit keeps them
    // out.
    if (!hasDigit) return std::nullopt;
    QLocale locale;
    // With group separators refused, "1,234" is no number in an English locale and falls through
    // to Val in SortNumber.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The number a value sorts by in a numeric sort: numbers by their value (so a
// decimal-comma locale sorts correctly), texts by their locale or leading number.
double SortNumber(const VariantValue& value) {
    using Kind = VariantValue::Kind;
    switch (value.kind()) {
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double: return value.toDouble();
    // Booleans, dates, texts and empty values all go on through their text.
    default: break;
    }
    const QString text = ValueSortText(value);
    if (const auto number = LocaleNumber(text)) return *number;
    return Val(text);
}

std::optional<double> DateOfText(const QString& text) {
    double serial = 0.0;
    if (!ParseDateText(text, &serial)) return std::nullopt;
    return serial;
}

std::optional<double> SortDate(const VariantValue& value) {
    if (value.kind() == VariantValue::Kind::Date) return value.toDouble();
    return DateOfText(ValueSortText(value));
}

int16_t CompareOptionalDates(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    return CompareNumbers(*a, *b);
}

}  // namespace

QString ValueSortText(const VariantValue& value) { return value.toText(); }

int16_t CompareNumbers(double first, double second) {
    if (first == second) return 0;
    return first > second ? 1 : -1;
}

int16_t CompareDates(const QString& first, const QString& second) {
    return CompareOptionalDates(DateOfText(first), DateOfText(second));
}

SortKey::SortKey(int32_t eType, const VariantValue& value) : type_(eType) {
    switch (eType) {
    case kSortTypeText: text_.emplace(TextCollator().sortKey(ValueSortText(value))); break;
    case kSortTypeNumeric: number_ = SortNumber(value); break;
    case kSortTypeDate: date_ = SortDate(value); break;
    // Any other type stores nothing, and compare() then gives 0 for such keys, so a stable sort
    // leaves their order as it was.
    default: break;
    }
}

int16_t SortKey::compare(int32_t eOrder, const SortKey& other) const {
    int16_t result = 0;
    switch (type_) {
    case kSortTypeText: result = Sign(text_->compare(*other.text_)); break;
    case kSortTypeNumeric: result = CompareNumbers(number_, other.number_); break;
    case kSortTypeDate: result = CompareOptionalDates(date_, other.date_); break;
    default: break;
    }
    // Descending also turns round the place of texts that are not dates: their -1 against a date
    // becomes 1, so they end up last.
    return eOrder == kSortOrderDescending ? static_cast<int16_t>(-result) : result;
}

int16_t CompareValues(int32_t eType, int32_t eOrder, const VariantValue& first, const VariantValue& second) {
    if (eType == kSortTypeText) {
        const int16_t result = Sign(TextCollator().compare(ValueSortText(first), ValueSortText(second)));
        return eOrder == kSortOrderDescending ? static_cast<int16_t>(-result) : result;
    }
    return SortKey(eType, first).compare(eOrder, SortKey(eType, second));
}
