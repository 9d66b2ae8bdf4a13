// The in-place editors on a grid window, driven with the keyboard and the mouse:
// opening, committing and cancelling, the events around them, the combo box's
// list rules and the calendar.
#include "GridWindowFixture.h"

#include "DateSerial.h"
#include "internal/LattixRowTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QMoveEvent>
#include <QVBoxLayout>
#include <functional>

namespace {
// A key as the keyboard sends it: down to the widget holding the focus, and up to
// whichever holds it after the key went down.
void Type(GridWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The focus is looked up again for the release, because the press may have opened or closed an
    // editor and so moved it.
    QTest::keyPress(w.focus(), key, modifiers);
    QTest::keyRelease(w.focus(), key, modifiers);
}

void TypeText(GridWindow& w, const QString& text) {
    for (const QChar c : text) {
        // Each character goes to the current focus, so when the first one opens an editor the rest
        // land inside it. The conversion limits this helper to Latin-1; TypeCharacter takes care
        // of other letters.
        QTest::keyClick(w.focus(), c.toLatin1());
    }
}

// Null means that no single-line editor is open: the cast also fails for the multi-line box, which
// TextEditor can return too.
QLineEdit* TextBox(GridWindow& w) { return qobject_cast<QLineEdit*>(w.window->editors().TextEditor()); }

// A grid with an lxEdit cell at 1,1, selected.
struct TextCell : GridWindow {
    // The base has shown, filled and focused the grid by now. Selecting also clears the event
    // list, so tests start with an empty record.
    TextCell() : GridWindow(3, 3) {
        cell(1, 1).setEditType(lxEdit);
        select(1, 1);
    }
};

// Fixes the current time for as long as the object lives, so that a test about today does not
// depend on the day it runs; the destructor takes the fixed source away for the tests that follow.
struct PinnedClock {
    PinnedClock() {
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
    }
    ~PinnedClock() { Clock::setSource({}); }
};
}  // namespace

TEST(TextEditor, EnterOpensItOverTheWholeTextEnterCommitsAndEscDropsTheEdit) {
    TextCell w;
    Type(w, Qt::Key_Return);
    QLineEdit* box = TextBox(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(w.focus(), box);
    // The whole text is selected, which is why the typed "new" replaces "r1c1" instead of being
    // added to it.
    EXPECT_EQ(box->selectedText(), "r1c1");
    TypeText(w, "new");
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 1).Text(), "new");
    EXPECT_EQ(TextBox(w), nullptr);
    EXPECT_EQ(w.focus(), w.window);  // the keys go on to the grid
    // The filter keeps every event whose text contains "Edit", so it also proves that neither
    // event came twice.
    EXPECT_EQ(w.events.events.filter("Edit"), (QStringList{"BeforeEdit 1,1", "AfterEdit 1,1 new"}));

    w.events.events.clear();
    Type(w, Qt::Key_Return);
    TypeText(w, "dropped");
    Type(w, Qt::Key_Escape);
    EXPECT_EQ(w.cell(1, 1).Text(), "new");
    // Esc raises no AfterEdit at all, so a handler is never asked about a dropped edit.
    EXPECT_EQ(w.events.events.filter("AfterEdit"), QStringList{});
    EXPECT_EQ(TextBox(w), nullptr);
}

TEST(TextEditor, ALetterOpensItWithThatLetterAndTheFormNeverSeesTheKey) {
    TextCell w;
    // The letter replaces the cell's text: the box holds "q", not "r1c1q".
    Type(w, Qt::Key_Q);
    ASSERT_NE(TextBox(w), nullptr);
    EXPECT_EQ(TextBox(w)->text(), "q");
    TypeText(w, "rs");
    Type(w, Qt::Key_Return);  // its key-up reaches the grid after the editor is gone
    EXPECT_EQ(w.cell(1, 1).Text(), "qrs");
    // The list must lack the KeyUp of Enter too, although the editor closed on the press and the
    // release went to the grid itself.
    EXPECT_TRUE(w.events.events.filter("Key").isEmpty()) << w.events.events.join(", ").toStdString();

    // Delete opens no editor, so both its events are reported. This also shows that the key-up
    // swallowed before does not make the grid swallow later ones.
    Type(w, Qt::Key_Delete);
    EXPECT_EQ(w.events.events.filter("Key"), (QStringList{"KeyDown 46 0", "KeyUp 46 0"}));
}

TEST(TextEditor, AfterEditMayRewriteTheTextOrCancelIt) {
    TextCell w;
    // The text argument is in-out, and what the handler leaves in it is stored: "7" becomes "[7]".
    w.events.onAfterEdit = [](const Cell&, QString& text, bool&) { text = "[" + text + "]"; };
    Type(w, Qt::Key_Return);
    TypeText(w, "7");
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 1).Text(), "[7]");

    // A cancelled commit leaves the text from before the edit, here "[7]" from the first half.
    w.events.onAfterEdit = [](const Cell&, QString&, bool& cancel) { cancel = true; };
    Type(w, Qt::Key_Return);
    TypeText(w, "99");
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 1).Text(), "[7]");
}

