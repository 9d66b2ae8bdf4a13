// The date and month prompts as a person uses them.
#include "DateSerial.h"
#include "PromptControls.h"
#include "ScriptedPrompts.h"
#include "WindowHelpers.h"
#include "frmMonthRange.h"
#include "frmMonthYear.h"
#include "frmPrint.h"

#include <gtest/gtest.h>

namespace {
// Each test runs with the clock fixed at 20 March 2007, 10:00, and with a ScriptedPrompts that
// collects the messages shown, so expected months and years can be written as constants.
class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setSource([] { return QDateTime(QDate(2007, 3, 20), QTime(10, 0)); });
    }
    // The source is emptied after each test so that the fixed time does not carry over into tests
    // run later in the same process.
    void TearDown() override { Clock::setSource({}); }
    ScriptedPrompts prompts;
};
}  // namespace

TEST_F(PromptTest, ARangePromptOffersTheWholeMonthOfTheDate) {
    // The cases cover a leap-year February that ends on the 29th, a December whose last day must
    // stay in its own year, and a month of 30 days.
    const struct {
        QDate date, first, last;
    } cases[] = {
        {QDate(2008, 2, 15), QDate(2008, 2, 1), QDate(2008, 2, 29)},
        {QDate(2007, 12, 31), QDate(2007, 12, 1), QDate(2007, 12, 31)},
        {QDate(1995, 4, 3), QDate(1995, 4, 1), QDate(1995, 4, 30)},
    };
    for (const auto& c : cases) {
        frmPrint prompt;
        // The second argument picks the kind of prompt: 1 asks for a range, 0 for a single date.
        // The date travels as a serial number, here one from the middle or the edge of the month.
        prompt.Initialize(QStringLiteral("Logbook"), 1, SerialFromDate(c.date));
        EXPECT_EQ(prompt.BeginningDate(), c.first);
        EXPECT_EQ(prompt.EndingDate(), c.last);
        EXPECT_TRUE(EndingDateShown(prompt));
        EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Logbook"));
        EXPECT_EQ(FirstLabelTextOf(prompt), QStringLiteral("Beginning Date:"));
    }
}

TEST_F(PromptTest, TheDatesDragEachOtherAndOkHandsThemOn) {
    frmPrint prompt;
    prompt.Initialize(QStringLiteral("Logbook"), 1, SerialFromDate(QDate(2008, 2, 15)));
    EXPECT_TRUE(BeginningDateOf(prompt)->displayFormat().startsWith(QStringLiteral("ddd ")));
    // The prompt starts at 1 to 29 February 2008. A beginning of 10 March lies past that end, so
    // the end is pulled along to 10 March. An end of 5 January then lies before the beginning and
    // drags it back, so the range never runs backwards.
    BeginningDateOf(prompt)->setDate(QDate(2008, 3, 10));
    EXPECT_EQ(prompt.EndingDate(), QDate(2008, 3, 10));
    EndingDateOf(prompt)->setDate(QDate(2008, 1, 5));
    EXPECT_EQ(prompt.BeginningDate(), QDate(2008, 1, 5));
    std::pair<double, double> range{};
    // A range prompt reports through this callback, which must be set before OK is clicked. Both
    // ends arrive as serials, and they are equal here because the last drag left a range of one
    // day.
    prompt.PrintReportWithDateRange = [&](double start, double end) { range = {start, end}; };
    prompt.ClickOK();
    EXPECT_EQ(range.first, SerialFromDate(QDate(2008, 1, 5)));
    EXPECT_EQ(range.second, SerialFromDate(QDate(2008, 1, 5)));
}

TEST_F(PromptTest, AOneDatePromptShowsOnlyItsDate) {
    frmPrint prompt;
    prompt.Initialize(QStringLiteral("Summary of Experience"), 0, SerialFromDate(QDate(2008, 2, 15)));
    EXPECT_EQ(FirstLabelTextOf(prompt), QStringLiteral("Date:"));
    EXPECT_FALSE(EndingDateShown(prompt));
    // Zero is not the serial of the chosen date, so the final check fails if OK does not call the
    // single-date callback.
    double chosen = 0;
    prompt.PrintReportWithDate = [&](double date) { chosen = date; };
    prompt.ClickOK();
    EXPECT_EQ(chosen, SerialFromDate(QDate(2008, 2, 15)));
}

TEST_F(PromptTest, TheWindowIsWideEnoughForItsTitleToReadWhole) {
    // Each title with the prompt its report asks with: one date, or a range.
    const std::pair<const char*, int16_t> titles[] = {{"Logbook", 1},
                                                      {"Summary of Experience", 0},
                                                      {"Summary of Experience (Date Range)", 1},
                                                      {"Pilot Details & Currency", 0}};
    for (const auto& [title, mode] : titles) {
        frmPrint prompt;
        prompt.Initialize(QString::fromLatin1(title), mode, SerialFromDate(QDate(2008, 2, 15)));
        // The window is shown before it is measured, so the width compared is the one it has on
        // screen. The title's width is only a lower limit, and a wider window passes too.
        prompt.show();
        EXPECT_GE(prompt.width(), CaptionWidth(QString::fromLatin1(title))) << title;
        prompt.close();
    }
}

