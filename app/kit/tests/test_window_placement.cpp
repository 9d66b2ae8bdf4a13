/*
 * Drives real Qt windows through the three placement helpers and checks the outcome in the
 * settings store or in widget geometry. The FormRestore tests go round a loop: a window is built
 * at its designed place, moved, saved by closing or by a direct call, and built afresh to see what
 * comes back. They share one settings section, cleared before each test. The ControlAnchor and
 * FormSizeRestrictor tests store nothing; they resize a shown window and read the geometry that
 * results. Helpers are initialised while the form still has its designed size, because later
 * changes are measured from it.
 */
#include "WindowPlacement.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace {

// A window of the program as its load step leaves it: named, placed and sized.
std::unique_ptr<QWidget> makeForm(const QString& name, QRect place = QRect(60, 40, 400, 300)) {
    auto form = std::make_unique<QWidget>();
    // FormRestore files its settings under this object name, so it has to be set before
    // Initialize.
    form->setObjectName(name);
    // Expected values below rest on these defaults: (60, 40) is where a form stays when nothing is
    // restored, and 400 x 300 is the size that growth is counted from.
    form->move(place.topLeft());
    form->resize(place.size());
    return form;
}

// Lets queued move, resize and state events reach the helpers before anything is checked. The
// passes are a fixed three, not a wait for a condition, so events set off by an earlier pass get a
// chance to be handled too.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class FormRestoreTest : public ::testing::Test {
protected:
    // Stored settings outlast a test, so a place left by an earlier one would otherwise be
    // restored here.
    void SetUp() override { DeleteSetting(QStringLiteral("FormSizePositions\\frmCurrency")); }
    // The last part has to match the object name given to makeForm, and the whole path the one
    // SetUp deletes.
    const QString section = QStringLiteral("FormSizePositions\\frmCurrency");
};

TEST_F(FormRestoreTest, ClosingSavesPlacementInTwipsAndTheNextLoadRestoresIt) {
    {
        // Declared before the restorer here and in the other tests, so the restorer is destroyed
        // first and never outlives the form it was given.
        auto form = makeForm(QStringLiteral("frmCurrency"));
        FormRestore restore;
        restore.Initialize(form.get(), QStringLiteral("Orv"), true, QString(), true);
        form->show();
        form->move(100, 80);
        form->resize(500, 320);
        settle();
        // Nothing calls Save in this test: closing the window is what writes the section.
        form->close();
    }
    // Pixels are stored as twips at 15 to the pixel: 320 * 15 = 4800 high, 100 * 15 = 1500 left,
    // 80 * 15 = 1200 top, 500 * 15 = 7500 wide. Height and Width are there because Initialize got
    // true as its last argument; the per-pilot test passes false and gets neither.
    EXPECT_EQ(SectionContents(section),
              QStringList({"Height=4800", "Left=1500", "Top=1200", "Width=7500", "WindowState=0"}));

    // A new form starts at (60, 40) and 400 x 300, so the values checked next can only have come
    // from the settings.
    auto reopened = makeForm(QStringLiteral("frmCurrency"));
    FormRestore restore;
    restore.Initialize(reopened.get(), QStringLiteral("Orv"), true, QString(), true);
    EXPECT_EQ(reopened->pos(), QPoint(100, 80));
    EXPECT_EQ(reopened->size(), QSize(500, 320));
}

