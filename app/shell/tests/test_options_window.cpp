/*
 * Checks that the options window shows the stored choice on crew setup changes, that OK saves it
 * and that Cancel leaves the options file byte for byte as it was. ShowGlobalOptions is modal, so
 * the clicks are registered before it is called.
 */
#include "PilotWindowFixture.h"
#include "WindowControls.h"
#include "frmGlobalOptions.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

class OptionsWindowTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        writePilot(QStringLiteral("Smith"));
        openStore();
    }
};

TEST_F(OptionsWindowTest, ANewOptionsFileAllowsCrewToChangeTheirSetup) {
    frmGlobalOptions window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(ControlOf<QCheckBox>(window, "chkAllowCrewToModifySetup")->isChecked());
}

TEST_F(OptionsWindowTest, OkStoresTheBoxAndCancelLeavesTheOptionAsItWas) {
    OrvDatabase().Options();  // the first use writes the defaults of a new file
    // The bytes are read after the defaults were written; read earlier, they would differ from the
    // later file even if Cancel wrote nothing.
    const QByteArray before = fileBytes(QStringLiteral("GlobalOptions.dat"));
    WhenModalShown<frmGlobalOptions>([](frmGlobalOptions* window) {
        ControlOf<QCheckBox>(*window, "chkAllowCrewToModifySetup")->setChecked(false);
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
    ShowGlobalOptions(nullptr);
    EXPECT_TRUE(OrvDatabase().Options().AllowCrewToModifySetupOptions());
    EXPECT_EQ(fileBytes(QStringLiteral("GlobalOptions.dat")), before);

    WhenModalShown<frmGlobalOptions>([](frmGlobalOptions* window) {
        ControlOf<QCheckBox>(*window, "chkAllowCrewToModifySetup")->setChecked(false);
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    ShowGlobalOptions(nullptr);
    EXPECT_FALSE(OrvDatabase().Options().AllowCrewToModifySetupOptions());
    // Opening the folder again makes the store read its files afresh, so the next check covers
    // what OK saved and not just the value in memory.
    OrvDatabase().OpenDatabase(folder_);
    EXPECT_FALSE(OrvDatabase().Options().AllowCrewToModifySetupOptions());
    frmGlobalOptions reopened;
    EXPECT_FALSE(ControlOf<QCheckBox>(reopened, "chkAllowCrewToModifySetup")->isChecked());
}

}  // namespace
