#pragma once
// A small tagged value for the collection and the index arguments of the grid:
// 16-bit, 32-bit, byte, real, date, text, Boolean, empty, null or an object
// reference are kept apart, because some members accept one kind and refuse another.
#include <QString>
#include <cstdint>
#include <memory>

// Base of every object a value can refer to; the type name is what callers test.
class VariantObject {
public:
    virtual ~VariantObject() = default;
    virtual QString typeName() const = 0;
};

class VariantValue {
public:
    enum class Kind { Empty, Null, Boolean, Byte, Integer, Long, Single, Double, Date, String, Object };

    VariantValue() = default;
    VariantValue(int16_t v) : kind_(Kind::Integer), integer_(v) {}
    VariantValue(int32_t v) : kind_(Kind::Long), integer_(v) {}
    VariantValue(float v) : kind_(Kind::Single), real_(v) {}
    VariantValue(double v) : kind_(Kind::Double), real_(v) {}
    VariantValue(bool v) : kind_(Kind::Boolean), integer_(v ? -1 : 0) {}
    VariantValue(const QString& v) : kind_(Kind::String), text_(v) {}
    VariantValue(const char* v) : kind_(Kind::String), text_(QString::fromUtf8(v)) {}
    VariantValue(std::shared_ptr<VariantObject> object);

    static VariantValue null();
    static VariantValue byte(uint8_t v);
    static VariantValue date(double serial);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isText() const { return kind_ == Kind::String; }
    bool isObject() const { return kind_ == Kind::Object; }
    // Byte, 16-bit and 32-bit integers.
    bool isWholeNumber() const;
    // Every kind with a numeric value: numbers, Booleans and dates.
    bool isNumeric() const;

    int32_t toLong() const { return static_cast<int32_t>(integer_); }
    double toDouble() const;  // numeric kinds and empty (0); anything else gives 0
    const QString& text() const { return text_; }
    const std::shared_ptr<VariantObject>& object() const { return object_; }

    // The ordinary text conversion in the user's locale; empty, null and objects give "".
    QString toText() const;

private:
    Kind kind_ = Kind::Empty;
    int64_t integer_ = 0;
    double real_ = 0.0;
    QString text_;
    std::shared_ptr<VariantObject> object_;
};

// Ordinary value equality: numbers by value whatever their width, texts exactly,
// objects by identity; null equals nothing.
bool VariantEquals(const VariantValue& a, const VariantValue& b);