TEST(TextEditor, MaxLengthLimitsTypingButNotWhatAfterEditStores) {
    TextCell w;
    w.cell(1, 1).setMaxLength(5);
    // Five typed characters plus "-longer" make 12, well past the limit of 5, and all of them are
    // stored.
    w.events.onAfterEdit = [](const Cell&, QString& text, bool&) { text += "-longer"; };
    Type(w, Qt::Key_Return);
    TypeText(w, "abcdefg");
    EXPECT_EQ(TextBox(w)->text(), "abcde");
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 1).Text(), "abcde-longer");
    // Opened again, the editor shows the whole text.
    Type(w, Qt::Key_Return);
    EXPECT_EQ(TextBox(w)->text(), "abcde-longer");
}

TEST(TextEditor, ArrowsAtTheEdgesOfTheTextCommitAndMove) {
    TextCell w;
    w.cell(2, 1).setEditType(lxEdit);
    Type(w, Qt::Key_Return);
    Type(w, Qt::Key_End);  // the caret after the text, nothing selected
    // From the end of "r1c1" the caret has room to move left, so the key stays in the editor. At
    // the end, Right has nowhere to go and leaves the cell.
    Type(w, Qt::Key_Left);
    ASSERT_NE(TextBox(w), nullptr);  // inside the text the caret just moves
    Type(w, Qt::Key_End);
    Type(w, Qt::Key_Right);
    EXPECT_EQ(TextBox(w), nullptr);
    EXPECT_EQ(w.selected(), "1,2");
    // AfterEdit is raised although the text was not changed.
    EXPECT_TRUE(w.events.events.contains("AfterEdit 1,1 r1c1"));

    w.select(1, 1);
    Type(w, Qt::Key_Return);
    // Down leaves a single-line editor at once, with the whole text still selected. Cell 2,1 is
    // editable as well, but moving onto it opens no editor.
    Type(w, Qt::Key_Down);
    EXPECT_EQ(TextBox(w), nullptr);
    EXPECT_EQ(w.selected(), "2,1");
}

TEST(TextEditor, AMultiLineCellTakesEnterAsALineBreakAndLeavesOnlyAtItsEdges) {
    GridWindow w(3, 2);
    w.cell(1, 2).setEditType(lxEditMultiLine);
    w.cell(1, 2).setMaxLength(8);
    w.select(1, 2);
    Type(w, Qt::Key_Return);
    QPlainTextEdit* box = w.window->editors().MultiLineTextBox();
    // The multi-line box is returned by both accessors while it is in use, which is how the test
    // tells that it is still open.
    ASSERT_EQ(w.window->editors().TextEditor(), box);
    TypeText(w, "ab");
    Type(w, Qt::Key_Return);
    TypeText(w, "cdefghij");
    // "ab" and the line break take 3 of the 8 characters, so "cdefg" still fits and "hij" is
    // refused.
    EXPECT_EQ(box->toPlainText(), "ab\ncdefg");  // 8 characters at most
    // With two lines, Up and Down have somewhere to go and just move the caret.
    Type(w, Qt::Key_Up);
    Type(w, Qt::Key_Down);
    ASSERT_EQ(w.window->editors().TextEditor(), box);
    // Ctrl+Home puts the caret before the first character, so Left is at the edge: it commits and
    // selects the cell to the left.
    Type(w, Qt::Key_Home, Qt::ControlModifier);
    Type(w, Qt::Key_Left);
    EXPECT_EQ(w.window->editors().TextEditor(), nullptr);
    EXPECT_FALSE(box->isVisible());  // the window's own box is hidden, not removed
    EXPECT_EQ(w.cell(1, 2).Text(), "ab\ncdefg");
    EXPECT_EQ(w.selected(), "1,1");
}

TEST(TextEditor, TabCommitsAndMovesUnlessAfterEditMovedTheSelection) {
    TextCell w;
    Type(w, Qt::Key_Return);
    TypeText(w, "t");
    Type(w, Qt::Key_Tab);
    EXPECT_EQ(w.cell(1, 1).Text(), "t");
    EXPECT_EQ(w.selected(), "1,2");
    EXPECT_EQ(w.focus(), w.window);

    w.select(1, 1);
    // The handler runs during the commit that Tab causes. As it has already moved the selection to
    // 3,3, Tab must not step on from there.
    w.events.onAfterEdit = [&](const Cell&, QString&, bool&) { w.grid->setSelectedCell(w.cell(3, 3)); };
    Type(w, Qt::Key_Return);
    Type(w, Qt::Key_Tab);
    EXPECT_EQ(w.selected(), "3,3");
    EXPECT_EQ(w.focus(), w.window);  // the Tab was still used up by the grid
}

