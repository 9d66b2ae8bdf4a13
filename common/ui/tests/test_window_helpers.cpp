/*
 * Runs the window helpers on real widgets and compares the resulting text, palette colour,
 * position or recorded prompt with literal values. Tests of messages and folder choices construct
 * a ScriptedPrompts first, then read what it recorded in order. The default locale, the override
 * cursor and the printer override belong to the whole process, so the tests that change them put
 * them back before they end.
 */
#include "WindowHelpers.h"

#include "Printers.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// Asks the widget which palette role its text uses, so one check serves labels and line edits
// alike.
QColor textColour(const QWidget& w) { return w.palette().color(w.foregroundRole()); }

// The palette is edited as a copy and has no effect until it is set back on the widget.
void setTextColour(QWidget& w, const QColor& colour) {
    QPalette palette = w.palette();
    palette.setColor(w.foregroundRole(), colour);
    w.setPalette(palette);
}
}  // namespace

TEST(WindowHelpers, DutyPlaceholdersExpandInEveryCaptionKind) {
    // The plural has to be matched before the singular: replacing "_d" first would turn "_ds" into
    // "Dutys".
    EXPECT_EQ(ExpandDutyPlaceholderText(QStringLiteral("Max _ds per _D, _DS")),
              QStringLiteral("Max Duties per Duty, Duties"));
    EXPECT_EQ(ExpandDutyPlaceholderText(QStringLiteral("No placeholder here")), QStringLiteral("No placeholder here"));

    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* label = new QLabel(QStringLiteral("_d time"));
    auto* check = new QCheckBox(QStringLiteral("Count _ds"));
    auto* radio = new QRadioButton(QStringLiteral("Split _D"));
    auto* frame = new QGroupBox(QStringLiteral("_Ds of the day"));
    // Hangs below the group box and not directly below the form, so it expands only if the search
    // goes deeper than the form's own children.
    auto* nested = new QLabel(QStringLiteral("Late _d"), frame);
    auto* edit = new QLineEdit(QStringLiteral("_d typed"));
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(check), static_cast<QWidget*>(radio),
                       static_cast<QWidget*>(frame), static_cast<QWidget*>(edit)})
        layout->addWidget(w);

    ExpandDutyPlaceholders(&form);
    EXPECT_EQ(label->text(), QStringLiteral("Duty time"));
    EXPECT_EQ(check->text(), QStringLiteral("Count Duties"));
    EXPECT_EQ(radio->text(), QStringLiteral("Split Duty"));
    EXPECT_EQ(frame->title(), QStringLiteral("Duties of the day"));
    EXPECT_EQ(nested->text(), QStringLiteral("Late Duty"));
    // A line edit holds what the user typed, not a caption, so its placeholder must survive.
    EXPECT_EQ(edit->text(), QStringLiteral("_d typed"));
}

TEST(WindowHelpers, ColourBySignSwapsOnlyBlackAndRed) {
    const QColor black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255);
    // The sign is that of the leading number: "-1.5 hrs" stays red, while "-0" is zero and stays
    // black. Text with no number counts as not negative, so "none" goes from red to black. Blue is
    // neither of the two colours and is kept even for -2.
    const struct {
        const char* text;
        QColor before, after;
    } cases[] = {
        {"-0.5", black, red}, {"3", red, black},          {"-2", blue, blue},     {"0", red, black},
        {"-0", black, black}, {"12.5 hrs", black, black}, {"-1.5 hrs", red, red}, {"none", red, black},
    };
    for (const auto& c : cases) {
        QLabel label(QString::fromLatin1(c.text));
        setTextColour(label, c.before);
        ColourBySign(&label);
        EXPECT_EQ(textColour(label), c.after) << c.text;
    }
    // The same rule must hold for an edit box, whose text is reached through another class than a
    // label's.
    QLineEdit edit(QStringLiteral("-4"));
    setTextColour(edit, black);
    ColourBySign(&edit);
    EXPECT_EQ(textColour(edit), red);
}

// Under a decimal comma a remaining total above -1 ("-0,3") is as negative as any other.
TEST(WindowHelpers, ColourBySignReadsTheLocalesDecimalPoint) {
    // A default-constructed QLocale takes the default of that moment, so it must be built before
    // setDefault for the restore to work.
    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QColor black(0, 0, 0), red(255, 0, 0);
    // Reading "-0,3" only up to the comma would give zero and leave it black. "-0.3" must still
    // turn red although the point is not the German decimal sign.
    const struct {
        const char* text;
        QColor before, after;
    } cases[] = {
        {"-0,3", black, red}, {"-0,9", black, red}, {"-0.3", black, red}, {"0,3", red, black}, {"-12,5", black, red},
    };
    for (const auto& c : cases) {
        QLabel label(QString::fromLatin1(c.text));
        setTextColour(label, c.before);
        ColourBySign(&label);
        EXPECT_EQ(textColour(label), c.after) << c.text;
    }
    // Reached even when a row fails, because EXPECT_EQ carries on; an ASSERT in the loop would
    // leave the German locale to later tests.
    QLocale::setDefault(kept);
}

