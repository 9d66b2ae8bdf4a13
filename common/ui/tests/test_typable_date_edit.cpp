#include "TypableDateEdit.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

namespace {

class PinnedLocale {
public:
    explicit PinnedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~PinnedLocale() { QLocale::setDefault(kept_); }
    PinnedLocale(const PinnedLocale&) = delete;
    PinnedLocale& operator=(const PinnedLocale&) = delete;

private:
    QLocale kept_;
};

const QDate kShown(2024, 3, 15);

// Dates in failure messages as dates.
[[maybe_unused]] void PrintTo(const QDate& date, std::ostream* os) { *os << date.toString(Qt::ISODate).toStdString(); }

// A picker showing "Mon 16/11/2026" beside a box and a toolbar-like button (it takes
// no focus from a click), shown and active.
class PickerForm {
public:
    PickerForm() : pinned_(QLocale(QLocale::English, QLocale::Australia)) {
        form.setWindowTitle(QStringLiteral("Dates"));
        picker = new TypableDateEdit(&form);
        picker->setDisplayFormat(QStringLiteral("ddd dd/MM/yyyy"));
        picker->resize(200, picker->sizeHint().height());
        picker->setDate(kNovember16);
        other = new QLineEdit(&form);
        other->move(0, 40);
        button = new QToolButton(&form);
        button->setFocusPolicy(Qt::TabFocus);
        button->move(0, 80);
        form.resize(300, 140);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QLineEdit* text() const { return picker->findChild<QLineEdit*>(); }
    bool wholeSelected() const { return text()->hasFocus() && text()->selectedText() == text()->text(); }

    // A click on the first character of the part of the shown text, as a user clicks into it.
    void clickOn(const QString& part) {
        QLineEdit* edit = text();
        const qsizetype at = edit->text().indexOf(part);
        ASSERT_GE(at, 0) << part.toStdString() << " in " << edit->text().toStdString();
        const int y = edit->height() / 2;
        int x = 0;
        while (x < edit->width() && edit->cursorPositionAt(QPoint(x, y)) <= at) ++x;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, y));
        QTRY_VERIFY(wholeSelected());
    }

    // The whole date typed over the selection, as after a click.
    void type(const QString& typed) {
        picker->setFocus();
        picker->selectAll();
        QTest::keyClicks(picker, typed);
    }

    static inline const QDate kNovember16{2026, 11, 16};
    PinnedLocale pinned_;
    QWidget form;
    TypableDateEdit* picker = nullptr;
    QLineEdit* other = nullptr;
    QToolButton* button = nullptr;
};

}  // namespace

TEST(TypedDate, AWholeDateInTheLocalesOrderOrADayAloneInTheShownMonth) {
    const struct {
        QLocale locale;
        const char* typed;
        std::optional<QDate> taken;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::Australia), "25/12/2024", QDate(2024, 12, 25)},
        {QLocale(QLocale::English, QLocale::Australia), "5/2/23", QDate(2023, 2, 5)},
        {QLocale(QLocale::English, QLocale::Australia), "25 Dec 2024", QDate(2024, 12, 25)},
        {QLocale(QLocale::English, QLocale::Australia), "2024-12-25", QDate(2024, 12, 25)},
        {QLocale(QLocale::English, QLocale::Australia), "10", QDate(2024, 3, 10)},
        {QLocale(QLocale::English, QLocale::Australia), "10/7", QDate(2024, 7, 10)},
        {QLocale(QLocale::English, QLocale::Australia), "10/7/", QDate(2024, 7, 10)},
        {QLocale(QLocale::English, QLocale::Australia), "31/2/2024", std::nullopt},
        {QLocale(QLocale::English, QLocale::Australia), "32", std::nullopt},
        {QLocale(QLocale::English, QLocale::Australia), "25/12/2024x", std::nullopt},
        {QLocale(QLocale::English, QLocale::Australia), "", std::nullopt},
        {QLocale(QLocale::German, QLocale::Germany), "25.02.2025", QDate(2025, 2, 25)},
        {QLocale(QLocale::German, QLocale::Germany), "25.2.", QDate(2024, 2, 25)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/25/2024", QDate(2024, 12, 25)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/25", QDate(2024, 12, 25)},
    };
    for (const auto& c : cases) {
        const PinnedLocale pinned(c.locale);
        EXPECT_EQ(TypedDate(QString::fromLatin1(c.typed), kShown), c.taken)
            << c.typed << " " << c.locale.name().toStdString();
    }
}