// The second cell is tried with a text and a date type, because each would open a different kind
// of editor.
TEST(TextEditor, StartEditOnAnotherCellLeavesTheOpenEditorCommittingToItsOwnCell) {
    for (const int32_t otherType : {lxEdit, lxDate}) {
        SCOPED_TRACE(otherType);
        TextCell w;
        w.cell(2, 1).setEditType(otherType);
        Type(w, Qt::Key_Return);
        ASSERT_NE(TextBox(w), nullptr);
        TextBox(w)->setText("typed");
        // StartEdit answers true although it opens nothing new; the events below hold no
        // BeforeEdit for cell 2,1.
        EXPECT_TRUE(w.grid->StartEdit(w.cell(2, 1)));
        EXPECT_EQ(w.window->editors().DateEditor(), nullptr);
        // The open editor still belongs to 1,1, so its text goes there and "r2c1" is untouched.
        w.grid->EndEdit();
        EXPECT_EQ(w.cell(1, 1).Text(), "typed");
        EXPECT_EQ(w.cell(2, 1).Text(), "r2c1");
        EXPECT_EQ(w.events.events.filter("Edit"), (QStringList{"BeforeEdit 1,1", "AfterEdit 1,1 typed"}));
    }
}

TEST(TextEditor, AModifierPressedAloneOpensNoEditorAndItsShortcutReachesTheForm) {
    TextCell w;
    // As the X server sends them: a modifier's own press without its flag, its release with it.
    const std::pair<Qt::Key, Qt::KeyboardModifier> modifiers[] = {{Qt::Key_Control, Qt::ControlModifier},
                                                                  {Qt::Key_Alt, Qt::AltModifier},
                                                                  {Qt::Key_Shift, Qt::ShiftModifier},
                                                                  {Qt::Key_Meta, Qt::MetaModifier}};
    // Each modifier is tried alone, since a press that carries no character must not count as the
    // start of typing.
    for (const auto& [key, flag] : modifiers) {
        QTest::keyPress(w.focus(), key);
        EXPECT_EQ(TextBox(w), nullptr) << key;
        QTest::keyRelease(w.focus(), key, flag);
    }
    w.events.events.clear();
    QTest::keyPress(w.focus(), Qt::Key_Control);
    // With Ctrl held, D is a shortcut rather than text. It arrives as key code 68 with shift value
    // 2.
    Type(w, Qt::Key_D, Qt::ControlModifier);
    QTest::keyRelease(w.focus(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(TextBox(w), nullptr);
    EXPECT_TRUE(w.events.events.contains("KeyUp 68 2")) << w.events.events.join(", ").toStdString();
}

TEST(TextEditor, BeforeEditCancelKeepsItClosedAndTheKeyGoesToTheForm) {
    TextCell w;
    w.events.onBeforeEdit = [](const Cell&, bool& cancel) { cancel = true; };
    // The result is true even though the handler refused the edit, so it does not tell whether an
    // editor is open.
    EXPECT_TRUE(w.grid->StartEdit(w.cell(1, 1)));
    EXPECT_EQ(TextBox(w), nullptr);
    w.events.events.clear();
    Type(w, Qt::Key_A);
    EXPECT_EQ(TextBox(w), nullptr);
    // The grid tries to open the editor first, and the key events follow once that is refused.
    // KeyDown carries the key code 65, KeyPress the character "a", 97.
    EXPECT_EQ(w.events.events, (QStringList{"BeforeEdit 1,1", "KeyDown 65 0", "KeyPress 97", "KeyUp 65 0"}));
}

TEST(TextEditor, AClickOnTheSelectedCellOpensItAndClicksElsewhereCommit) {
    TextCell w;
    // The cell is selected already, so this click opens the editor instead of just selecting.
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(1, 1));
    ASSERT_NE(TextBox(w), nullptr);
    TypeText(w, "x");
    // One click does both: it commits "x" to the old cell and selects the cell under the mouse.
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(3, 2));
    EXPECT_EQ(w.cell(1, 1).Text(), "x");
    EXPECT_EQ(w.selected(), "3,2");
}

TEST(TextEditor, AHeaderClickCommitsAndADividerDragCancels) {
    TextCell w;
    MultiHeaderWidget* header = w.window->headerWidget();
    Type(w, Qt::Key_Return);
    TypeText(w, "kept");
    // Columns are 100 pixels wide, so 150 lies in the middle of the second one, away from the
    // dividers.
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    EXPECT_EQ(w.cell(1, 1).Text(), "kept");

    Type(w, Qt::Key_Return);
    TypeText(w, "lost");
    // At 99 the mouse is on the right edge of the first column, and the drag to 120 widens it. The
    // edit is dropped, unlike with the click above.
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(99, 10));
    QTest::mouseMove(header, QPoint(120, 10));
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
    EXPECT_EQ(TextBox(w), nullptr);
    EXPECT_EQ(w.cell(1, 1).Text(), "kept");
    EXPECT_GT(w.grid->GetColumnWidths().front(), 100);
}

