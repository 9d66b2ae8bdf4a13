#pragma once
// A small streaming JSON writer: commas and quoting are its business, layout is
// the caller's. Floats are written in their shortest form that reads back as the
// same 32-bit value (0.1f as 0.1, not 0.10000000149011612); NaN and infinities as null.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the open object.
    void key(const char* name);

    void value(const QString& text);
    void value(const char* text) { value(QString::fromUtf8(text)); }
    void value(bool flag);
    void value(int64_t number);
    void value(int32_t number) { value(static_cast<int64_t>(number)); }
    void value(int16_t number) { value(static_cast<int64_t>(number)); }
    void value(float number);
    void value(double number);
    void null();

    // A value another writer wrote whole, as the next value here.
    void written(const QByteArray& json) {
        beforeValue();
        out_ += json;
    }

    // A line break between values, for people reading the output.
    void newline() { out_ += '\n'; }

    // Where the text stands, to go back to when a value cannot be finished.
    struct Mark {
        qsizetype size = 0;
        std::vector<bool> hasMember;
        bool afterKey = false;
    };
    Mark mark() const { return {out_.size(), hasMember_, afterKey_}; }
    void rollback(const Mark& at) {
        out_.truncate(at.size);
        hasMember_ = at.hasMember;
        afterKey_ = at.afterKey;
    }

    const QByteArray& text() const { return out_; }

private:
    void beforeValue();
    void writeString(const QString& text);

    QByteArray out_;
    // One flag per open object or array: has it a member yet?
    std::vector<bool> hasMember_;
    bool afterKey_ = false;
};