// Typed over the whole selected text, as after a click: the date typed is taken on
// Enter or Tab (which goes on to the next control); Escape and text that is no date give the shown one back.
TEST(TypableDateEdit, ADateTypedOverTheSelectionIsTakenWhenConfirmed) {
    const PinnedLocale pinned(QLocale(QLocale::German, QLocale::Germany));
    QWidget form;
    auto* picker = new TypableDateEdit(&form);
    picker->setDisplayFormat(QStringLiteral("ddd dd.MM.yyyy"));
    auto* other = new QLineEdit(&form);
    other->move(0, 40);
    picker->setDate(kShown);
    form.show();
    QApplication::setActiveWindow(&form);

    const struct {
        const char* typed;
        Qt::Key confirm;
        QDate taken;
    } cases[] = {
        {"25.02.2025", Qt::Key_Return, QDate(2025, 2, 25)}, {"3.1.2023", Qt::Key_Tab, QDate(2023, 1, 3)},
        {"7", Qt::Key_Return, QDate(2023, 1, 7)},           {"99.99", Qt::Key_Return, QDate(2023, 1, 7)},
        {"1.1.2020", Qt::Key_Escape, QDate(2023, 1, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        picker->setFocus();
        picker->selectAll();
        QTest::keyClicks(picker, QString::fromLatin1(c.typed));
        EXPECT_EQ(picker->findChild<QLineEdit*>()->text(), QString::fromLatin1(c.typed));
        QTest::keyClick(picker, c.confirm);
        EXPECT_EQ(picker->date(), c.taken);
        if (c.confirm == Qt::Key_Tab) {
            EXPECT_TRUE(other->hasFocus());
        }
        EXPECT_EQ(picker->text(), QLocale().toString(c.taken, picker->displayFormat()));
    }

    // A single section still edits as Qt's own: the arrow keys step the day.
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->date(), QDate(2023, 1, 8));
}

// As Qt's picker steps it: the arrow keys step the part of the date the click landed
// on, though the click selected the whole date; with the focus from Tab, the first part.
TEST(TypableDateEdit, TheArrowKeysStepThePartClicked) {
    PickerForm window;
    const struct {
        const char* clicked;  // none: the focus came by Tab
        Qt::Key key;
        QDate stepped;
    } cases[] = {
        {"11", Qt::Key_Up, QDate(2026, 12, 16)},   {"2026", Qt::Key_Down, QDate(2025, 11, 16)},
        {"16", Qt::Key_Up, QDate(2026, 11, 17)},   {"Mon", Qt::Key_Up, QDate(2026, 11, 17)},
        {"11", Qt::Key_Down, QDate(2026, 10, 16)}, {nullptr, Qt::Key_Up, QDate(2026, 11, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked ? c.clicked : "Tab");
        window.picker->setDate(PickerForm::kNovember16);
        if (c.clicked) {
            window.clickOn(QString::fromLatin1(c.clicked));
        } else {
            window.button->setFocus();
            QTest::keyClick(window.button, Qt::Key_Tab);
            QTRY_VERIFY(window.wholeSelected());
        }
        QTest::keyClick(window.picker, c.key);
        EXPECT_EQ(window.picker->date(), c.stepped);
    }
    // The part stays the one stepped, as in Qt's.
    window.picker->setDate(PickerForm::kNovember16);
    window.clickOn(QStringLiteral("2026"));
    QTest::keyClick(window.picker, Qt::Key_Down);
    QTest::keyClick(window.picker, Qt::Key_Down);
    EXPECT_EQ(window.picker->date(), QDate(2024, 11, 16));
}

// Text that is no date (or a date the picker does not take) is told once, on Enter
// or when the focus leaves, and the shown date stays; Escape says nothing.
TEST(TypableDateEdit, TextThatIsNoDateIsToldOnceAndTheShownDateKept) {
    PickerForm window;
    const QString notADate = QStringLiteral("\"31/02/2026\" is not a date. The date shown is kept.");
    const struct {
        const char* typed;
        Qt::Key confirm;
        QString told;  // empty: nothing
    } cases[] = {
        {"31/02/2026", Qt::Key_Return, notADate},
        {"31/02/2026", Qt::Key_Tab, notADate},
        {"31/02/2026", Qt::Key_Escape, {}},
        {"1/1/1700", Qt::Key_Return,
         QStringLiteral("1/1/1700 is outside the dates this box takes. The date shown is kept.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.confirm));
        ScriptedPrompts prompts;
        window.type(QString::fromLatin1(c.typed));
        QTest::keyClick(window.picker, c.confirm);
        QTest::qWait(20);
        EXPECT_EQ(window.picker->date(), PickerForm::kNovember16);
        EXPECT_EQ(window.text()->text(), QStringLiteral("Mon 16/11/2026"));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(prompts.messages.empty());
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, c.told);
        EXPECT_EQ(prompts.messages[0].style, mbExclamation);
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Dates"));
    }

    // Closing the window is not held up, and nothing is said.
    ScriptedPrompts prompts;
    window.type(QStringLiteral("31/02/2026"));
    EXPECT_TRUE(window.form.close());
    QTest::qWait(20);
    EXPECT_FALSE(window.form.isVisible());
    EXPECT_TRUE(prompts.messages.empty());
}

// A date being typed is taken before a command reads it: a click on a button that
// takes no focus, a shortcut. Text that is no date is told and the command does not run.
TEST(TypableDateEdit, ACommandActsOnTheTypedDate) {
    PickerForm window;
    std::optional<QDate> seen;
    QObject::connect(window.button, &QToolButton::clicked, [&] { seen = window.picker->date(); });
    auto* shortcut = new QAction(&window.form);
    shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    window.form.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, [&] { seen = window.picker->date(); });
    const auto click = [&] { QTest::mouseClick(window.button, Qt::LeftButton); };
    const auto key = [&] { QTest::keyClick(window.picker, Qt::Key_N, Qt::ControlModifier); };
    const struct {
        const char* typed;
        std::function<void()> command;
        std::optional<QDate> seen;
    } cases[] = {
        {"07/03/2025", click, QDate(2025, 3, 7)},
        {"8/4/2025", key, QDate(2025, 4, 8)},
        {"31/02/2026", click, std::nullopt},
        {"31/2/2026", key, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPrompts prompts;
        window.picker->setDate(PickerForm::kNovember16);
        seen.reset();
        window.type(QString::fromLatin1(c.typed));
        c.command();
        QTest::qWait(20);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(prompts.messages.size(), c.seen ? 0u : 1u);
        EXPECT_EQ(window.picker->date(), c.seen.value_or(PickerForm::kNovember16));
    }
}