TEST(TextEditor, MovingTheFormClosesAnyEditorAndDropsTheEdit) {
    TextCell w;
    w.cell(1, 3).setEditType(lxDate);
    Type(w, Qt::Key_Return);
    TypeText(w, "moved");
    w.form.move(w.form.pos() + QPoint(30, 20));
    // The move event is also sent by hand, so the result does not depend on whether or when the
    // window system reports the move.
    QMoveEvent moved(w.form.pos(), w.form.pos() - QPoint(30, 20));
    QCoreApplication::sendEvent(&w.form, &moved);
    EXPECT_EQ(TextBox(w), nullptr);
    EXPECT_EQ(w.cell(1, 1).Text(), "r1c1");

    w.grid->StartEdit(w.cell(1, 3));
    ASSERT_NE(w.window->editors().DateEditor(), nullptr);
    QCoreApplication::sendEvent(&w.form, &moved);
    EXPECT_EQ(w.window->editors().DateEditor(), nullptr);
    // The filter catches AfterEdit and AfterDateEdit alike: neither kind of editor commits when
    // the form moves.
    EXPECT_TRUE(w.events.events.filter("After").isEmpty());
}

TEST(TextEditor, AnIconMovesTheEditorRightAndABoldCellIsEditedBold) {
    TextCell w;
    QPixmap image(16, 16);
    image.fill(Qt::red);
    w.grid->setIcons(VariantValue(std::make_shared<ImageList>(QSize(16, 16), QList<QPixmap>{image})));
    // Icons count from 1, so this is the single image in the list.
    w.cell(1, 1).setIcon(1);
    w.cell(1, 1).setBold(true);
    Type(w, Qt::Key_Return);
    ASSERT_NE(TextBox(w), nullptr);
    // The cell is 0..99 by 24..43: the editor starts after the icon and 2 pixels, and
    // stops one pixel short of the grid lines.
    EXPECT_EQ(TextBox(w)->geometry(), QRect(18, 24, 99 - 18, 19));
    EXPECT_EQ(TextBox(w)->font().weight(), QFont::Bold);
}

TEST(ComboEditor, AListCellOffersOnlyItsItemsFoundByTheirFirstLetters) {
    GridWindow w(3, 2);
    Cell cell = w.cell(1, 2);
    cell.setEditType(lxListBox);
    for (const char* item : {"alpha", "Bravo", "bravo two", "charlie", "able"}) cell.List().Add(item);
    w.select(1, 2);
    Type(w, Qt::Key_Return);
    QComboBox* combo = w.window->editors().ComboEditor();
    ASSERT_NE(combo, nullptr);
    // The line is read-only and has no completer, so a key can act through the grid's search by
    // first letter but never add text.
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->completer(), nullptr);

    // "Bravo" is found ignoring case, and as the first of the two items that begin with b.
    QTest::keyClick(combo->lineEdit(), 'b');
    EXPECT_EQ(combo->currentText(), "Bravo");
    QTest::keyClick(combo->lineEdit(), 'x');  // no item begins with x: nothing changes
    EXPECT_EQ(combo->currentText(), "Bravo");

    // Keys typed into the dropped list go through the same search, not the list's own.
    QTest::keyClick(combo->view(), 'a');
    EXPECT_EQ(combo->currentText(), "alpha");
    // Repeating the letter stays on "alpha" and does not go on to "able", which begins with a too.
    QTest::keyClick(combo->view(), 'a');
    EXPECT_EQ(combo->currentText(), "alpha");

    // The chosen item reaches the cell at this point, through the same AfterEdit as typed text.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.window->editors().ComboEditor(), nullptr);
    EXPECT_EQ(cell.Text(), "alpha");
    EXPECT_TRUE(w.events.events.contains("AfterEdit 1,2 alpha"));
}

