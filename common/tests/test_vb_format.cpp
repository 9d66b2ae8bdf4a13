/*
 * Checks how numbers and dates are written through Visual Basic style patterns and how typed text
 * is read back into them. Most tests walk a table of inputs and literal results. Separators, month
 * names and the order of day and month depend on Qt's default locale, which LocaleScope swaps for
 * the length of one test; the other expectations rest on the pinned default. The C library's
 * numeric locale is a separate setting, which one test changes and restores by itself.
 */
#include "VbFormat.h"

#include "DateSerial.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <clocale>
#include <cmath>
#include <string>

namespace {
// Whole days plus the time as a fraction of a day; without time arguments the result is midnight.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateSerialFromParts(y, mo, d) + SerialFromTime(h, mi, s);
}

// Switches the default locale for one test and puts the pinned one back.
class LocaleScope {
public:
    // saved_ is constructed before this body runs, so it copies the default that was in force
    // before the switch.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    // Runs as well when a failed ASSERT leaves the test early, so the locale does not leak into
    // the next test.
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};
}  // namespace

TEST(FormatNumber, PatternsOfTheWindowsAndReports) {
    // A 0 always prints a digit, a # only where the number has one, yet the decimal point stays:
    // 2.0 with "0.##" is "2.". Rounding comes before grouping and the sign: 999.96 becomes
    // "1,000.0" and -0.04 becomes "0.0" without a minus. Digits before the point are never cut, so
    // 123 with "00" stays "123". Other characters are copied, and a # inside quotes is plain text.
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {3.0, "0.0", "3.0"},
        {0.0, "0.0", "0.0"},
        {1.25, "0.0", "1.3"},
        {0.05, "0.0", "0.1"},
        {2.35, "0.0", "2.4"},
        {-1.26, "0.0", "-1.3"},
        {-0.04, "0.0", "0.0"},
        {99.96, "0.0", "100.0"},
        {0.123, "0.00", "0.12"},
        {3.0, "00.0", "03.0"},
        {12.5, "00.0", "12.5"},
        {1.5, "0.0 ", "1.5 "},
        {5, "00", "05"},
        {123, "00", "123"},
        {905, "0000", "0905"},
        {1234567.89, "#,##0.0", "1,234,567.9"},
        {0.5, "#,##0.0", "0.5"},
        {999.96, "#,##0.0", "1,000.0"},
        {24, "(00)", "(24)"},
        {7, "(00)", "(07)"},
        {0.5, "#.0", ".5"},
        {0, "#", ""},
        {1.5, "0.##", "1.5"},
        {2.0, "0.##", "2."},
        {5, "0 Day", "5 Day"},
        {5, "\"#\"0", "#5"},
        {1234.5, "00000.0", "01234.5"},
        {-5, "00", "-05"},
        {1e20, "0", "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " with " << c.pattern;
}

TEST(FormatNumber, FloatsRoundOnTheirOwnSevenDigits) {
    // 2.35f is 2.3499999… as a double; read as the float the user typed it is 2.35.
    EXPECT_EQ(FormatNumber(2.35f, QStringLiteral("0.0")), QStringLiteral("2.4"));
    // Widened to double first, the value is rounded from 2.3499999 and gives 2.3, so a caller must
    // pass the float itself to get 2.4.
    EXPECT_EQ(FormatNumber(static_cast<double>(2.35f), QStringLiteral("0.0")), QStringLiteral("2.3"));
    EXPECT_EQ(FormatNumber(13.0f / 10.0f, QStringLiteral("0.0")), QStringLiteral("1.3"));
}

TEST(FormatNumber, IntegersAndTheLocaleSeparators) {
    EXPECT_EQ(FormatNumber(12345, QStringLiteral("#,##0")), QStringLiteral("12,345"));
    // The minus sign stands before the padding and does not count towards the three digits.
    EXPECT_EQ(FormatNumber(int16_t(-7), QStringLiteral("000")), QStringLiteral("-007"));
    EXPECT_EQ(FormatNumber(0, QStringLiteral("0.0")), QStringLiteral("0.0"));
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // The pattern is written with "," and "." in any locale; only the output takes the locale's
    // own marks.
    EXPECT_EQ(FormatNumber(1234.25, QStringLiteral("#,##0.0")), QStringLiteral("1.234,3"));
}

// The C library's numbers in a comma-decimal locale, as Qt's application object sets
// them from a German desktop: digits come out whole, the decimal mark is Qt's.
TEST(FormatNumber, TheCLibrarysLocaleNeverReachesTheDigits) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer names.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A null result means that the locale was not changed, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // Puts the numeric locale back however the test ends.
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_NUMERIC, locale.c_str()); }
    } restore{saved};
    // Each row has the text expected under the pinned Qt locale and the one expected once Qt's
    // default is German too.
    const struct {
        double value;
        const char* pattern;
        const char* text;
        const char* german;
    } cases[] = {
        {845, "0000", "0845", "0845"},    {1500, "0000", "1500", "1500"}, {11, "0", "11", "11"},
        {715.7, "0.0", "715.7", "715,7"}, {1.06, "0.00", "1.06", "1,06"}, {79, "0", "79", "79"},
        {1.8, "0.0", "1.8", "1,8"},       {24.0, "00.0", "24.0", "24,0"}, {1234.25, "#,##0.0", "1,234.3", "1.234,3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text)) << c.text;
        // The same rows go through the float version, which has to give the same text.
        EXPECT_EQ(FormatNumber(static_cast<float>(c.value), QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.text))
            << c.text;
    }
    // A decimal point is still expected, as only the C library is German so far. Val has to read
    // all of "1.7"; a C parser following that locale would stop at the point and return 1.
    EXPECT_EQ(CStrNumber(715.7), QStringLiteral("715.7"));
    EXPECT_EQ(CStrNumber(5.7f), QStringLiteral("5.7"));
    EXPECT_EQ(Val(QStringLiteral("1.7")), 1.7);
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.german)) << c.german;
    // With Qt's default German as well, CStrNumber writes the comma.
    EXPECT_EQ(CStrNumber(715.7), QStringLiteral("715,7"));
}

