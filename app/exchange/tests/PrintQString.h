#pragma once
// Lets GoogleTest show texts as text in its failure messages, line ends escaped.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    *out << '"' << shown.toStdString() << '"';
}