TEST(ComboEditor, MaxLengthRefusesCharactersExceptBackspaceAndAPoint) {
    GridWindow w(3, 2);
    Cell cell = w.cell(1, 1);
    cell.setEditType(lxComboBox);
    cell.setMaxLength(3);
    cell.setText("abc");
    w.select(1, 1);
    Type(w, Qt::Key_Return);
    QComboBox* combo = w.window->editors().ComboEditor();
    ASSERT_NE(combo, nullptr);
    QLineEdit* edit = combo->lineEdit();
    // The caret stands after "a" with nothing selected, so a letter would make four characters and
    // is refused.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, 'd');
    EXPECT_EQ(combo->currentText(), "abc");
    // The point is let through: "abc" becomes "a.bc", which is then cut to "a.b".
    QTest::keyClick(edit, '.');
    EXPECT_EQ(combo->currentText(), "a.b");  // taken, then the text is cut to 3
    // One character is selected, so typing replaces it and the length stays at 3.
    edit->setSelection(0, 1);
    QTest::keyClick(edit, 'd');
    EXPECT_EQ(combo->currentText(), "d.b");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentText(), ".b");
    // Esc drops all of these changes, and the cell keeps the text it had before.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cell.Text(), "abc");
}

TEST(ComboEditor, ClosingItRedrawsTheCellsUnderTheDroppedList) {
    GridWindow w(3, 8);
    Cell cell = w.cell(2, 1);
    cell.setEditType(lxComboBox);
    for (int i = 0; i < 6; ++i) cell.List().Add(QStringLiteral("item %1").arg(i));
    w.select(2, 1);
    Type(w, Qt::Key_Return);
    ASSERT_NE(w.window->editors().ComboEditor(), nullptr);
    // Without redrawing, no paint pass clears the Dirty marks, so they can be read after the list
    // has closed.
    w.grid->setReDraw(false);  // the marks stay for a look
    Type(w, Qt::Key_Escape);
    // The list had dropped from row 2 over the rows below it in the first column; the second
    // column was not covered and stays clean.
    EXPECT_TRUE(w.grid->RowTable().RowAt(3).Cells[0].Dirty);
    EXPECT_TRUE(w.grid->RowTable().RowAt(4).Cells[0].Dirty);
    EXPECT_FALSE(w.grid->RowTable().RowAt(3).Cells[1].Dirty);
}

TEST(DateEditor, OpensBelowItsCellAtTodayAndACommittedDayFollowsTheDateFormat) {
    // Has to be set before the calendar opens, as its starting day comes from the clock when the
    // cell holds no date.
    PinnedClock clock;
    GridWindow w(3, 3);
    Cell cell = w.cell(2, 3);
    cell.setEditType(lxDate);
    // Stores a text that is no date, so the calendar has nothing to start from and falls back to
    // the pinned day.
    w.grid->StoreEditedText(cell.RowIdOf(), 3, "no date");
    w.select(2, 3);
    Type(w, Qt::Key_Return);
    QCalendarWidget* calendar = w.window->editors().DateEditor();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isWindow());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 15));
    // The cell is 200..299 by 44..63; the calendar's corner is one row below the cell's top.
    EXPECT_EQ(calendar->pos(), w.window->mapToGlobal(QPoint(200, 64)));
    // Unlike the text editors, the calendar opens without asking through BeforeEdit.
    EXPECT_TRUE(w.events.events.filter("BeforeEdit").isEmpty());

    // Setting the date alone commits nothing; DateClick takes the selected day, closes the
    // calendar and stores it as day, month and two-digit year.
    calendar->setSelectedDate(QDate(2024, 5, 2));
    w.window->editors().DateClick();
    EXPECT_EQ(w.window->editors().DateEditor(), nullptr);
    EXPECT_EQ(cell.Text(), "02/05/24");
    EXPECT_EQ(w.events.events.filter("AfterDateEdit"),
              QStringList{QStringLiteral("AfterDateEdit 2,3 %1").arg(DateSerialFromParts(2024, 5, 2))});

    // Esc drops the choice; Enter takes it.
    w.grid->StartEdit(cell);
    calendar = w.window->editors().DateEditor();
    calendar->setSelectedDate(QDate(2024, 6, 1));
    // Keys go to the part of the calendar that has the focus, or to the calendar itself if no part
    // has it.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Escape);
    EXPECT_EQ(cell.Text(), "02/05/24");
    w.grid->StartEdit(cell);
    calendar = w.window->editors().DateEditor();
    calendar->setSelectedDate(QDate(2024, 6, 1));
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    EXPECT_EQ(cell.Text(), "01/06/24");
}

