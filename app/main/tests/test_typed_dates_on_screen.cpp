// Every date picker of the program typed into as a person types, on an X display
// under openbox (ctest runs this under xvfb-run): a click into the picker, then a
// whole date typed with real key presses (xdotool) in the locale's order, then Enter
// or Tab. The date taken is the one typed, day, month and year (each different from
// the shown date's), and it is what the window stores or hands on: the main window
// moves to it, Setup and the past experience store it, the prompts and exports use it.
// The arrow keys step the part of the date clicked, a command reads a date being
// typed, and text that is no date is told once.
// Each wait is on the window, with a deadline; none is on time alone.
#include "DayEntryFixture.h"
#include "PilotWindowLinks.h"
#include "WindowControls.h"
#include "frmDataExport.h"
#include "frmFAIDExport.h"
#include "frmNewPilot.h"
#include "frmPilotPastExperience.h"
#include "frmPilotSum.h"
#include "frmPrint.h"
#include "frmSetup.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <optional>

// Dates in failure messages as dates.
inline void PrintTo(const QDate& date, std::ostream* os) { *os << date.toString(Qt::ISODate).toStdString(); }

namespace {

// Generous: the machines that run this are often heavily loaded.
constexpr int kWaitMs = 30000;

struct LocaleCase {
    const char* name;
    QLocale locale;
    // The locale's day, month and year order and separators, as a person types them.
    const char* typedFormat;
};

void PrintTo(const LocaleCase& locale, std::ostream* os) { *os << locale.name; }

const LocaleCase kLocales[] = {
    {"en_AU", QLocale(QLocale::English, QLocale::Australia), "dd/MM/yyyy"},
    {"de_DE", QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy"},
};

// A date whose day, month and year all differ from the shown one's, some years back.
QDate DifferentDate(const QDate& shown, int yearsBack) {
    return QDate(shown.year() - yearsBack, shown.month() % 12 + 1, shown.day() == 20 ? 21 : 20);
}

// Runs the event loop until the condition holds, at most kWaitMs.
bool WaitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(kWaitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

}  // namespace

class TypedDatesOnScreenTest : public DayEntryTest, public ::testing::WithParamInterface<LocaleCase> {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(xdotool_.isEmpty()) << "xdotool is not installed (scripts/install-deps.sh installs it)";
        DayEntryTest::SetUp();
        kept_ = QLocale();
        QLocale::setDefault(GetParam().locale);
        writePilot("Fay", {Day(Serial(2024, 3, 1)), Day(Serial(2024, 3, 12))}, [](PilotConfigRecord& config) {
            config.setPastExperienceReferenceDate(Serial(2024, 3, 15));
            config.setUsesNonConsecutive(true);
            config.setNonConsecutiveDate(Serial(2024, 1, 8));
            config.setDefaultAircraft(1);
            config.setStartingHoursDate(1, Serial(2023, 7, 4));
            config.setStartingTotalDate(Serial(2023, 9, 30));
        });
        openWindow("Fay");
    }
    void TearDown() override {
        QLocale::setDefault(kept_);
        DayEntryTest::TearDown();
    }

    // Runs xdotool while the program goes on taking its events.
    void xdotool(const QStringList& arguments) {
        QProcess run;
        run.start(xdotool_, arguments);
        ASSERT_TRUE(WaitFor([&] { return run.state() == QProcess::NotRunning; }))
            << "xdotool " << arguments.join(u' ').toStdString() << " did not finish";
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }

    // The window shown, given the focus by the window manager and placed.
    void activate(QWidget* window) {
        window->show();
        ASSERT_TRUE(WaitFor([&] { return window->isVisible() && window->windowHandle()->isExposed(); }));
        xdotool({"windowactivate", "--sync", QString::number(window->winId())});
        ASSERT_TRUE(WaitFor([&] { return window->isActiveWindow(); })) << window->windowTitle().toStdString();
    }

    // A click into the picker's text, the date typed in the locale's order, then the key that confirms it.
    void clickAndType(QDateEdit* picker, const QDate& date, const char* confirmKey) {
        SCOPED_TRACE(picker->objectName().toStdString());
        ASSERT_TRUE(picker->isVisible() && picker->isEnabled());
        // Placed within its window: the window manager may still be moving the window itself.
        const QPoint point = picker->mapTo(picker->window(), QPoint(6, picker->height() / 2));
        xdotool({"mousemove", "--window", QString::number(picker->window()->winId()), QString::number(point.x()),
                 QString::number(point.y()), "click", "1"});
        const QLineEdit* text = picker->findChild<QLineEdit*>();
        ASSERT_TRUE(WaitFor([&] { return picker->hasFocus() && text->selectedText() == text->text(); }))
            << "the click did not select the whole date: " << text->selectedText().toStdString() << " focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        const QString typed = QLocale::c().toString(date, QString::fromLatin1(GetParam().typedFormat));
        xdotool({"type", "--delay", "40", typed});
        xdotool({"key", confirmKey});
        EXPECT_TRUE(WaitFor([&] { return picker->date() == date; }))
            << "typed " << typed.toStdString() << ", taken " << picker->date().toString(Qt::ISODate).toStdString();
    }

    // A click with the pointer at the point of the widget.
    void clickAt(QWidget* widget, const QPoint& point) {
        const QPoint inWindow = widget->mapTo(widget->window(), point);
        xdotool({"mousemove", "--window", QString::number(widget->window()->winId()), QString::number(inWindow.x()),
                 QString::number(inWindow.y()), "click", "1"});
    }

    // A click on the n-th number of the shown date (0 the day, 1 the month, 2 the year
    // in these locales), then the key: the date stepped is the one the picker shows.
    void clickPartAndStep(QDateEdit* picker, int part, const char* key, const QDate& stepped) {
        SCOPED_TRACE(picker->objectName().toStdString() + " " + key);
        QLineEdit* text = picker->findChild<QLineEdit*>();
        QRegularExpressionMatchIterator numbers = QRegularExpression(QStringLiteral("\\d+")).globalMatch(text->text());
        qsizetype at = -1;
        for (int n = 0; n <= part && numbers.hasNext(); ++n) at = numbers.next().capturedStart();
        ASSERT_GE(at, 0) << text->text().toStdString();
        const int y = text->height() / 2;
        int x = 0;
        while (x < text->width() && text->cursorPositionAt(QPoint(x, y)) <= at) ++x;
        clickAt(text, QPoint(x, y));
        ASSERT_TRUE(WaitFor([&] { return picker->hasFocus() && text->selectedText() == text->text(); }))
            << "the click did not select the whole date: " << text->selectedText().toStdString();
        xdotool({"key", key});
        EXPECT_TRUE(WaitFor([&] { return picker->date() == stepped; }))
            << "shown " << picker->date().toString(Qt::ISODate).toStdString();
    }

    // A click into the picker, then the date typed in the locale's order and left unconfirmed.
    void clickAndTypeOnly(QDateEdit* picker, const QString& typed) {
        const QLineEdit* text = picker->findChild<QLineEdit*>();
        clickAt(picker, QPoint(6, picker->height() / 2));
        ASSERT_TRUE(WaitFor([&] { return picker->hasFocus() && text->selectedText() == text->text(); }));
        xdotool({"type", "--delay", "40", typed});
        ASSERT_TRUE(WaitFor([&] { return text->text() == typed; })) << text->text().toStdString();
    }

    QString typedText(const QDate& date) const {
        return QLocale::c().toString(date, QString::fromLatin1(GetParam().typedFormat));
    }

    // The picker's tab of a tab widget made visible and current, as tests reach the tabs this edition hides.
    static void showTabOf(QWidget* window, const QWidget* picker) {
        auto* tabs = ControlOf<QTabWidget>(*window, "SSTabSetup");
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->widget(i)->isAncestorOf(picker)) continue;
            tabs->setTabVisible(i, true);
            tabs->setCurrentIndex(i);
        }
    }

    PilotConfigRecord storedConfig() const {
        PilotConfigRecord record;
        LoadPilotConfig(QStringLiteral("Fay"), record);
        return record;
    }

    QString xdotool_;
    QLocale kept_;
};

