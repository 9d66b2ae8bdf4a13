/*
 * Builds and throws the exception that carries a number and its text. Runtime errors take their
 * text from the fixed table here, while class errors bring their own and always have number 1.
 */
#include "OrvError.h"

// The UTF-8 copy is made from the member, since the parameter has been moved from by then. This
// relies on description_ being declared before utf8_. Because the copy is stored, the pointer
// what() returns stays good as long as the exception lives.
OrvError::OrvError(int32_t number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)), utf8_(description_.toUtf8()) {}

QString RuntimeErrorText(int32_t number) {
    switch (number) {
    case RuntimeError::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case RuntimeError::Overflow: return QStringLiteral("Overflow");
    case RuntimeError::OutOfMemory: return QStringLiteral("Out of memory");
    case RuntimeError::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case RuntimeError::DivisionByZero: return QStringLiteral("Division by zero");
    case RuntimeError::TypeMismatch: return QStringLiteral("Type mismatch");
    case RuntimeError::BadFileNameOrNumber: return QStringLiteral("Bad file name or number");
    case RuntimeError::FileNotFound: return QStringLiteral("File not found");
    case RuntimeError::FileAlreadyOpen: return QStringLiteral("File already open");
    case RuntimeError::FileAlreadyExists: return QStringLiteral("File already exists");
    case RuntimeError::DiskFull: return QStringLiteral("Disk full");
    case RuntimeError::InputPastEnd: return QStringLiteral("Input past end of file");
    case RuntimeError::PermissionDenied: return QStringLiteral("Permission denied");
    case RuntimeError::DiskNotReady: return QStringLiteral("Disk not ready");
    case RuntimeError::PathFileAccess: return QStringLiteral("Path/File access error");
    case RuntimeError::PathNotFound: return QStringLiteral("Path not found");
    case RuntimeError::ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    // Numbers without an entry still get a text, so RaiseRuntimeError throws for them too, unlike
    // RaiseAppError.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void RaiseRuntimeError(int32_t number) { throw OrvError(number, RuntimeErrorText(number)); }

// This is the plain number 1, not AppError::General, which is kAppErrorBase + 1; handlers
// comparing numbers must tell them apart.
void RaiseClassError(const QString& text) { throw OrvError(1, text); }
