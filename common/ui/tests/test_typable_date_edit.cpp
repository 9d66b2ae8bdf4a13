#include "TypableDateEdit.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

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