TEST(WindowHelpers, CentreFormPutsAScreenSizedFormAboveTheTopEdge) {
    QWidget form;
    QScreen* screen = QGuiApplication::primaryScreen();
    // Must stop the test here, since the next line dereferences the screen.
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->geometry();
    form.resize(area.size());
    CentreForm(&form);
    // 150 twips are 10 pixels.
    EXPECT_EQ(form.pos(), QPoint(area.left(), area.top() - 10));

    // The margins are 200 and 100 pixels, so centring gives 100 and 50, and the fixed lift of 10
    // leaves the top at 40.
    form.resize(area.width() - 200, area.height() - 100);
    CentreForm(&form);
    EXPECT_EQ(form.pos(), QPoint(area.left() + 100, area.top() + 50 - 10));
}

// Qt keeps override cursors on a stack, where each set needs its own restore. Two calls with true
// followed by one with false must leave no cursor, which shows that the second true pushed
// nothing.
TEST(WindowHelpers, HourglassIsOneSwitchNotAStack) {
    SetHourglass(true);
    SetHourglass(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetHourglass(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Switching off when no cursor is set must do nothing.
    SetHourglass(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WindowHelpers, ClearAndFocusEmptiesTheBox) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* other = new QLineEdit(QStringLiteral("x"));
    auto* box = new QLineEdit(QStringLiteral("old text"));
    layout->addWidget(other);
    layout->addWidget(box);
    form.show();
    QApplication::setActiveWindow(&form);
    // Focus starts on the other box, so finding it on the second one can only be the work of
    // ClearAndFocus.
    other->setFocus();
    ClearAndFocus(box);
    EXPECT_TRUE(box->text().isEmpty());
    // Asks the form for its focus child, which does not depend on the window system having
    // activated the window.
    EXPECT_EQ(form.focusWidget(), box);
}

TEST(WindowHelpers, MessagesHaveTheirTextsIconsAndTitles) {
    ScriptedPrompts prompts;
    ShowOperationCancelled(QStringLiteral("Archive"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Operation: Archive was cancelled."));
    EXPECT_EQ(prompts.messages[0].style, mbOKOnly);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Procedure cancelled"));

    // Forces the answer, so the result does not depend on the printers of the machine running the
    // test.
    SetPrinterInstalledOverride(false);
    EXPECT_FALSE(PrinterInstalledOrWarn());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("There is no printer installed."));
    EXPECT_EQ(prompts.messages[1].icon(), mbCritical);
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Printing"));

    // Removes the override. The message count staying at 2 shows that success is silent.
    SetPrinterInstalledOverride(std::nullopt);
    EXPECT_TRUE(PrinterInstalledOrWarn());  // the PDF destination always counts
    EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST(WindowHelpers, BrowseForFolderAsksForAFolderAndReturnsItOrNothing) {
    ScriptedPrompts prompts;
    // Queues a single answer, so the second call below finds none left and returns an empty
    // string.
    prompts.answerFile(QStringLiteral("/data/backups"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Backup folder"), false), QStringLiteral("/data/backups"));
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files[0].kind, FileDialogKind::Folder);
    EXPECT_EQ(prompts.files[0].title, QStringLiteral("Backup folder"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Archive"), true), QString());  // cancelled
}

TEST(FontToLogFont, HeightWeightStyleAndFace) {
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(12);
    bold.setBold(true);
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels; the minus sign marks a character height,
    // not a cell height.
    LogFont record = FontToLogFont(bold, 96);
    EXPECT_EQ(record.lfHeight, -16);
    EXPECT_EQ(record.lfWeight, 700);
    EXPECT_STREQ(record.lfFaceName.data(), "Tahoma");
    EXPECT_EQ(record.lfItalic, 0);
    EXPECT_EQ(record.lfWidth, 0);
    EXPECT_EQ(record.lfCharSet, 0);

    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(8.25);
    small.setItalic(true);
    small.setUnderline(true);
    small.setStrikeOut(true);
    record = FontToLogFont(small, 96);
    // 8.25 rounds to 8 points, and 8 * 96 / 72 = 10.67 becomes 11.
    EXPECT_EQ(record.lfHeight, -11);
    EXPECT_EQ(record.lfWeight, 400);
    EXPECT_NE(record.lfItalic, 0);
    EXPECT_NE(record.lfUnderline, 0);
    EXPECT_NE(record.lfStrikeOut, 0);

    // Sizes round to whole points with halves to even, then scale to the device.
    QFont half(QStringLiteral("Arial"));
    half.setPointSizeF(10.5);
    // 10.5 becomes 10 points, giving 13.33 at 96 dpi and 83.33 at 600. Rounding up to 11 would
    // give 15 and 92 instead.
    EXPECT_EQ(FontToLogFont(half, 96).lfHeight, -13);
    EXPECT_EQ(FontToLogFont(half, 600).lfHeight, -83);
}

TEST(FontToLogFont, FaceNamesLongerThanTheFieldAreRefused) {
    QFont longName(QString(31, u'F'));
    longName.setPointSize(10);
    // 31 letters fit with their terminator, the last at index 30; a 32nd would leave no room for
    // it.
    EXPECT_EQ(FontToLogFont(longName, 96).lfFaceName[30], 'F');
    QFont tooLong(QString(32, u'F'));
    tooLong.setPointSize(10);
    EXPECT_EQ(RaisedBy([&] { FontToLogFont(tooLong, 96); }).number(), RuntimeError::SubscriptOutOfRange);
}