TEST_F(PromptTest, TheMonthRangeEndsWithTheClocksMonth) {
    frmMonthRange window;
    // The date handed in, January 2001, has no say in the result. The range ends with the clock's
    // month, March 2007, and starts eleven months earlier, in April 2006, which makes twelve
    // months. The month helpers count from 1, so 4 is April.
    window.Initialize(QStringLiteral("Month Tally"), SerialFromDate(QDate(2001, 1, 1)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Month Tally"));
    EXPECT_EQ(MonthIndexOf(window, "cmbStartMonth"), 4);
    EXPECT_EQ(YearBoxOf(window, "txtStartYear")->text(), QStringLiteral("2006"));
    EXPECT_EQ(MonthIndexOf(window, "cmbEndMonth"), 3);
    EXPECT_EQ(EndYearTextOf(window), QStringLiteral("2007"));

    // The end year follows from the months. From November 2006 to February the end month is the
    // smaller number, so it falls in 2007. Once the start is February 2006 too, the end month no
    // longer precedes it and the range stays within 2006.
    SelectMonth(window, "cmbStartMonth", 11);
    SelectMonth(window, "cmbEndMonth", 2);
    EXPECT_EQ(EndYearTextOf(window), QStringLiteral("2007"));
    SelectMonth(window, "cmbStartMonth", 2);
    Month start, end;
    window.OK = [&](const Month& s, const Month& e) { start = s, end = e; };
    window.ClickOK();
    EXPECT_EQ(start.toString(), QStringLiteral("February 2006"));
    EXPECT_EQ(end.toString(), QStringLiteral("February 2006"));
    YearBoxOf(window, "txtStartYear")->stepBy(1);
    EXPECT_EQ(YearBoxOf(window, "txtStartYear")->text(), QStringLiteral("2007"));
}

// The same texts are typed into the year boxes of both windows. The highest year kept is 32000,
// and a sign, a letter or an empty box is refused.
TEST_F(PromptTest, AYearBoxRefusesWhatNoYearCanBe) {
    const struct {
        const char* typed;
        bool kept;
    } cases[] = {{"32000", true}, {"32001", false}, {"-5", false}, {"20x7", false}, {"", false}, {"1999", true}};
    for (const auto& c : cases) {
        // Each case gets its own recorder, so its message count starts at zero.
        ScriptedPrompts answers;
        frmMonthRange range;
        range.Initialize(QStringLiteral("Tally"), 0);
        YearBoxOf(range, "txtStartYear")->type(QString::fromLatin1(c.typed));
        frmMonthYear monthYear;
        YearBoxOf(monthYear, "txtYear")->type(QString::fromLatin1(c.typed));
        // A refused text gives way to 2007, the fixed clock's year, in both windows.
        EXPECT_EQ(YearBoxOf(range, "txtStartYear")->text(),
                  c.kept ? QString::fromLatin1(c.typed) : QStringLiteral("2007"))
            << c.typed;
        EXPECT_EQ(YearBoxOf(monthYear, "txtYear")->text(),
                  c.kept ? QString::fromLatin1(c.typed) : QStringLiteral("2007"))
            << c.typed;
        // A refused text brings one message from each window, in the order of typing: the range
        // window first, the month and year window second. The assertion also stops the test before
        // a missing message is indexed below.
        ASSERT_EQ(answers.messages.size(), c.kept ? 0u : 2u) << c.typed;
        if (c.kept) continue;
        EXPECT_EQ(answers.messages[0].text,
                  QStringLiteral("The year you have entered is not valid, please try again."));
        EXPECT_EQ(answers.messages[0].title, QString());
        EXPECT_EQ(answers.messages[1].text, QStringLiteral("Invalid year entered"));
        EXPECT_EQ(answers.messages[1].title, QStringLiteral("Tallowby"));
    }
}

// The year box itself keeps 32000 without a message, as the test above shows, so the single
// message expected here comes from OK, which must not raise its callback.
TEST_F(PromptTest, OkOnAYearNoDateCanHoldIsRefused) {
    frmMonthYear window;
    YearBoxOf(window, "txtYear")->type(QStringLiteral("32000"));
    bool raised = false;
    window.OK = [&](int16_t, int16_t) { raised = true; };
    window.ClickOK();
    EXPECT_FALSE(raised);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Invalid year entered"));
    YearBoxOf(window, "txtYear")->type(QStringLiteral("2006"));
    // This sets the combo box directly, where entries count from 0: index 4 is May, and the
    // callback hands on month 5.
    ControlOf<QComboBox>(window, "cmbMonth")->setCurrentIndex(4);
    int16_t month = 0, year = 0;
    window.OK = [&](int16_t m, int16_t y) { month = m, year = y; };
    window.ClickOK();
    EXPECT_EQ(month, 5);
    EXPECT_EQ(year, 2006);
}