TEST_F(FormRestoreTest, AWindowClosedMaximisedReopensMaximisedAndKeepsItsLastNormalPlace) {
    // Stands for an earlier normal close at (100, 80). Closing maximised must change WindowState
    // alone and leave these two as they are.
    SaveSetting(section, QStringLiteral("Top"), QStringLiteral("1200"));
    SaveSetting(section, QStringLiteral("Left"), QStringLiteral("1500"));
    {
        auto form = makeForm(QStringLiteral("frmCurrency"));
        FormRestore restore;
        restore.Initialize(form.get(), QStringLiteral("Orv"), true);
        form->show();
        form->setWindowState(Qt::WindowMaximized);
        settle();
        form->close();
    }
    EXPECT_EQ(GetSetting(section, QStringLiteral("WindowState")), QStringLiteral("2"));
    EXPECT_EQ(GetSetting(section, QStringLiteral("Top")), QStringLiteral("1200"));
    EXPECT_EQ(GetSetting(section, QStringLiteral("Left")), QStringLiteral("1500"));

    auto reopened = makeForm(QStringLiteral("frmCurrency"));
    FormRestore restore;
    restore.Initialize(reopened.get(), QStringLiteral("Orv"), true);
    // The state is already set after Initialize, before the form is shown.
    EXPECT_EQ(GetFormWindowState(reopened.get()), formStateMaximised);
}

TEST_F(FormRestoreTest, AWindowClosedMinimisedStoresStateOneAndReopensMinimised) {
    {
        auto form = makeForm(QStringLiteral("frmCurrency"));
        FormRestore restore;
        restore.Initialize(form.get(), QStringLiteral("Orv"), true);
        form->show();
        form->setWindowState(Qt::WindowMinimized);
        // Saves directly while the window is minimised, without closing it or running the event
        // loop.
        restore.Save();
    }
    EXPECT_EQ(GetSetting(section, QStringLiteral("WindowState")), QStringLiteral("1"));
    auto reopened = makeForm(QStringLiteral("frmCurrency"));
    FormRestore restore;
    restore.Initialize(reopened.get(), QStringLiteral("Orv"), true);
    EXPECT_EQ(GetFormWindowState(reopened.get()), formStateMinimised);
}

struct PlacementCase {
    const char* name;
    QString storedTop;
    QString storedLeft;
    QPoint expected;  // the designed place is (60, 40)
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures; without
// it the struct would be shown as raw bytes.
inline void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// FormRestoreTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StoredPlacementTest : public FormRestoreTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(StoredPlacementTest, RestoringAppliesOnlyPlacesOnTheScreen) {
    const PlacementCase& c = GetParam();
    SaveSetting(section, QStringLiteral("Top"), c.storedTop);
    SaveSetting(section, QStringLiteral("Left"), c.storedLeft);
    auto form = makeForm(QStringLiteral("frmCurrency"));
    FormRestore restore;
    restore.Initialize(form.get(), QStringLiteral("Orv"), true);
    // Expected places count from the primary screen's corner, which need not be (0, 0) on a
    // desktop with several screens.
    const QPoint screenOrigin = QGuiApplication::primaryScreen()->geometry().topLeft();
    EXPECT_EQ(form->pos() - screenOrigin, c.expected);
}

