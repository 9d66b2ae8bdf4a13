#pragma once
// What the Zip and Unzip wrappers share in turning the engine's callbacks into
// their events: the message filter, the password answer and the name lists.
#include "engine/ZipEngine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Every "/" after the first character turned into "\".
QString TurnSlashes(QString text);

// A library text of length bytes (2 to longest), cut before its first NUL and
// with its slashes turned; nothing for a shorter or longer one.
std::optional<QString> LibraryText(const char* text, uint32_t length, uint32_t longest);

// A NUL-terminated name from the library, with its slashes turned.
QString LibraryName(const char* text);

using CancelHandler = std::function<void(const QString& sMsg, bool& bCancel)>;

// Raises Cancel with a library text (as LibraryText filters it); answers 1
// when the handler asked to stop, else 0.
int32_t AnswerService(const CancelHandler& handler, const char* text, uint32_t length, uint32_t longest);

using PasswordHandler = std::function<void(QString& sPassword, bool& bCancel)>;

// Asks the handler for a password on behalf of the library. After one refusal
// (a blank answer, a cancel or a failing handler) every later request of the
// run is refused without asking. Answers 0 with the password (at most 254
// characters, NUL-terminated) in the buffer, or 1.
int32_t AnswerPassword(const PasswordHandler& handler, bool& refused, char* buffer, int32_t size);

// A name list for the library: 1,023 names at most, then the empty text.
class LibraryNameList {
public:
    // More than 1,023 names raise the runtime's subscript-out-of-range error.
    explicit LibraryNameList(const QStringList& names);
    const ZipNameList& list() const { return list_; }
    int32_t count() const { return static_cast<int32_t>(bytes_.size()); }

private:
    std::vector<QByteArray> bytes_;
    ZipNameList list_{};
};

// The runtime's error for a library file that cannot be found.
[[noreturn]] void RaiseLibraryMissing(const char* fileName, const QString& source = {});

// Makes an object the one the callbacks serve for one run, with its password
// flag cleared, and puts back the one before it afterwards.
template <typename Wrapper>
class CurrentRunScope {
public:
    CurrentRunScope(Wrapper*& current, bool& refused, Wrapper* object)
        : current_(current), refused_(refused), previous_(current), previousRefused_(refused) {
        current_ = object;
        refused_ = false;
    }
    ~CurrentRunScope() {
        current_ = previous_;
        refused_ = previousRefused_;
    }
    CurrentRunScope(const CurrentRunScope&) = delete;
    CurrentRunScope& operator=(const CurrentRunScope&) = delete;

private:
    Wrapper*& current_;
    bool& refused_;
    Wrapper* previous_;
    bool previousRefused_;
};

// Calls an event handler; an error it raises is swallowed, as the library cannot take it.
template <typename Handler, typename... Args>
void RaiseEventSafely(const Handler& handler, Args&&... args) {
    if (!handler) return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
    }
}
