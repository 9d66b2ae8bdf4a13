#pragma once
// The summary items setup window over a folder with one pilot, Smith: the rows it
// shows and the items as the store holds them, in display order.
#include "PilotWindowFixture.h"
#include "WindowControls.h"

#include "LattixHandles.h"
#include "LattixWidget.h"
#include "frmSummaryItemSetup.h"

#include <QStringList>

class SummaryColumnsWindowTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        writePilot(QStringLiteral("Smith"));
        openStore();
    }
    static Lattix& grid(frmSummaryItemSetup& window) {
        return *ControlOf<LattixWidget>(window, "grdSummaryItemsSetup")->grid();
    }
    static Row row(frmSummaryItemSetup& window, int16_t i) { return grid(window).Rows().Item(VariantValue(i)); }
    static QStringList names(frmSummaryItemSetup& window) {
        QStringList texts;
        for (int16_t i = 1; i <= grid(window).Rows().Count(); ++i) texts << row(window, i).Cell(1).Text();
        return texts;
    }
    // The descriptions and ticks of the stored table, in display order.
    static QStringList storedOrder() {
        QStringList texts;
        const SummaryItemSetups items = OrvDatabase().SummaryItemSetups();
        for (int16_t i = 1; i <= items.Count(); ++i) {
            const SummaryItemSetup item = items.Item(OrvVariant::fromInteger(i));
            texts << item.Description() + (item.Display() ? QStringLiteral(" [x]") : QString());
        }
        return texts;
    }
    static QStringList shownOrder(frmSummaryItemSetup& window) {
        QStringList texts;
        for (int16_t i = 1; i <= grid(window).Rows().Count(); ++i)
            texts << row(window, i).Cell(1).Text() +
                         (row(window, i).Cell(2).Checked() ? QStringLiteral(" [x]") : QString());
        return texts;
    }
};
