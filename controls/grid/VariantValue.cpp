/*
 * Builds tagged values and converts them to numbers and text. kind_ decides which field counts:
 * integer_ for Booleans and whole numbers, real_ for singles, doubles and dates. Conversions give
 * 0 or an empty text for kinds without a result, so a caller that must tell those from a real 0
 * has to look at the kind.
 */
#include "VariantValue.h"

#include "VbFormat.h"

#include <cmath>

// A null pointer makes an Empty value. kind_ is declared before object_, so the pointer is tested
// before it is moved away.
VariantValue::VariantValue(std::shared_ptr<VariantObject> object)
    : kind_(object ? Kind::Object : Kind::Empty), object_(std::move(object)) {}

VariantValue VariantValue::null() {
    VariantValue v;
    v.kind_ = Kind::Null;
    return v;
}

// A uint8_t passed to a constructor would be promoted to int and become a Long.
VariantValue VariantValue::byte(uint8_t b) {
    VariantValue v;
    v.kind_ = Kind::Byte;
    v.integer_ = b;
    return v;
}

VariantValue VariantValue::date(double serial) {
    VariantValue v;
    v.kind_ = Kind::Date;
    v.real_ = serial;
    return v;
}

bool VariantValue::isWholeNumber() const {
    return kind_ == Kind::Byte || kind_ == Kind::Integer || kind_ == Kind::Long;
}

bool VariantValue::isNumeric() const {
    switch (kind_) {
    case Kind::Boolean:
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
    case Kind::Date: return true;
    default: return false;
    }
}

double VariantValue::toDouble() const {
    switch (kind_) {
    case Kind::Boolean:
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long: return static_cast<double>(integer_);
    case Kind::Single:
    case Kind::Double:
    case Kind::Date: return real_;
    default: return 0.0;
    }
}

namespace {
// The short date, with the time when the serial has one; the time alone on day 0.
QString DateText(double serial) {
    // A serial of 1.5 gives date and time, 0.5 the time alone, 0.0 the date alone.
    const bool hasTime = serial != std::floor(serial);
    QString time = FormatDate(serial, QStringLiteral("long time"));
    if (std::floor(serial) == 0.0 && hasTime) return time;
    const QString date = FormatDate(serial, QStringLiteral("short date"));
    return hasTime ? date + QLatin1Char(' ') + time : date;
}
}  // namespace

QString VariantValue::toText() const {
    switch (kind_) {
    case Kind::Boolean: return integer_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long: return QString::number(integer_);
    // Narrowing gives back the exact float: 0.1f is held in real_ as about 0.100000001.
    case Kind::Single: return CStrNumber(static_cast<float>(real_));
    case Kind::Double: return CStrNumber(real_);
    case Kind::Date: return DateText(real_);
    case Kind::String: return text_;
    default: return QString();
    }
}

bool VariantEquals(const VariantValue& a, const VariantValue& b) {
    using Kind = VariantValue::Kind;
    if (a.isNull() || b.isNull()) return false;
    if (a.isObject() || b.isObject()) return a.isObject() && b.isObject() && a.object() == b.object();
    // A text never equals a number: "5" against 5 reaches the last return, where neither side is
    // Empty.
    if (a.isText() || b.isText()) {
        if (a.isText() && b.isText()) return a.text() == b.text();
        // Empty compares as an empty text against a text.
        return (a.kind() == Kind::Empty && b.text().isEmpty()) || (b.kind() == Kind::Empty && a.text().isEmpty());
    }
    // True is stored as -1, so it equals -1 and not 1; Empty counts as 0 and equals False.
    return a.toDouble() == b.toDouble();
}