TEST(DateEditor, TheDateGoesBackToItsRowAfterTheRowsWereSorted) {
    GridWindow w(3, 3);
    Cell cell = w.cell(1, 3);
    cell.setEditType(lxDate);
    w.grid->StartEdit(cell);
    ASSERT_NE(w.window->editors().DateEditor(), nullptr);
    // Descending order puts "r3c1" first, so the row being edited moves from 1 to 3 while its
    // calendar is open.
    w.grid->Sort(w.grid->Headers().Item("C1"), lxDescending);
    ASSERT_EQ(cell.ParentRow().Index(), 3);
    w.window->editors().DateEditor()->setSelectedDate(QDate(2023, 12, 25));
    w.events.onAfterDateEdit = [](const Cell& edited, double&, bool&) {
        // Column 1 identifies the row by its text: the handler is given the row that was being
        // edited, not the one now in its old place.
        EXPECT_EQ(edited.ParentRow().Cell(1).Text(), "r1c1");
    };
    w.window->editors().DateClick();
    EXPECT_EQ(cell.Text(), "25/12/23");
    // Row 1 now belongs to the former third row, whose own text must not be overwritten.
    EXPECT_EQ(w.cell(1, 3).Text(), "r3c3");

    // Its row removed while the calendar is open, the date goes nowhere.
    w.grid->StartEdit(w.cell(2, 3));
    w.grid->StoreEditedText(w.cell(2, 3).RowIdOf(), 1, "gone");
    w.events.events.clear();
    // With its row gone, the click raises no event but still closes the calendar.
    w.grid->Rows().Remove(int16_t(2));
    w.window->editors().DateClick();
    EXPECT_TRUE(w.events.events.filter("AfterDateEdit").isEmpty());
    EXPECT_EQ(w.window->editors().DateEditor(), nullptr);
}

namespace {
// A key as an X keyboard of another layout sends it: its own key code and its character.
void TypeCharacter(GridWindow& w, int key, const QString& text) {
    // The event is built by hand because key code and text have to be chosen separately, and the
    // text may lie outside Latin-1. The focus is looked up again for the release, as in Type.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w.focus(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w.focus(), &release);
}

// A grid whose cell 1,1 is a combo cell holding "VH-ORA", with three registrations to choose from.
struct RegistrationCell : GridWindow {
    RegistrationCell() : GridWindow(3, 3) {
        Cell reg = cell(1, 1);
        reg.setEditType(lxComboBox);
        reg.setMaxLength(10);
        // The text equals the first item, so opening the list has an item to mark; the length
        // limit of 10 leaves room for all that is typed.
        reg.setText("VH-ORA");
        for (const char* item : {"VH-ORA", "VH-ORB", "VH-XYZ"}) reg.List().Add(item);
        select(1, 1);
    }
    QComboBox* combo() { return window->editors().ComboEditor(); }
    // The marked row counts from 0. The combo has to be open, since its list is read without a
    // check.
    int marked() { return combo()->view()->currentIndex().row(); }
};
}  // namespace

TEST(ComboEditor, ItOpensDroppedWithTheTextSelectedAndEnterTakesWhatWasTypedNotTheMarkedItem) {
    RegistrationCell w;
    Type(w, Qt::Key_Return);
    ASSERT_NE(w.combo(), nullptr);
    EXPECT_TRUE(w.combo()->view()->isVisible());  // the list drops at once
    EXPECT_EQ(w.combo()->lineEdit()->selectedText(), "VH-ORA");
    EXPECT_EQ(w.marked(), 0);  // the cell's own item

    // Each typed character replaces the selection, then the list follows the prefix.
    const struct {
        // "VH-X" moves the mark to "VH-XYZ", item 2. After "Q" no item begins with the text, and
        // the mark stays where it was.
        char key;
        QString text;
        int marked;
    } steps[] = {{'V', "V", 0}, {'H', "VH", 0}, {'-', "VH-", 0}, {'X', "VH-X", 2}, {'Q', "VH-XQ", 2}};
    for (const auto& step : steps) {
        QTest::keyClick(w.focus(), step.key);
        EXPECT_EQ(w.combo()->currentText(), step.text);
        EXPECT_EQ(w.marked(), step.marked) << step.text.toStdString();
    }
    // No item holds "VH-XQ": the list has nothing to offer and closes.
    EXPECT_FALSE(w.combo()->view()->isVisible());
    // "VH-XYZ" is still the marked item, yet Enter stores the typed "VH-XQ".
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.combo(), nullptr);
    EXPECT_EQ(w.cell(1, 1).Text(), "VH-XQ");
    EXPECT_EQ(w.events.events.filter("AfterEdit"), QStringList{"AfterEdit 1,1 VH-XQ"});
}

TEST(ComboEditor, ALetterOnTheCellStartsTheTextAfreshAndArrowsInTheListTakeTheirItem) {
    RegistrationCell w;
    QTest::keyClick(w.focus(), 'Z');
    ASSERT_NE(w.combo(), nullptr);
    EXPECT_EQ(w.combo()->currentText(), "Z");  // not "VH-ORAZ"
    // Backspace empties the text, and "v" is kept in lower case while it marks "VH-ORA", the first
    // item with that beginning.
    QTest::keyClick(w.focus(), Qt::Key_Backspace);
    QTest::keyClick(w.focus(), 'v');
    EXPECT_EQ(w.combo()->currentText(), "v");
    EXPECT_EQ(w.marked(), 0);

    // Down steps from the marked item 0 to item 1, and the text follows the mark; typed text is
    // replaced by the item's.
    Type(w, Qt::Key_Down);
    EXPECT_EQ(w.combo()->currentText(), "VH-ORB");
    Type(w, Qt::Key_Down);
    Type(w, Qt::Key_Down);  // stays on the last item
    EXPECT_EQ(w.combo()->currentText(), "VH-XYZ");
    Type(w, Qt::Key_Up);
    EXPECT_EQ(w.combo()->currentText(), "VH-ORB");
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 1).Text(), "VH-ORB");
}

