// The text of a value in a report field, and the one printing message.
#include "OrvError.h"
#include "ReportPrintError.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(FormatReportValue, GivesEachKindItsText) {
    // A whole double keeps its ".0" while integers have no decimals. Date serial 39508, counted
    // from 30 December 1899, is 1 March 2008, so the expected text puts the day first. An empty
    // value and a byte both give empty text.
    const struct {
        OrvVariant value;
        const char* text;
    } cases[] = {
        {OrvVariant::fromSingle(1.5f), "1.5"},
        {OrvVariant::fromDouble(2.0), "2.0"},
        {OrvVariant::fromInteger(7), "7"},
        {OrvVariant::fromLong(70000), "70000"},
        {OrvVariant::fromString(QStringLiteral("text")), "text"},
        {OrvVariant::fromDate(39508), "1/3/08"},  // the short date form of the locale
        {OrvVariant(), ""},
        {OrvVariant::fromByte(3), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatReportValue(c.value), QString::fromLatin1(c.text)) << c.text;
    // A plain bool has no text form either and gives an empty string.
    EXPECT_EQ(FormatReportValue(true), QString());
}

TEST(ReportPrintError, ShowsTheOneMessageWithTheFailuresDescription) {
    ScriptedPrompts prompts;
    ReportPrintError(OrvError(75, QStringLiteral("Path/File access error")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The failure's description is set between the colon and the closing full stop. Its number,
    // 75, does not appear in the text.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("An error occured while attempting to print, please check your "
                                                       "printer settings: Path/File access error."));
    EXPECT_EQ(prompts.messages[0].icon(), mbExclamation);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Tallowby"));
}
