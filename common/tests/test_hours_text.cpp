/*
 * Checks that hours are shown with the default locale's decimal separator, that typed text is read
 * with either that separator or a point, and that saving an unedited text gives back the stored
 * number.
 */
#include "HoursText.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {
struct LocaleScope {
    explicit LocaleScope(QLocale::Language language, QLocale::Territory territory) {
        QLocale::setDefault(QLocale(language, territory));
    }
    // The default locale is process-wide, so it goes back to C for later tests. An earlier default
    // is not remembered, so scopes must not be nested.
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};
}  // namespace

TEST(HoursText, ShowsAndReadsTheLocalesDecimalPointAndATypedPoint) {
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* shown;
    };
    for (const Case& c :
         {Case{QLocale::English, QLocale::Australia, "12.5"}, Case{QLocale::German, QLocale::Germany, "12,5"}}) {
        LocaleScope scope(c.language, c.territory);
        EXPECT_EQ(HoursText(12.5f), QString::fromLatin1(c.shown));
        EXPECT_EQ(HoursText(1234.5, QStringLiteral("#,##0.0")).contains(QLocale().groupSeparator()), false);
        EXPECT_DOUBLE_EQ(HoursValue(QString::fromLatin1(c.shown)), 12.5);
        EXPECT_DOUBLE_EQ(HoursValue(QStringLiteral("12.5")), 12.5);
        EXPECT_DOUBLE_EQ(HoursValue(QStringLiteral("abc")), 0.0);
    }
}

TEST(HoursText, AnUneditedTextKeepsTheValueItWasFilledFrom) {
    LocaleScope scope(QLocale::German, QLocale::Germany);
    const FilledHours filled{1.25f, HoursText(1.25f)};
    // Reading "1,3" back would give 1.3; only the untouched text yields 1.25.
    EXPECT_EQ(filled.Text, QStringLiteral("1,3"));
    EXPECT_EQ(HoursToSave(filled.Text, filled), 1.25f);
    EXPECT_EQ(HoursToSave(QStringLiteral("1,5"), filled), 1.5f);
    EXPECT_EQ(HoursToSave(QStringLiteral("2.5"), filled), 2.5f);
}
