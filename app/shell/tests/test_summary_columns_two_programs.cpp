// The summary items setup's OK while another program (a forked child with its own
// open folder) ticks or clears an item: an item the user left alone keeps the other
// program's tick, the one the user changed takes the user's.
#include "ChildProcess.h"
#include "PilotWindowFixture.h"
#include "WindowControls.h"

#include "LattixHandles.h"
#include "LattixWidget.h"
#include "frmSummaryItemSetup.h"

#include <QPushButton>

namespace {

class SummaryColumnsTwoProgramsTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        writePilot(QStringLiteral("Smith"));
        openStore();
    }
    static Row row(frmSummaryItemSetup& window, int16_t i) {
        return ControlOf<LattixWidget>(window, "grdSummaryItemsSetup")->grid()->Rows().Item(VariantValue(i));
    }
    // Another program opens the folder, flips the tick of the item at a display position and ends.
    void otherFlips(int16_t position) const {
        const pid_t pid = faults::StartChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            SummaryItemSetup item = db.SummaryItemSetups().Item(OrvVariant::fromInteger(position));
            item.setDisplay(!item.Display());
            item.Save();
        });
        ASSERT_EQ(faults::WaitChild(pid), 0);
    }
    // "description [x]" of each stored item in display order, as a fresh open reads them.
    QStringList storedOrder() const {
        faults::Pipe answer;
        const pid_t pid = faults::StartChild([&] {
            answer.closeRead();
            OrvDatabase db;
            db.OpenDatabase(folder_);
            QStringList texts;
            const SummaryItemSetups items = db.SummaryItemSetups();
            for (int16_t i = 1; i <= items.Count(); ++i) {
                const SummaryItemSetup item = items.Item(OrvVariant::fromInteger(i));
                texts << item.Description() + (item.Display() ? QStringLiteral(" [x]") : QString());
            }
            answer.send(texts.join(u'\n').toUtf8());
        });
        answer.closeWrite();
        const QByteArray text = answer.readAll();
        EXPECT_EQ(faults::WaitChild(pid), 0);
        return QString::fromUtf8(text).split(u'\n');
    }
};

}  // namespace

TEST_F(SummaryColumnsTwoProgramsTest, OkKeepsTheOtherProgramsTickOnAnItemTheUserLeftAlone) {
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const int16_t theirs = static_cast<int16_t>(3 + round % 5);
        QStringList expected = storedOrder();
        const auto flip = [&expected](int16_t position) {
            QString& text = expected[position - 1];
            text = text.endsWith(QStringLiteral(" [x]")) ? text.chopped(4) : text + QStringLiteral(" [x]");
        };
        flip(2);
        flip(theirs);
        frmSummaryItemSetup window;
        window.show();
        otherFlips(theirs);
        row(window, 2).Cell(2).setChecked(!row(window, 2).Cell(2).Checked());
        ControlOf<QPushButton>(window, "cmdOK")->click();
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_EQ(storedOrder(), expected);
        OrvDatabase().OpenDatabase(folder_);
    }
}

TEST_F(SummaryColumnsTwoProgramsTest, ItemsTheUserMovedTakeTheNewOrderAndKeepTheOtherProgramsTicks) {
    QStringList expected = storedOrder();
    // The user moves the fourth item to the top; the other program flips the ticks of
    // that item and of the first, which the move pushes down.
    expected.move(3, 0);
    for (int position : {0, 1}) {
        QString& text = expected[position];
        text = text.endsWith(QStringLiteral(" [x]")) ? text.chopped(4) : text + QStringLiteral(" [x]");
    }
    frmSummaryItemSetup window;
    window.show();
    otherFlips(4);
    otherFlips(1);
    for (int16_t from = 4; from > 1; --from) window.MoveSummaryItemRow(from, -1);
    ControlOf<QPushButton>(window, "cmdOK")->click();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(storedOrder(), expected);
}
