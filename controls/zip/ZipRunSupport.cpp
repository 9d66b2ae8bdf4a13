/*
 * Translates between the engine's C-style callbacks and the wrappers' event handlers. Incoming
 * texts pass through LibraryText before a handler sees them, and the handler's answer goes back as
 * 0 or 1. Exceptions from handlers stop here instead of crossing into the engine.
 */
#include "ZipRunSupport.h"

#include "OrvError.h"

#include <QFile>
#include <cstring>

QString TurnSlashes(QString text) {
    // Starts at 1 so that a leading slash survives: "/a/b" becomes "/a\b".
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u'/') text[i] = u'\\';
    return text;
}

std::optional<QString> LibraryText(const char* text, uint32_t length, uint32_t longest) {
    if (!text || length < 2 || length > longest) return std::nullopt;
    // The search is bounded by length, so the text needs no terminating NUL.
    const void* nul = std::memchr(text, '\0', length);
    const qsizetype size = nul ? static_cast<const char*>(nul) - text : static_cast<qsizetype>(length);
    return TurnSlashes(QString::fromLocal8Bit(text, size));
}

QString LibraryName(const char* text) { return TurnSlashes(text ? QFile::decodeName(text) : QString()); }

int32_t AnswerService(const CancelHandler& handler, const char* text, uint32_t length, uint32_t longest) {
    const auto message = LibraryText(text, length, longest);
    if (!message) return 0;
    bool cancel = false;
    // A handler that sets cancel and then throws still stops the run, since the flag is passed by
    // reference.
    RaiseEventSafely(handler, *message, cancel);
    return cancel ? 1 : 0;
}

int32_t AnswerPassword(const PasswordHandler& handler, bool& refused, char* buffer, int32_t size) {
    if (refused) return 1;
    QString password;
    bool cancel = false;
    try {
        if (handler) handler(password, cancel);
    } catch (...) {
        // Whatever the handler wrote before it failed is discarded, and the blank password is then
        // refused below.
        password.clear();
        cancel = false;
    }
    while (password.startsWith(u' ')) password.remove(0, 1);
    while (password.endsWith(u' ')) password.chop(1);
    // A size below 2 has no room for one byte and the NUL.
    if (password.isEmpty() || cancel || !buffer || size < 2) {
        refused = true;
        return 1;
    }
    // The characters that fit, never part of one.
    QByteArray bytes;
    for (const QChar c : password.left(254)) {
        const QByteArray next = QString(c).toLocal8Bit();
        // One byte is kept for the NUL: a size of 5 leaves 4, so of three two-byte characters two
        // are copied.
        if (bytes.size() + next.size() > size - 1) break;
        bytes += next;
    }
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    buffer[bytes.size()] = '\0';
    return 0;
}

LibraryNameList::LibraryNameList(const QStringList& names) {
    if (names.size() >= kZipNameListSize) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    bytes_.reserve(static_cast<size_t>(names.size()) + 1);
    for (const QString& name : names) bytes_.push_back(QFile::encodeName(name));
    // The pointers lead into bytes_, so they are taken once it is complete and it must not change
    // afterwards.
    for (size_t i = 0; i < bytes_.size(); ++i) list_[i] = bytes_[i].constData();
    list_[bytes_.size()] = "";
}

void RaiseLibraryMissing(const char* fileName, const QString& source) {
    throw OrvError(RuntimeError::FileNotFound,
                   RuntimeErrorText(RuntimeError::FileNotFound) + QStringLiteral(": ") + QString::fromLatin1(fileName),
                   source);
}
