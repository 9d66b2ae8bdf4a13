/*
 * Checks the text for a count of days: both negative counts share one word, while 5 and 366 print
 * the number.
 */
#include "DaysDueText.h"

#include <gtest/gtest.h>

TEST(DaysDueText, NamesTheCountAsTheDueListPrintsIt) {
    const std::pair<int, const char*> cases[] = {{-2, "Now"},     {-1, "Now"},   {0, "Today"},
                                                 {1, "Tomorrow"}, {5, "5 days"}, {366, "366 days"}};
    for (const auto& [days, text] : cases) EXPECT_EQ(DaysDueText(days), QString::fromLatin1(text)) << days;
}
