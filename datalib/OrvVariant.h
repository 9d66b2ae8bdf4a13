#pragma once
// A small tagged value for the members that take or give "any" value: it keeps
// bytes, 16-bit and 32-bit integers, reals, dates and texts apart, so a member can
// accept one kind and refuse another with its numbered error.
#include <QString>
#include <cstdint>
#include <variant>

class OrvVariant {
public:
    enum class Kind { Empty, Byte, Integer, Long, Single, Double, Date, String };

    OrvVariant() = default;
    static OrvVariant fromByte(uint8_t v) { return OrvVariant(Kind::Byte, int64_t(v)); }
    static OrvVariant fromInteger(int16_t v) { return OrvVariant(Kind::Integer, int64_t(v)); }
    static OrvVariant fromLong(int32_t v) { return OrvVariant(Kind::Long, int64_t(v)); }
    static OrvVariant fromSingle(float v) { return OrvVariant(Kind::Single, double(v)); }
    static OrvVariant fromDouble(double v) { return OrvVariant(Kind::Double, v); }
    static OrvVariant fromDate(double serial) { return OrvVariant(Kind::Date, serial); }
    static OrvVariant fromString(const QString& v) { return OrvVariant(Kind::String, v); }

    // The natural spellings: an int16_t literal is an Integer, an int32_t a Long.
    OrvVariant(uint8_t v) : OrvVariant(fromByte(v)) {}
    OrvVariant(int16_t v) : OrvVariant(fromInteger(v)) {}
    OrvVariant(int32_t v) : OrvVariant(fromLong(v)) {}
    OrvVariant(float v) : OrvVariant(fromSingle(v)) {}
    OrvVariant(double v) : OrvVariant(fromDouble(v)) {}
    OrvVariant(const QString& v) : OrvVariant(fromString(v)) {}
    OrvVariant(const char* v) : OrvVariant(fromString(QString::fromUtf8(v))) {}

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isWholeNumber() const { return kind_ == Kind::Byte || kind_ == Kind::Integer || kind_ == Kind::Long; }
    bool isString() const { return kind_ == Kind::String; }

    // requires: isWholeNumber().
    int64_t toWholeNumber() const { return std::get<int64_t>(value_); }
    // requires: Single, Double or Date.
    double toReal() const { return std::get<double>(value_); }
    // requires: isString().
    const QString& toText() const { return std::get<QString>(value_); }

    bool operator==(const OrvVariant& other) const { return kind_ == other.kind_ && value_ == other.value_; }

private:
    OrvVariant(Kind kind, int64_t v) : kind_(kind), value_(v) {}
    OrvVariant(Kind kind, double v) : kind_(kind), value_(v) {}
    OrvVariant(Kind kind, const QString& v) : kind_(kind), value_(v) {}

    Kind kind_ = Kind::Empty;
    std::variant<std::monostate, int64_t, double, QString> value_;
};
