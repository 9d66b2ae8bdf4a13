#pragma once
// What the two command-line tools share: their options ("--name value" or
// "--name=value"), ISO dates as day serials, and the exit codes they end with.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace ToolExit {
constexpr int Success = 0;
constexpr int Failure = 1;               // the data folder could not be opened, read or written
constexpr int BadRequest = 2;            // bad options, or a pilot or date that does not exist
constexpr int SomePilotsUnreadable = 3;  // printed, but some pilots could not be read
}  // namespace ToolExit

struct ToolOptions {
    QHash<QString, QString> values;  // option name without "--" -> value
    bool help = false;
};

// Reads the options; every option takes a value except "--help" (or "-h"). An
// option not in `known`, a missing value or an option given twice fills `error`.
std::optional<ToolOptions> ParseToolOptions(const QStringList& arguments, const QStringList& known, QString& error);

// ParseToolOptions for a tool's main: prints the usage for "--help" and refuses
// bad or missing options. Without options to go on with, exitCode says how the
// tool ends.
std::optional<ToolOptions> ReadToolOptions(const char* tool, const char* usage, const QStringList& arguments,
                                           const QStringList& known, const QStringList& required, int& exitCode);
// Prints the message and where to find the usage; the bad-request exit code.
int RefuseToolOptions(const char* tool, const QString& message);

// A strict "YYYY-MM-DD" that names a real date the day files can hold.
std::optional<double> ParseIsoDate(const QString& text);
QString IsoDateText(double serial);

// A whole number in [low, high], digits only.
std::optional<long long> ParseBoundedNumber(const QString& text, long long low, long long high);

// Prints to stderr as "<tool>: <message>".
void PrintToolError(const char* tool, const QString& message);

class OrvError;
// "error <number>: <description> (<source>)".
QString OrvErrorText(const OrvError& error);
