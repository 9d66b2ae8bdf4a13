/*
 * Turns a tool's argument list into a table of options, and option texts into dates and bounded
 * numbers. ReadToolOptions runs ParseToolOptions, then answers a help request, then looks for the
 * required names; it sets the exit code only when it returns nothing. Refusals go to stderr
 * through RefuseToolOptions, the usage to stdout. The two text parsers return an empty optional on
 * bad input and leave the wording to the caller.
 */
#include "ToolSupport.h"

#include "DateSerial.h"
#include "OrvError.h"

#include <QDate>
#include <QRegularExpression>
#include <cstdio>

std::optional<ToolOptions> ParseToolOptions(const QStringList& arguments, const QStringList& known, QString& error) {
    ToolOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // Reading goes on after a help request, so a bad argument elsewhere is still refused.
            options.help = true;
            continue;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unexpected argument \"%1\"").arg(argument);
            return std::nullopt;
        }
        QString name = argument.mid(2);
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        if (equals >= 0) {
            // Split at the first equals sign, so "--data=a=b" gives "data" the value "a=b"; the
            // value is copied before the name is cut.
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like: in "--pilot --help" the pilot's
            // value is "--help".
            value = arguments[++i];
        } else {
            error = QStringLiteral("option --%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (!known.contains(name)) {
            error = QStringLiteral("unknown option --%1").arg(name);
            return std::nullopt;
        }
        if (options.values.contains(name)) {
            error = QStringLiteral("option --%1 is given twice").arg(name);
            return std::nullopt;
        }
        options.values.insert(name, value);
    }
    return options;
}

std::optional<double> ParseIsoDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The pattern checks only the shape: 2023-02-30 matches it and is turned away here.
    if (!date.isValid()) return std::nullopt;
    const double serial = SerialFromDate(date);
    if (!IsSerialInRange(serial)) return std::nullopt;
    return serial;
}

QString IsoDateText(double serial) { return DateFromSerial(serial).toString(QStringLiteral("yyyy-MM-dd")); }

std::optional<long long> ParseBoundedNumber(const QString& text, long long low, long long high) {
    // At most 18 digits always fit a long long, so the conversion cannot overflow. Signs and empty
    // text do not match; "007" reads as 7.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    const long long value = text.toLongLong();
    if (value < low || value > high) return std::nullopt;
    return value;
}

void PrintToolError(const char* tool, const QString& message) {
    std::fprintf(stderr, "%s: %s\n", tool, message.toLocal8Bit().constData());
}

std::optional<ToolOptions> ReadToolOptions(const char* tool, const char* usage, const QStringList& arguments,
                                           const QStringList& known, const QStringList& required, int& exitCode) {
    QString error;
    std::optional<ToolOptions> options = ParseToolOptions(arguments, known, error);
    if (!options) {
        exitCode = RefuseToolOptions(tool, error);
        return std::nullopt;
    }
    // Comes before the required options are checked, so "--help" works alone.
    if (options->help) {
        std::fputs(usage, stdout);
        exitCode = ToolExit::Success;
        return std::nullopt;
    }
    for (const QString& name : required) {
        if (!options->values.contains(name)) {
            exitCode = RefuseToolOptions(tool, QStringLiteral("option --%1 is required").arg(name));
            return std::nullopt;
        }
    }
    return options;
}

int RefuseToolOptions(const char* tool, const QString& message) {
    PrintToolError(tool, message);
    std::fprintf(stderr, "Try '%s --help'.\n", tool);
    return ToolExit::BadRequest;
}

QString OrvErrorText(const OrvError& error) {
    const QString where = error.source().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error.source());
    // Description and source are filled in by one call, so a "%3" inside the description stays as
    // text.
    return QStringLiteral("error %1: %2%3").arg(error.number()).arg(error.description(), where);
}