// 900 and 1500 twips give (100, 60). One coordinate too far out sends both to the corner: 200000
// twips is about 13333 pixels. A negative top is dropped by itself, so the designed 40 stays while
// the stored left still applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPlacementTest,
    ::testing::Values(PlacementCase{"AnOrdinaryPlaceIsApplied", "900", "1500", QPoint(100, 60)},
                      PlacementCase{"ALeftPastTheScreensRightEdgeGoesToTheTopLeft", "900", "200000", QPoint(0, 0)},
                      PlacementCase{"ATopPastTheScreensBottomGoesToTheTopLeft", "200000", "1500", QPoint(0, 0)},
                      PlacementCase{"ANegativeTopIsNotAppliedAndTheDesignedTopStays", "-300", "1500", QPoint(100, 40)},
                      PlacementCase{"TextThatIsNoNumberReadsAsZero", "abc", "1500", QPoint(100, 0)}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(FormRestoreTest, APlaceWithinAThousandTwipsOfTheScreensEdgeCountsAsOffTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Builds a new form for each call, so no place carries over from the call before.
    const auto restoredAt = [&](int topTwips, int leftTwips) {
        SaveSetting(section, QStringLiteral("Top"), QString::number(topTwips));
        SaveSetting(section, QStringLiteral("Left"), QString::number(leftTwips));
        auto form = makeForm(QStringLiteral("frmCurrency"));
        FormRestore restore;
        restore.Initialize(form.get(), QStringLiteral("Orv"), true);
        return form->pos() - screen.topLeft();
    };
    const int bottom = screen.height() * 15;
    const int right = screen.width() * 15;
    // 1200 twips is 80 pixels from the edge, outside the 1000 twip margin, so the place is kept.
    // 900 twips is 60 pixels, inside it, and the form goes to the corner.
    EXPECT_EQ(restoredAt(bottom - 1200, 1500), QPoint(100, (bottom - 1200) / 15));
    EXPECT_EQ(restoredAt(bottom - 900, 1500), QPoint(0, 0));
    EXPECT_EQ(restoredAt(1500, right - 900), QPoint(0, 0));
}

TEST_F(FormRestoreTest, PlacementPerPilotGoesUnderThePilotsNameUnchanged) {
    const QString pilotSection = section + QStringLiteral("\\A.B. Smith");
    // This section has its own path below the shared one, so it is cleared here by name.
    DeleteSetting(pilotSection);
    auto form = makeForm(QStringLiteral("frmCurrency"));
    FormRestore restore;
    restore.Initialize(form.get(), QStringLiteral("Orv"), true, QStringLiteral("A.B. Smith"), false);
    EXPECT_EQ(restore.Section(), pilotSection);
    form->move(90, 45);
    restore.Save();
    // 90 * 15 = 1350 and 45 * 15 = 675.
    EXPECT_EQ(SectionContents(pilotSection), QStringList({"Left=1350", "Top=675", "WindowState=0"}));

    // Another pilot: restored under the new name without saving under it first.
    form->move(10, 10);
    restore.Restore(QStringLiteral("Jones"));
    EXPECT_TRUE(GetAllSettings(section + QStringLiteral("\\Jones")).empty());
    // The move to (10, 10) was never saved, so the first pilot's stored place is still (90, 45).
    restore.Restore(QStringLiteral("A.B. Smith"));
    EXPECT_EQ(form->pos(), QPoint(90, 45));
}

// ---- Anchors

struct AnchorCase {
    const char* name;
    // A sum of bits: 4 follows the right edge and 8 the bottom edge. Adding 1 to 4 widens the
    // control instead of moving it, and adding 2 to 8 makes it taller instead of lower.
    int32_t anchor;
    QRect expected;  // after the window grows by 100 x 50 pixels
};
inline void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class ControlAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(ControlAnchorTest, ControlsFollowTheWindowsRightAndBottomEdges) {
    const AnchorCase& c = GetParam();
    auto form = makeForm(QStringLiteral("frmMain"));
    auto* button = new QPushButton(form.get());
    button->setObjectName(QStringLiteral("cmdClose"));
    button->setGeometry(10, 250, 100, 30);
    ControlAnchor anchor;
    // Comes before the resize, while the form is 400 x 300, so that 500 x 350 counts as growth of
    // 100 x 50.
    anchor.Initialize(form.get());
    anchor.AddControl(button, c.anchor);
    form->show();
    form->resize(500, 350);
    settle();
    EXPECT_EQ(button->geometry(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlAnchorTest,
    ::testing::Values(AnchorCase{"MoveRight", 4, QRect(110, 250, 100, 30)},
                      AnchorCase{"StretchWidth", 5, QRect(10, 250, 200, 30)},
                      AnchorCase{"MoveDown", 8, QRect(10, 300, 100, 30)},
                      AnchorCase{"MoveRightAndDown", 12, QRect(110, 300, 100, 30)},
                      AnchorCase{"StretchWidthAndMoveDown", 13, QRect(10, 300, 200, 30)},
                      AnchorCase{"StretchBothWays", 15, QRect(10, 250, 200, 80)},
                      AnchorCase{"StretchWithoutItsDirectionDoesNothing", 3, QRect(10, 250, 100, 30)}),
    [](const ::testing::TestParamInfo<AnchorCase>& testCase) { return std::string(testCase.param.name); });

TEST(ControlAnchor, AControlAddedTwiceFollowsBothEntriesAndASizeBelowZeroIsRefused) {
    auto form = makeForm(QStringLiteral("frmMain"));
    auto* list = new QWidget(form.get());
    list->setGeometry(10, 10, 380, 200);
    ControlAnchor anchor;
    anchor.Initialize(form.get());
    // Each entry handles one direction. The form grows by 50 x 30, so the width becomes 380 + 50 =
    // 430 and the height 200 + 30 = 230.
    anchor.AddControl(list, anchorRight | anchorStretchWidth);
    anchor.AddControl(list, anchorBottom | anchorStretchHeight);
    form->show();
    form->resize(450, 330);
    settle();
    EXPECT_EQ(list->geometry(), QRect(10, 10, 430, 230));

    // Following the form down to 5 x 5 would give a width of 430 - 445 = -15 and a height of 230 -
    // 325 = -95, so the list keeps its last size.
    form->resize(5, 5);
    settle();
    EXPECT_EQ(list->size(), QSize(430, 230));
}

TEST(ControlAnchor, RestoringAMinimisedWindowMovesNothingUntilTheNextNormalResize) {
    auto form = makeForm(QStringLiteral("frmMain"));
    auto* button = new QPushButton(form.get());
    button->setGeometry(290, 260, 100, 30);
    ControlAnchor anchor;
    anchor.Initialize(form.get());
    anchor.AddControl(button, anchorRight | anchorBottom);
    form->show();

    form->setWindowState(Qt::WindowMinimized);
    form->resize(500, 350);
    anchor.FormResized();
    form->setWindowState(Qt::WindowNoState);
    // The first call after minimising only notes that the window is back. The growth of 100 x 50
    // is put off, not lost: the next call moves the button from (290, 260) to (390, 310).
    anchor.FormResized();  // the Resize that brings it back
    EXPECT_EQ(button->pos(), QPoint(290, 260));
    anchor.FormResized();
    EXPECT_EQ(button->pos(), QPoint(390, 310));
}

TEST(ControlAnchor, RemovingAControlThatWasNeverAddedRaisesItsName) {
    auto form = makeForm(QStringLiteral("frmMain"));
    // On the stack although it has a parent: declared after the form, it is destroyed first and
    // detaches itself, so the form does not delete it.
    QPushButton button(form.get());
    button.setObjectName(QStringLiteral("cmdHelp"));
    ControlAnchor anchor;
    anchor.Initialize(form.get());
    const OrvError error = RaisedBy([&] { anchor.RemoveControl(&button); });
    EXPECT_EQ(error.number(), 1);
    EXPECT_EQ(error.description(), QStringLiteral("Could not remove control cmdHelp"));
    anchor.AddControl(&button, anchorRight);
    anchor.RemoveControl(&button);
    // The removal above took the entry away, so a second one fails just as it does for a control
    // never added.
    EXPECT_EQ(RaisedBy([&] { anchor.RemoveControl(&button); }).number(), 1);
}

TEST(FormSizeRestrictor, AWindowResizedBelowItsDesignedSizeSnapsBack) {
    auto form = makeForm(QStringLiteral("frmMain"));
    FormSizeRestrictor restrictor;
    restrictor.Initialize(form.get());
    form->show();
    form->resize(200, 100);
    settle();
    EXPECT_EQ(form->size(), QSize(400, 300));
    // The designed size is a lower limit only; a larger window keeps the size it was given.
    form->resize(600, 450);
    settle();
    EXPECT_EQ(form->size(), QSize(600, 450));
}

}  // namespace