// A suggestion list (details of a flight) shows only the items holding what was typed,
// case ignored; the arrows step through those alone.
TEST(ComboEditor, TheDroppedListShowsOnlyTheItemsHoldingTheTypedText) {
    GridWindow w(3, 3);
    Cell details = w.cell(1, 1);
    details.setEditType(lxComboBox);
    details.setMaxLength(30);
    // The byte 0xfc is a Latin-1 "ü", so the items have to be decoded with fromLatin1, both here
    // and in the expected texts.
    for (const char* item : {"Z\xfcrichBern", "YBBN-YSSY", "Bern-Basel", "Local"})
        details.List().Add(QString::fromLatin1(item));
    w.select(1, 1);
    // Lists the items a user would see. Items that do not match stay in the combo and are merely
    // hidden in its view; a closed list counts as showing nothing.
    auto shown = [&w] {
        QComboBox* combo = w.window->editors().ComboEditor();
        auto* list = qobject_cast<QListView*>(combo->view());
        QStringList items;
        if (!combo->view()->isVisible()) return items;
        for (int i = 0; i < combo->count(); ++i)
            if (!list->isRowHidden(i)) items << combo->itemText(i);
        return items;
    };
    // The first key opens the combo and the others go into it. No item holds "XYZ", so nothing is
    // shown.
    for (char key : {'X', 'Y', 'Z'}) QTest::keyClick(w.focus(), key);
    ASSERT_NE(w.window->editors().ComboEditor(), nullptr);
    EXPECT_EQ(shown(), QStringList());
    // Three Backspaces empty the text, and an empty text brings back all four items.
    for (int i = 0; i < 3; ++i) QTest::keyClick(w.focus(), Qt::Key_Backspace);
    EXPECT_EQ(shown().size(), 4);
    for (char key : {'b', 'e', 'r'}) QTest::keyClick(w.focus(), key);
    // "ber" may stand anywhere in the item: at the end of one and, ignoring case, at the start of
    // the other.
    EXPECT_EQ(shown(), (QStringList{QString::fromLatin1("Z\xfcrichBern"), "Bern-Basel"}));
    EXPECT_EQ(w.window->editors().ComboEditor()->currentText(), "ber");
    // Up reaches the first item and Down the third, passing over the hidden "YBBN-YSSY" between
    // them.
    Type(w, Qt::Key_Up);
    EXPECT_EQ(w.window->editors().ComboEditor()->currentText(), QString::fromLatin1("Z\xfcrichBern"));
    Type(w, Qt::Key_Down);
    Type(w, Qt::Key_Down);  // past the last shown item: it stays
    EXPECT_EQ(w.window->editors().ComboEditor()->currentText(), "Bern-Basel");
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 1).Text(), "Bern-Basel");
}

TEST(ComboEditor, TheDroppedListIsWideEnoughForItsLongestItemInANarrowColumn) {
    GridWindow w(3, 2);
    // Halves the usual column width, so that a list as wide as its cell could not show the longest
    // item.
    w.grid->Headers().Item(VariantValue(int16_t(1))).setWidth(50);
    Cell cell = w.cell(1, 1);
    cell.setEditType(lxListBox);
    const QString longest = QStringLiteral("Turbine Engine, Multi Engine");
    for (const QString& item : {QStringLiteral("Piston"), longest}) cell.List().Add(item);
    w.select(1, 1);
    Type(w, Qt::Key_Return);
    QComboBox* combo = w.window->editors().ComboEditor();
    ASSERT_NE(combo, nullptr);
    // The box itself still keeps to the column; it is the dropped list, a window of its own, that
    // may be wider.
    EXPECT_LE(combo->width(), 50);
    const QWidget* list = combo->view()->window();
    ASSERT_TRUE(list->isVisible());
    // Compares the viewport, which leaves out frame and scroll bar, with the text measured in the
    // list's own font.
    EXPECT_GT(combo->view()->viewport()->width(), QFontMetrics(combo->view()->font()).horizontalAdvance(longest));
    Type(w, Qt::Key_Escape);
}

