/*
 * Builds JSON text in one growing byte array as the calls come in. Keys, values and opening
 * brackets first pass through beforeValue, which adds the comma when the open object or array
 * already has a member; a stack of flags, one per open level, remembers that. The caller must
 * close what it opens, in order, and give one value after each key, since nothing here checks it.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// After a key, the value belongs to the member already counted, so only the flag is cleared. In
// [1, 2] the first value finds false and sets it; the second finds true and writes the comma.
void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMember_.empty()) {
        if (hasMember_.back()) out_ += ", ";
        hasMember_.back() = true;
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    hasMember_.push_back(false);
}

void JsonWriter::endObject() {
    hasMember_.pop_back();
    out_ += '}';
}

void JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    hasMember_.push_back(false);
}

void JsonWriter::endArray() {
    hasMember_.pop_back();
    out_ += ']';
}

void JsonWriter::key(const char* name) {
    beforeValue();
    writeString(QString::fromUtf8(name));
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::value(const QString& text) {
    beforeValue();
    writeString(text);
}

void JsonWriter::writeString(const QString& text) {
    out_ += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            // Without the cast, bytes of a multi-byte UTF-8 character would be negative where char
            // is signed, and would be escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out_ += escaped;
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

void JsonWriter::value(bool flag) {
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonWriter::value(int64_t number) {
    beforeValue();
    out_ += QByteArray::number(static_cast<qlonglong>(number));
}

namespace {

template <typename Real>
QByteArray ShortestText(Real number) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

}  // namespace

void JsonWriter::value(float number) {
    // Tested before beforeValue because null() calls that itself; the other order would write two
    // commas.
    if (!std::isfinite(number)) return null();
    beforeValue();
    out_ += ShortestText(number);
}

void JsonWriter::value(double number) {
    if (!std::isfinite(number)) return null();
    beforeValue();
    out_ += ShortestText(number);
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}
