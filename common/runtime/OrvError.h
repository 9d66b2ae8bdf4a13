#pragma once
// The one exception type of the system. It carries an error number and the exact
// description the user is shown: application errors (0x80040000 + n), class errors
// (plain 1) and the runtime's own numbers (5 invalid call, 6 overflow, 9 subscript …).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

class __attribute__((visibility("default"))) OrvError : public std::exception {
public:
    OrvError(int32_t number, QString description, QString source = {});

    int32_t number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    int32_t number_;
    QString description_;
    QString source_;
    QByteArray utf8_;
};

// Runtime error numbers the Parts rely on.
namespace RuntimeError {
constexpr int32_t InvalidCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t BadFileNameOrNumber = 52;
constexpr int32_t FileNotFound = 53;
constexpr int32_t FileAlreadyOpen = 55;
constexpr int32_t FileAlreadyExists = 58;
constexpr int32_t DiskFull = 61;
constexpr int32_t InputPastEnd = 62;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t DiskNotReady = 71;
constexpr int32_t PathFileAccess = 75;
constexpr int32_t PathNotFound = 76;
constexpr int32_t ObjectNotSet = 91;
}  // namespace RuntimeError

// The runtime's standard text for one of its own numbers.
QString RuntimeErrorText(int32_t number);

// Raises a runtime error with its standard text.
[[noreturn]] void RaiseRuntimeError(int32_t number);

// Raises the plain class error number 1 with a class's own text.
[[noreturn]] void RaiseClassError(const QString& text);