TEST(Editors, LettersOutsideAsciiStartTheEditAndCharactersTheFilesCannotHoldAreRefused) {
    struct Case {
        const char* name;
        int32_t editType;
    };
    // Both kinds of editor have to keep the same rule, so the same keys are sent to each.
    for (const Case& c : {Case{"text", lxEdit}, Case{"combo", lxComboBox}}) {
        SCOPED_TRACE(c.name);
        GridWindow w(3, 2);
        w.cell(1, 1).setEditType(c.editType);
        w.select(1, 1);
        // The first letter opens the editor and is kept as its text, although it is not an ASCII
        // character.
        TypeCharacter(w, Qt::Key_Odiaeresis, QStringLiteral("ö"));
        QWidget* box = c.editType == lxEdit ? w.window->editors().TextEditor()
                                            : static_cast<QWidget*>(w.window->editors().ComboEditor());
        ASSERT_NE(box, nullptr);
        TypeCharacter(w, Qt::Key_Eacute, QStringLiteral("é"));
        // "ł" and "Ж" are not in Windows-1252: nothing changes, nothing becomes "?".
        TypeCharacter(w, 0x142, QStringLiteral("ł"));
        TypeCharacter(w, 0x416, QStringLiteral("Ж"));
        Type(w, Qt::Key_Return);
        EXPECT_EQ(w.cell(1, 1).Text(), "öé");
        EXPECT_TRUE(w.events.events.filter("Key").isEmpty()) << w.events.events.join(", ").toStdString();

        // Such a character on the cell opens the editor, but takes nothing from the text.
        TypeCharacter(w, 0x142, QStringLiteral("ł"));
        Type(w, Qt::Key_Return);
        EXPECT_EQ(w.cell(1, 1).Text(), "öé");
    }
}

TEST(TextEditor, APasteTheFilesCannotHoldIsRefusedInEitherTextBox) {
    TextCell w;
    w.cell(1, 2).setEditType(lxEditMultiLine);
    Type(w, Qt::Key_Return);
    ASSERT_NE(TextBox(w), nullptr);
    // The insertion is refused as a whole: the "x" in front would have been allowed, but it does
    // not appear either. The cell ends up with just the "é" inserted next.
    TextBox(w)->insert(QStringLiteral("x\u0142"));
    TextBox(w)->insert(QStringLiteral("\u00e9"));
    Type(w, Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 1).Text(), "\u00e9");

    w.select(1, 2);
    Type(w, Qt::Key_Return);
    QPlainTextEdit* multi = w.window->editors().MultiLineTextBox();
    ASSERT_TRUE(multi->isVisible());
    multi->insertPlainText(QStringLiteral("ab"));
    // The refused letter leaves "ab" in the box, the text that had replaced the cell's own.
    multi->insertPlainText(QStringLiteral("\u0416"));
    EXPECT_EQ(multi->toPlainText(), "ab");
}

TEST(Editors, WhatEndsAnOpenEditKeepsOrDropsItsText) {
    struct Case {
        const char* name;
        std::function<void(GridWindow& w)> act;
        bool keeps;
    };
    // Scrolling or resizing the grid alone commits the text. Adding a row, or moving or resizing
    // the form, drops it.
    const Case cases[] = {
        {"scrolling", [](GridWindow& w) { w.window->verticalScrollBar().setValue(60); }, true},
        {"the grid alone resized", [](GridWindow& w) { w.window->resize(w.window->width() - 30, 200); }, true},
        {"a row added", [](GridWindow& w) { w.grid->Rows().Add(); }, false},
        {"the form resized, its layout resizing the grid",
         [](GridWindow& w) { w.form.resize(w.form.width() + 60, w.form.height() + 40); }, false},
        {"the form moved", [](GridWindow& w) { w.form.move(w.form.pos() + QPoint(25, 15)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Thirty rows of 20 pixels are taller than the window, which gives the scrolling case
        // something to scroll.
        GridWindow w(3, 30);
        // The grid fills its form through a layout, as the logbook fills the main window.
        auto* layout = new QVBoxLayout(&w.form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(w.window);
        // Lets the layout finish sizing the grid first; a resize arriving later would end the edit
        // before the case acts.
        QTest::qWait(20);
        w.cell(1, 1).setEditType(lxEdit);
        w.select(1, 1);
        Type(w, Qt::Key_Return);
        ASSERT_NE(TextBox(w), nullptr);
        TypeText(w, "typed");
        c.act(w);
        // Gives events that arrive after the action, such as those of the window system, time to
        // close the editor.
        QTest::qWait(50);
        EXPECT_EQ(TextBox(w), nullptr);
        EXPECT_EQ(w.cell(1, 1).Text(), c.keeps ? "typed" : "r1c1");
        // A kept edit raises AfterEdit exactly once, even if several events follow the action, and
        // a dropped one raises none.
        EXPECT_EQ(w.events.events.filter("AfterEdit").size(), c.keeps ? 1 : 0);
    }
}
