#pragma once
// What the tests of the common helpers share: the error a call raises, and
// readable texts in failure messages.
#include "OrvError.h"

#include <QString>
#include <ostream>
#include <utility>

template <typename Call>
OrvError RaisedBy(Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (const OrvError& e) {
        return e;
    }
    return OrvError(0, QStringLiteral("nothing raised"));
}

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