TEST(CStrNumber, ShortestTextAsTheRuntimePrintsIt) {
    // Doubles are written with at most 15 significant digits, which turns 0.1 + 0.2 into "0.3".
    // Large and small values change to an exponent of at least two digits: 1e16 is "1E+16" and
    // 0.00001 is "1E-05", while 0.0001 stays plain.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.5, "2.5"},
        {-3.0, "-3"},
        {0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e16, "1E+16"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1234.5, "-1234.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(CStrNumber(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(CStrNumber(2.3f), QStringLiteral("2.3"));
    // A float gets seven significant digits, where the double above gets fifteen.
    EXPECT_EQ(CStrNumber(1.0f / 3), QStringLiteral("0.3333333"));
}

TEST(Val, ReadsTheLeadingNumberOnly) {
    // Blanks and tabs inside the number are skipped, so "1 2 3" is 123 and "0.5" tab "5" is 0.55.
    // Reading stops at the first character that does not fit: a second point, or a comma, which
    // makes "2,5" 2. The letter d marks an exponent as e does, and an exponent without digits is
    // ignored. Text with no leading number gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5 hours", 12.5}, {"  -3", -3},   {"1 2 3", 123}, {"abc", 0},       {"", 0},
        {"1e3", 1000},        {"1.2.3", 1.2}, {".", 0},       {"-.5", -0.5},    {"1e", 1},
        {"+7x", 7},           {"3d2", 300},   {"--4", 0},     {"0.5\t5", 0.55}, {"2,5", 2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(RaisedBy([] { Val(QStringLiteral("1e999")); }).number(), RuntimeError::Overflow);
}

TEST(FormatDate, PatternsAndNamedFormats) {
    const double when = at(2024, 3, 5, 14, 3, 27);
    // "mm" means the month, but minutes straight after hours, while "n" means minutes. "y" is the
    // day of the year: 31 + 29 + 5 = 65. AM/PM changes the hours to the twelve-hour clock and
    // keeps the letter case of the pattern. Named formats match in any case.
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd mmm yy Hh:Nn:Ss", "05 Mar 24 14:03:27"},
        {"medium date", "05-Mar-24"},
        {"d mmm yyyy", "5 Mar 2024"},
        {"yyyy-mm-dd ", "2024-03-05 "},
        {"dd/MM/yy", "05/03/24"},
        {"dddd", "Tuesday"},
        {"ddd d", "Tue 5"},
        {"mmmm", "March"},
        {"short date", "5/3/24"},
        {"Short Date", "5/3/24"},
        {"long date", "Tuesday, 5 March 2024"},
        {"short time", "14:03"},
        {"hh:mm", "14:03"},
        {"h:nn AM/PM", "2:03 PM"},
        {"h:nn am/pm", "2:03 pm"},
        {"\"Day\" d", "Day 5"},
        {"\\d d", "d 5"},
        {"y", "65"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDate(when, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text)) << c.pattern;
    // Half past midnight is hour 12 on the twelve-hour clock, not 0.
    EXPECT_EQ(FormatDate(at(2024, 3, 5, 0, 30), QStringLiteral("h AM/PM")), QStringLiteral("12 AM"));
    // Only the start is compared, which leaves open what follows the seconds.
    EXPECT_TRUE(FormatDate(when, QStringLiteral("long time")).startsWith(QStringLiteral("2:03:27")));
}

TEST(ParseDateText, AcceptsTheUsersDateForms) {
    // Two-digit years split at 30: 29 is read as 2029 and 30 as 1930. Slash, dash and point all
    // separate, month names match in any case, and a four-digit year may come first.
    const struct {
        const char* text;
        int y, m, d;
    } cases[] = {
        {"5/3/2024", 2024, 3, 5},   {"05/03/24", 2024, 3, 5},    {"31/1/2005", 2005, 1, 31},
        {"5-Mar-2024", 2024, 3, 5}, {"05-Mar-24", 2024, 3, 5},   {"5 March 2024", 2024, 3, 5},
        {"5-sep-2024", 2024, 9, 5}, {"5 Sept 2024", 2024, 9, 5}, {"2024-03-05", 2024, 3, 5},
        {" 5/3/2024 ", 2024, 3, 5}, {"1/1/29", 2029, 1, 1},      {"1/1/30", 1930, 1, 1},
        {"29/2/2024", 2024, 2, 29}, {"5.3.2024", 2024, 3, 5},
    };
    for (const auto& c : cases) {
        double serial = -1;
        EXPECT_TRUE(ParseDateText(QString::fromLatin1(c.text), &serial)) << c.text;
        EXPECT_EQ(serial, DateSerialFromParts(c.y, c.m, c.d)) << c.text;
        EXPECT_TRUE(IsDateText(QString::fromLatin1(c.text)));
    }
}

TEST(ParseDateText, RejectsTextsThatNameNoDate) {
    // A text without a year, with a day its month lacks, or with anything after the date is
    // refused whole.
    for (const char* text : {"31/2/2024", "29/2/2023", "abc", "", "5/3", "13/13/2024", "2024-02-30", "5-Foo-2024",
                             "0/1/2024", "1/1/0099", "5/3/2024x", "Ma 5 2024"}) {
        // The 42 shows that a failed parse leaves the caller's variable untouched.
        double serial = 42;
        EXPECT_FALSE(ParseDateText(QString::fromLatin1(text), &serial)) << text;
        EXPECT_EQ(serial, 42) << text;
        EXPECT_FALSE(IsDateText(QString::fromLatin1(text))) << text;
    }
}

TEST(ParseDateText, DayAndMonthFollowTheLocaleOrder) {
    const LocaleScope american(QLocale(QLocale::English, QLocale::UnitedStates));
    double serial = 0;
    ASSERT_TRUE(ParseDateText(QStringLiteral("3/5/2024"), &serial));
    EXPECT_EQ(serial, DateSerialFromParts(2024, 3, 5));
    // Month first, 31 would be the month; the text is refused, not tried again with the day first.
    EXPECT_FALSE(IsDateText(QStringLiteral("31/1/2024")));
}

TEST(FormatDate, TheCLocalesShortDateIsNumericDayMonthYear) {
    const LocaleScope c(QLocale::c());
    // Ten characters at most, so it fits every printed date column.
    EXPECT_EQ(FormatDate(at(2024, 1, 10, 0, 0, 0), QStringLiteral("short date")), QStringLiteral("10/01/2024"));
    EXPECT_EQ(FormatDate(at(2024, 12, 5, 0, 0, 0), QStringLiteral("short date")), QStringLiteral("05/12/2024"));
    EXPECT_EQ(ShortDatePattern(), QStringLiteral("dd/MM/yyyy"));
    // The user's typed dates are read in the same order.
    double serial = 0;
    ASSERT_TRUE(ParseDateText(QStringLiteral("10/01/2024"), &serial));
    // Read month first, the same text would be 1 October.
    EXPECT_EQ(serial, DateSerialFromParts(2024, 1, 10));
}

// No LocaleScope stands here, so the pinned default applies. June, July and September are checked
// because English short forms often give them four letters.
TEST(FormatDate, ShortMonthNamesAreThreeLettersInTheAustralianLocale) {
    EXPECT_EQ(FormatDate(at(2024, 6, 1, 0, 0, 0), QStringLiteral("medium date")), QStringLiteral("01-Jun-24"));
    EXPECT_EQ(FormatDate(at(2024, 9, 5, 0, 0, 0), QStringLiteral("medium date")), QStringLiteral("05-Sep-24"));
    EXPECT_EQ(FormatDate(at(2024, 7, 5, 0, 0, 0), QStringLiteral("d mmm yyyy")), QStringLiteral("5 Jul 2024"));
}
