// The summary items setup's OK while another program (a forked child with its own
// open folder) ticks or clears items: an item the user left alone keeps the other
// program's tick, the one the user changed takes the user's, and an item the user
// moved takes its new place with the other program's tick.
#include "OtherProgram.h"
#include "SummaryColumnsFixture.h"

#include <QPushButton>

namespace {

class SummaryColumnsTwoProgramsTest : public SummaryColumnsWindowTest {
protected:
    // Another program flips the tick of the item at a display position.
    void otherFlips(int16_t position) const {
        faults::RunOtherProgram(folder_, [&](OrvDatabase& db) {
            SummaryItemSetup item = db.SummaryItemSetups().Item(OrvVariant::fromInteger(position));
            item.setDisplay(!item.Display());
            item.Save();
        });
    }
    // The stored items as a fresh open of the folder reads them.
    QStringList storedAfresh() const {
        OrvDatabase().OpenDatabase(folder_);
        return storedOrder();
    }
    static void flip(QStringList& order, int position) {
        QString& text = order[position - 1];
        text = text.endsWith(QStringLiteral(" [x]")) ? text.chopped(4) : text + QStringLiteral(" [x]");
    }
};

}  // namespace

TEST_F(SummaryColumnsTwoProgramsTest, OkKeepsTheOtherProgramsTickOnAnItemTheUserLeftAlone) {
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const int16_t theirs = static_cast<int16_t>(3 + round % 5);
        QStringList expected = storedAfresh();
        flip(expected, 2);
        flip(expected, theirs);
        frmSummaryItemSetup window;
        window.show();
        otherFlips(theirs);
        row(window, 2).Cell(2).setChecked(!row(window, 2).Cell(2).Checked());
        ControlOf<QPushButton>(window, "cmdOK")->click();
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_EQ(storedAfresh(), expected);
    }
}

TEST_F(SummaryColumnsTwoProgramsTest, ItemsTheUserMovedTakeTheNewOrderAndKeepTheOtherProgramsTicks) {
    // The user moves the fourth item to the top; the other program flips the ticks of
    // that item and of the first, which the move pushes down.
    QStringList expected = storedOrder();
    expected.move(3, 0);
    flip(expected, 1);
    flip(expected, 2);
    frmSummaryItemSetup window;
    window.show();
    otherFlips(4);
    otherFlips(1);
    for (int16_t from = 4; from > 1; --from) window.MoveSummaryItemRow(from, -1);
    ControlOf<QPushButton>(window, "cmdOK")->click();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(storedAfresh(), expected);
}