TEST_P(TypedDatesOnScreenTest, TheWorkDateMovesToADateTypedThenEnteredOrLeft) {
    auto* picker = ControlOf<QDateEdit>(form(), "dtpWorkingDate");
    activate(&form());
    const QDate shown = picker->date();
    ASSERT_EQ(shown, DateFromSerial(workDate()));
    const QDate entered = DifferentDate(shown, 1);
    clickAndType(picker, entered, "Return");
    EXPECT_EQ(DateFromSerial(workDate()), entered);
    const QDate left = DifferentDate(entered, 1);
    clickAndType(picker, left, "Tab");
    EXPECT_EQ(DateFromSerial(workDate()), left);
    EXPECT_FALSE(picker->hasFocus());
}

TEST_P(TypedDatesOnScreenTest, TheArrowKeysStepThePartOfTheWorkDateClicked) {
    auto* picker = ControlOf<QDateEdit>(form(), "dtpWorkingDate");
    activate(&form());
    ASSERT_TRUE(GoToDate(session_, Serial(2026, 11, 16), true));
    ASSERT_EQ(picker->date(), QDate(2026, 11, 16));
    clickPartAndStep(picker, 1, "Up", QDate(2026, 12, 16));
    EXPECT_EQ(DateFromSerial(workDate()), QDate(2026, 12, 16));
    ASSERT_TRUE(GoToDate(session_, Serial(2026, 11, 16), true));
    clickPartAndStep(picker, 2, "Down", QDate(2025, 11, 16));
    EXPECT_EQ(DateFromSerial(workDate()), QDate(2025, 11, 16));
    // The click that brings the window back from another gives the picker its focus
    // after the press: the part clicked is stepped all the same.
    ASSERT_TRUE(GoToDate(session_, Serial(2026, 11, 16), true));
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another window"));
    other.resize(200, 100);
    activate(&other);
    clickPartAndStep(picker, 1, "Down", QDate(2026, 10, 16));
    EXPECT_EQ(DateFromSerial(workDate()), QDate(2026, 10, 16));
}

