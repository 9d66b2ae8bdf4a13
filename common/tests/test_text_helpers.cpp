/*
 * Checks the text, rounding, time-of-day and date-cycle helpers against literal expected results.
 * Dates are built through day(), so date expectations are serial numbers: doubles that count days,
 * with the time of day as the fraction. Cases that must fail run inside RaisedBy, which hands back
 * the raised error so that its number can be compared. One test changes the process-wide default
 * QLocale and puts it back, since later tests in the same process would otherwise see it.
 */
#include "TextHelpers.h"

#include "AppErrors.h"
#include "DateSerial.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {
double day(int y, int m, int d) { return DateSerialFromParts(y, m, d); }
const QString NUL(QChar(0));
}  // namespace

TEST(TextHelpers, BlankTextsAreBlanksAndNuls) {
    EXPECT_TRUE(IsBlankText(QString()));
    EXPECT_TRUE(IsBlankText(NUL + u' ' + NUL));
    EXPECT_FALSE(IsBlankText(QStringLiteral(" x ")));
    // A tab is not blank: only spaces and NUL characters count.
    EXPECT_FALSE(IsBlankText(QStringLiteral("\t")));

    EXPECT_EQ(TrimTrailingBlanks(NUL + u' ' + NUL + u' '), QString());
    EXPECT_EQ(TrimTrailingBlanks(QStringLiteral("Pilots") + NUL + u' '), QStringLiteral("Pilots"));
    // Only the end is trimmed, so the two leading spaces stay.
    EXPECT_EQ(TrimTrailingBlanks(QStringLiteral("  two words  ")), QStringLiteral("  two words"));
}

TEST(TextHelpers, TrimCharRemovesEveryRepeatAtEitherEnd) {
    EXPECT_EQ(TrimChar(QStringLiteral("//a//"), QStringLiteral("/")), QStringLiteral("a"));
    // Ignoring case, the run "xX" goes from the start and "Xx" from the end. The case-sensitive
    // call below stops at the first "X" and leaves "XaX".
    EXPECT_EQ(TrimChar(QStringLiteral("xXaXx"), QStringLiteral("x"), Qt::CaseInsensitive), QStringLiteral("a"));
    EXPECT_EQ(TrimChar(QStringLiteral("xXaXx"), QStringLiteral("x")), QStringLiteral("XaX"));
    // Each backslash is doubled in the literal, so the text ends in two backslashes and both go.
    EXPECT_EQ(TrimTrailingChar(QStringLiteral("C:\\data\\\\"), QStringLiteral("\\")), QStringLiteral("C:\\data"));
    EXPECT_EQ(TrimLeadingChar(QStringLiteral("\\\\file\\"), QStringLiteral("\\")), QStringLiteral("file\\"));
    EXPECT_EQ(TrimChar(QStringLiteral("////"), QStringLiteral("/")), QString());

    // Two characters and no character at all are both refused, and the error text ends with the
    // refused value in quotes.
    for (const QString& bad : {QStringLiteral("//"), QString()}) {
        const OrvError e = RaisedBy([&] { TrimChar(QStringLiteral("/a/"), bad); });
        EXPECT_EQ(e.number(), AppError::InvalidArgument);
        EXPECT_EQ(e.description(), QStringLiteral("Invalid argument Trim char is invalid '") + bad + u'\'');
    }
}

TEST(TextHelpers, QuotesRepeatsAndArticles) {
    // A lone quote counts as opening and closing at once and leaves nothing. Otherwise one quote
    // goes from each end, so the doubled pair below keeps its inner quotes.
    EXPECT_EQ(StripQuotes(QStringLiteral("\"")), QString());
    EXPECT_EQ(StripQuotes(QStringLiteral("\"a b\"")), QStringLiteral("a b"));
    EXPECT_EQ(StripQuotes(QStringLiteral("\"\"x\"\"")), QStringLiteral("\"x\""));
    EXPECT_EQ(StripQuotes(QString()), QString());

    EXPECT_EQ(RepeatText(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(RepeatText(QStringLiteral("ab"), 0), QString());
    // A negative count gives empty text, as zero does, and raises nothing.
    EXPECT_EQ(RepeatText(QStringLiteral("ab"), -2), QString());

    // The first letter decides in either case. Empty text still gets "a " with its blank.
    EXPECT_EQ(WithArticle(QStringLiteral("Engine")), QStringLiteral("an Engine"));
    EXPECT_EQ(WithArticle(QStringLiteral("engine")), QStringLiteral("an engine"));
    EXPECT_EQ(WithArticle(QStringLiteral("pilot")), QStringLiteral("a pilot"));
    EXPECT_EQ(WithArticle(QString()), QStringLiteral("a "));
}

TEST(TextHelpers, PaddingFillsToTheWidthAndStoresBack) {
    EXPECT_EQ(PadLeft(5, 4, QStringLiteral("0")), QStringLiteral("0005"));
    EXPECT_EQ(PadLeft(905, 4, QStringLiteral("0")), QStringLiteral("0905"));
    // The width is a minimum: a longer number keeps all its digits.
    EXPECT_EQ(PadLeft(12345, 4, QStringLiteral("0")), QStringLiteral("12345"));
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 3, QStringLiteral(" ")), QStringLiteral("  7"));

    // PadText also stores the padded text in the variable it was given, so both the result and the
    // variable are checked.
    QString text = QStringLiteral("ab");
    EXPECT_EQ(PadText(text, 5, QStringLiteral("*")), QStringLiteral("***ab"));
    EXPECT_EQ(text, QStringLiteral("***ab"));
    // The fourth argument pads behind whatever its value.
    QString right = QStringLiteral("ab");
    EXPECT_EQ(PadText(right, 4, QStringLiteral("-"), false), QStringLiteral("ab--"));
    EXPECT_EQ(right, QStringLiteral("ab--"));
    EXPECT_EQ(PadText(QStringLiteral("abcd"), 3, QStringLiteral("-")), QStringLiteral("abcd"));
}

