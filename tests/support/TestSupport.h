#pragma once
// What every test shares: the error a call raises, and
// readable texts in failure messages.
#include "OrvError.h"

#include <gtest/gtest.h>
#include <QString>
#include <cstdint>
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

// Fails the test unless the statement raises an OrvError of that number and text.
#define EXPECT_ORV_ERROR(statement, expectedNumber, expectedText)                        \
    do {                                                                                 \
        const OrvError raised_ = RaisedBy([&] { statement; });                           \
        EXPECT_EQ(raised_.number(), static_cast<int32_t>(expectedNumber)) << #statement; \
        EXPECT_EQ(raised_.description(), QString(expectedText)) << #statement;           \
    } while (0)

// Texts show as text in failure messages, line ends escaped.
inline void PrintTo(const QString& text, std::ostream* os) {
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    *os << '"' << shown.toStdString() << '"';
}