TEST_P(TypedDatesOnScreenTest, TheArrowKeysStepThePartOfThePrintPromptsDateClicked) {
    frmPrint prompt;
    prompt.Initialize(QStringLiteral("Summary of Experience (Date Range)"), 1, kToday);
    activate(&prompt);
    auto* beginning = ControlOf<QDateEdit>(prompt, "dtpBeginningDate");
    beginning->setDate(QDate(2026, 11, 16));
    ASSERT_EQ(beginning->date(), QDate(2026, 11, 16));
    clickPartAndStep(beginning, 1, "Up", QDate(2026, 12, 16));
    beginning->setDate(QDate(2026, 11, 16));
    clickPartAndStep(beginning, 2, "Down", QDate(2025, 11, 16));
}

// The toolbar's button takes no focus: the typed date is read before its command all the same.
TEST_P(TypedDatesOnScreenTest, TheToolbarsNextDayStepsFromTheTypedDate) {
    auto* picker = ControlOf<QDateEdit>(form(), "dtpWorkingDate");
    activate(&form());
    clickAndTypeOnly(picker, typedText(QDate(2025, 3, 7)));
    QWidget* nextDay =
        ControlOf<QToolBar>(form(), "Toolbar")->widgetForAction(form().ToolbarButton(QStringLiteral("Right")));
    ASSERT_NE(nextDay, nullptr);
    clickAt(nextDay, nextDay->rect().center());
    EXPECT_TRUE(WaitFor([&] { return DateFromSerial(workDate()) == QDate(2025, 3, 8); }))
        << DateFromSerial(workDate()).toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(WaitFor([&] { return picker->date() == QDate(2025, 3, 8); }));
    EXPECT_EQ(picker->text(), QLocale().toString(QDate(2025, 3, 8), picker->displayFormat()));
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_P(TypedDatesOnScreenTest, AnImpossibleTypedDateIsToldOnceAndTheShownDateKept) {
    auto* picker = ControlOf<QDateEdit>(form(), "dtpWorkingDate");
    activate(&form());
    const QDate shown = picker->date();
    const QString typed = typedText(QDate(2026, 2, 28)).replace(QStringLiteral("28"), QStringLiteral("31"));
    clickAndTypeOnly(picker, typed);
    xdotool({"key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return !prompts_.messages.empty(); })) << "nothing was told";
    // A second word would follow within a few turns of the event loop.
    const QDeadlineTimer settled(300);
    while (!settled.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              QStringLiteral("\"") + typed + QStringLiteral("\" is not a date. The date shown is kept."));
    EXPECT_EQ(picker->date(), shown);
    EXPECT_EQ(DateFromSerial(workDate()), shown);
    EXPECT_EQ(picker->text(), QLocale().toString(shown, picker->displayFormat()));
}

TEST_P(TypedDatesOnScreenTest, ThePastExperienceStoresTheTypedReferenceDate) {
    frmPilotPastExperience window(program_);
    window.Load(OrvDatabase().Pilots().Item(QStringLiteral("Fay")), kToday);
    activate(&window);
    auto* picker = ControlOf<QDateEdit>(window, "dtpReferenceDate");
    const QDate typed = DifferentDate(picker->date(), 3);
    clickAndType(picker, typed, "Tab");
    ControlOf<QPushButton>(window, "cmdOK")->click();
    EXPECT_EQ(DateFromSerial(storedConfig().PastExperienceReferenceDate()), typed);
}

TEST_P(TypedDatesOnScreenTest, SetupStoresEachTypedDate) {
    frmSetup window(program_);
    window.setPilot(OrvDatabase().Pilots().Item(QStringLiteral("Fay")));
    activate(&window);
    std::vector<std::pair<QDateEdit*, QDate>> typed;
    for (const char* name : {"dtpNonConsective", "dtpHoursRefDate", "dtpFlightTotalDate"}) {
        auto* picker = ControlOf<QDateEdit>(window, name);
        showTabOf(&window, picker);
        ASSERT_TRUE(WaitFor([&] { return picker->isVisible(); })) << name;
        typed.emplace_back(picker, DifferentDate(picker->date(), 2));
        clickAndType(picker, typed.back().second, "Tab");
    }
    ControlOf<QPushButton>(window, "cmdOK")->click();
    const PilotConfigRecord stored = storedConfig();
    EXPECT_EQ(DateFromSerial(stored.NonConsecutiveDate()), typed[0].second);
    EXPECT_EQ(DateFromSerial(stored.StartingHoursDate(1)), typed[1].second);
    EXPECT_EQ(DateFromSerial(stored.StartingTotalDate()), typed[2].second);
}

TEST_P(TypedDatesOnScreenTest, ANewPilotBeginsOnTheTypedDate) {
    std::optional<double> handedOn;
    program_.Links.Pilots.CreatePilot = [&](QString&, const QString&, double beginDate, bool) {
        handedOn = beginDate;
        return false;
    };
    frmNewPilot window(program_);
    window.StartEntry();
    activate(&window);
    ControlOf<QLineEdit>(window, "txtNewPilot")->setText(QStringLiteral("Gus"));
    auto* picker = ControlOf<QDateEdit>(window, "dtpBeginDate");
    const QDate typed = DifferentDate(picker->date(), 1);
    clickAndType(picker, typed, "Tab");
    ControlOf<QPushButton>(window, "cmdOK")->click();
    ASSERT_TRUE(handedOn.has_value());
    EXPECT_EQ(DateFromSerial(*handedOn), typed);
    program_.Links.Pilots.CreatePilot = nullptr;
}

TEST_P(TypedDatesOnScreenTest, ThePilotListsWorkDateIsTheTypedDate) {
    frmPilotSum window(program_);
    activate(&window);
    // Hidden in this edition (the grid covers its place); shown over the grid here to be typed into.
    auto* picker = ControlOf<QDateEdit>(window, "dtpNewDate");
    picker->move(10, 10);
    picker->setVisible(true);
    picker->raise();
    const QDate typed = DifferentDate(picker->date(), 1);
    clickAndType(picker, typed, "Return");
    EXPECT_EQ(DateFromSerial(window.WorkDate()), typed);
}

TEST_P(TypedDatesOnScreenTest, ThePrintPromptHandsOnTheTypedRange) {
    frmPrint prompt;
    prompt.Initialize(QStringLiteral("Summary of Experience (Date Range)"), 1, kToday);
    std::optional<std::pair<double, double>> range;
    prompt.PrintReportWithDateRange = [&](double start, double end) { range = {start, end}; };
    activate(&prompt);
    auto* beginning = ControlOf<QDateEdit>(prompt, "dtpBeginningDate");
    auto* ending = ControlOf<QDateEdit>(prompt, "dtpEndingDate");
    const QDate from = DifferentDate(beginning->date(), 2), to = DifferentDate(ending->date(), 1);
    clickAndType(beginning, from, "Tab");
    clickAndType(ending, to, "Tab");
    ControlOf<QPushButton>(prompt, "cmdOK")->click();
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(DateFromSerial(range->first), from);
    EXPECT_EQ(DateFromSerial(range->second), to);
}

TEST_P(TypedDatesOnScreenTest, TheExportWindowsTakeTheTypedRange) {
    frmDataExport data;
    data.setPilot(OrvDatabase().Pilots().Item(QStringLiteral("Fay")));
    frmFAIDExport faid;
    for (QWidget* window : {static_cast<QWidget*>(&data), static_cast<QWidget*>(&faid)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        activate(window);
        auto* beginning = ControlOf<QDateEdit>(*window, "dtpBeginningDate");
        auto* ending = ControlOf<QDateEdit>(*window, "dtpEndingDate");
        const QDate from = DifferentDate(beginning->date(), 2), to = DifferentDate(ending->date(), 1);
        clickAndType(beginning, from, "Tab");
        clickAndType(ending, to, "Tab");
        EXPECT_EQ(beginning->date(), from);
        window->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, TypedDatesOnScreenTest, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<LocaleCase>& locale) {
                             return std::string(locale.param.name);
                         });