TEST(TextHelpers, RoundingToSixteenBits) {
    // Halves go towards positive infinity, not away from zero: 2.5 gives 3, but -2.5 gives -2 and
    // -0.5 gives 0.
    const struct {
        double x;
        int16_t halfUp;
    } cases[] = {
        {2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-2.6, -3}, {0.5, 1}, {-0.5, 0}, {32767.4, 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.halfUp) << c.x;
    // 32767.5 would round up to 32768, one past the 16-bit maximum, while 32767.4 in the table
    // still fits.
    EXPECT_EQ(RaisedBy([] { RoundHalfUp(32767.5); }).number(), RuntimeError::Overflow);

    // Here halves go to the even number, unlike RoundHalfUp: 2.5 gives 2, 3.5 gives 4 and -3.5
    // gives -4.
    EXPECT_EQ(HalfDifference(5, 0), 2);
    EXPECT_EQ(HalfDifference(7, 0), 4);
    EXPECT_EQ(HalfDifference(3, 10), -4);
    // Neither 70000 nor its half, 35000, fits 16 bits, so an overflow is raised instead of a
    // wrapped value.
    EXPECT_EQ(RaisedBy([] { HalfDifference(70000, 0); }).number(), RuntimeError::Overflow);

    EXPECT_EQ(MaxInteger(3, 9), 9);
    EXPECT_EQ(MaxInteger(-3, -9), -3);
    EXPECT_EQ(RaisedBy([] { MaxInteger(40000, 1); }).number(), RuntimeError::Overflow);
    EXPECT_EQ(MinValue(2.5, 1.5), 1.5);
}

TEST(TextHelpers, ValuesAsDisplayTexts) {
    EXPECT_EQ(FormatOneDecimal(3.0), QStringLiteral("3.0"));
    // Halves go away from zero here: 0.05 gives 0.1 and -1.25 gives -1.3.
    EXPECT_EQ(FormatOneDecimal(0.05), QStringLiteral("0.1"));
    EXPECT_EQ(FormatOneDecimal(2.35f), QStringLiteral("2.4"));
    EXPECT_EQ(FormatOneDecimal(-1.25), QStringLiteral("-1.3"));
    EXPECT_EQ(FormatNumberText(QStringLiteral("n/a")), QStringLiteral("n/a"));
    EXPECT_EQ(FormatNumberText(12.0), QStringLiteral("12.0"));
    // Zero is shown as a word or a mark by these three helpers, a different one for each; other
    // values print as numbers.
    EXPECT_EQ(FormatCountOrNow(0), QStringLiteral("Now"));
    EXPECT_EQ(FormatCountOrNow(14), QStringLiteral("14"));
    EXPECT_EQ(FormatOrNA(0.0), QStringLiteral("NA"));
    EXPECT_EQ(FormatOrNA(2.3f), QStringLiteral("2.3"));
    EXPECT_EQ(FormatOrDashes(0), QStringLiteral("--"));
    EXPECT_EQ(FormatOrDashes(-4), QStringLiteral("-4"));
    EXPECT_EQ(FormatOrDashes(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(BooleanText(true), QStringLiteral("True"));
    // Visual Basic stores True as -1; the helper turns it into 1.
    EXPECT_EQ(OneIfTrue(-1), 1);
    EXPECT_FALSE(ToBoolean(0));
}

TEST(TextHelpers, HhmmTimesOfDay) {
    // The last two digits are minutes: 14 * 60 + 30 = 870. A minus sign covers hours and minutes
    // alike, so -130 is -(60 + 30).
    EXPECT_EQ(HhmmToMinutes(1430), 870);
    EXPECT_EQ(HhmmToMinutes(-130), -90);
    // The second time is taken from the first, and a negative result wraps over midnight: 60 -
    // 1380 = -1320, plus 1440 is 120.
    EXPECT_EQ(HhmmDifferenceMinutes(100, 2300), 120);
    EXPECT_EQ(HhmmDifferenceMinutes(2300, 100), 1320);
    EXPECT_EQ(HhmmDifferenceMinutes(745, 745), 0);
    EXPECT_TRUE(IsValidHhmm(2359));
    EXPECT_TRUE(IsValidHhmm(0));
    // 2360 and 1260 have 60 minutes, and 2400 is past the last hour; midnight is written 0.
    for (int bad : {2360, 2400, -1, 1260, 99999}) EXPECT_FALSE(IsValidHhmm(bad)) << bad;
}

TEST(TextHelpers, LeapYearsAndMonthLengths) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    // Without a year February has 28 days.
    EXPECT_EQ(DaysInMonth(2), 28);
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(2, 2023), 28);
    EXPECT_EQ(DaysInMonth(12, 2024), 31);
    EXPECT_EQ(RaisedBy([] { DaysInMonth(13); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(RaisedBy([] { DaysInMonth(0, 2024); }).number(), RuntimeError::SubscriptOutOfRange);
}

TEST(TextHelpers, ShortDateFormatShowsTheWeekday) {
    EXPECT_EQ(GetShortDateFormat(), QStringLiteral("ddd d/M/yy"));
    // A default-constructed QLocale copies the current default. The EXPECT checks do not leave the
    // test when they fail, so the restore at the end is still reached.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(GetShortDateFormat().startsWith(QStringLiteral("ddd ")));
    // The date pickers of the C locale show the numeric form of its short date.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(GetShortDateFormat(), QStringLiteral("ddd dd/MM/yyyy"));
    QLocale::setDefault(saved);
}

TEST(TextHelpers, CycleStartIsTheLatestWholePeriodFromTheReference) {
    // Dates before the reference round down to the earlier period: 28 February 2023 belongs to the
    // one begun on 15 February, not to 1 March. 10 January 2024 is 315 days on, and 11 * 28 = 308
    // leads to 3 January. The last row keeps its time of day: 13 whole days come off 14 March
    // 18:00.
    const struct {
        double date, reference;
        int period;
        double start;
    } cases[] = {
        {day(2023, 3, 15), day(2023, 3, 1), 14, day(2023, 3, 15)},
        {day(2023, 3, 14), day(2023, 3, 1), 14, day(2023, 3, 1)},
        {day(2023, 2, 28), day(2023, 3, 1), 14, day(2023, 2, 15)},
        {day(2023, 2, 15), day(2023, 3, 1), 14, day(2023, 2, 15)},
        {day(2023, 3, 1), day(2023, 3, 1), 14, day(2023, 3, 1)},
        {day(2024, 1, 10), day(2023, 3, 1), 28, day(2024, 1, 3)},
        {day(2023, 3, 14) + 0.75, day(2023, 3, 1), 14, day(2023, 3, 1) + 0.75},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CycleStartDate(c.date, c.reference, c.period), c.start)
            << DateFromSerial(c.date).toString().toStdString();
    EXPECT_EQ(RaisedBy([] { CycleStartDate(10, 1, 0); }).number(), RuntimeError::DivisionByZero);
    // 3e9 is beyond a signed 32-bit integer, and is refused as an overflow.
    EXPECT_EQ(RaisedBy([] { CycleStartDate(3e9, 0, 14); }).number(), RuntimeError::Overflow);
}

TEST(TextHelpers, ConsecutiveDayNumberCountsWithinTheCycle) {
    // With false as third argument the result is the period itself, 28, although 20 March is only
    // the twentieth day from the reference.
    EXPECT_EQ(ConsecutiveDayNumber(day(2023, 3, 20), 28, false, day(2023, 3, 1)), 28);
    // Counting starts at 1 on the reference day, and the day before the reference is the last day
    // of the cycle before, 14.
    EXPECT_EQ(ConsecutiveDayNumber(day(2023, 3, 1), 14, true, day(2023, 3, 1)), 1);
    EXPECT_EQ(ConsecutiveDayNumber(day(2023, 3, 14), 14, true, day(2023, 3, 1)), 14);
    EXPECT_EQ(ConsecutiveDayNumber(day(2023, 2, 28), 14, true, day(2023, 3, 1)), 14);
    // The period comes before the reference here, the reverse of CycleStartDate.
    EXPECT_EQ(PilotCycleStartDate(day(2023, 3, 16), 14, day(2023, 3, 1)), day(2023, 3, 15));
}

// The numbers follow a leap year's calendar in every year, so 1 March is 61 in 2023 too. Day 60
// then names 29 February, which 2023 lacks, and is refused like 0 and 367.
TEST(TextHelpers, DayOfYearAlwaysCountsTheTwentyNinthOfFebruary) {
    EXPECT_EQ(DayOfYearToDate(61, 2023), day(2023, 3, 1));
    EXPECT_EQ(DayOfYearToDate(60, 2024), day(2024, 2, 29));
    EXPECT_EQ(DayOfYearToDate(366, 2023), day(2023, 12, 31));
    EXPECT_EQ(DayOfYearToDate(1, 2023), day(2023, 1, 1));
    for (int bad : {0, 367})
        EXPECT_EQ(RaisedBy([&] { DayOfYearToDate(bad, 2024); }).number(), RuntimeError::TypeMismatch);
    EXPECT_EQ(RaisedBy([] { DayOfYearToDate(60, 2023); }).number(), RuntimeError::TypeMismatch);
}
