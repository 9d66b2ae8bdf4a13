#pragma once
// The grid's in-place editors: a text box over an lxEdit cell, the window's own
// hidden multi-line text box "txtMultiLine" over an lxEditMultiLine cell, a combo
// box over lxComboBox and lxListBox cells (a list cell offers only its items), and
// a month calendar that opens as a window of its own one row below an lxDate cell.
// Each is made when an edit starts and removed when it ends; the grid raises
// BeforeEdit, AfterEdit and AfterDateEdit around them. Editors never pass a key on
// to the grid window behind them.
#include "EventGuard.h"
#include "Lattix.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <optional>

// An editor control that reports its keys and its loss of focus to the grid.
template <class Base>
class NotifyingEditor : public Base {
public:
    template <class... Args>
    explicit NotifyingEditor(Args&&... args) : Base(std::forward<Args>(args)...) {}

    // KeyDown and then KeyPress of the key's character; True when the key is used up.
    std::function<bool(QKeyEvent*)> keyDown;
    std::function<void(QKeyEvent*)> keyUp;
    std::function<void(Qt::FocusReason)> lostFocus;
    // False for the edit part of a combo box, whose unused keys go on to the combo.
    bool keepsKeys = true;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        bool used = false;
        if (keyDown) RunGuarded([&] { used = keyDown(event); });
        if (!used) Base::keyPressEvent(event);
        if (used || keepsKeys) event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (keyUp && !event->isAutoRepeat()) RunGuarded([&] { keyUp(event); });
        Base::keyReleaseEvent(event);
        if (keepsKeys) event->accept();
    }
    void focusOutEvent(QFocusEvent* event) override {
        Base::focusOutEvent(event);
        if (lostFocus) RunGuarded([&] { lostFocus(event->reason()); });
    }
};

class LattixEditors {
public:
    // window: the grid's window, parent of the editors.
    LattixEditors(QWidget& window, Lattix& grid);
    ~LattixEditors();
    LattixEditors(const LattixEditors&) = delete;
    LattixEditors& operator=(const LattixEditors&) = delete;

    // Opens the editor of the cell's edit type; the grid has checked the cell.
    void OpenEditor(const CellPos& pos);
    // The text, the combo and then the date editor; cancel drops what was typed.
    void EndAllEdits(bool cancel, bool repaint);
    bool AnyOpen() const { return text_ || combo_ || date_; }
    // The character of the key that opened the editor, as typed input.
    void TypeIntoEditor(int16_t keyAscii);

    // The open editors; nothing while closed.
    QWidget* TextEditor() const { return text_; }
    QComboBox* ComboEditor() const { return combo_; }
    QCalendarWidget* DateEditor() const { return date_; }
    QPlainTextEdit* MultiLineTextBox() const { return multiLine_; }

    // A day of the calendar was clicked: the date is taken at once.
    void DateClick();
    void EndDateEdit(bool cancel);
    // The 0-based index of the first item beginning with text, case ignored; -1 when none.
    static int FindListPrefix(const QComboBox& combo, const QString& text);

private:
    using TextBox = NotifyingEditor<QLineEdit>;
    using MultiLineBox = NotifyingEditor<QPlainTextEdit>;
    using ComboBox = NotifyingEditor<QComboBox>;

    struct EditStart {
        IntRect rect;  // where the editor goes, in window pixels
        GridCell cell;
    };
    IntRect PlaceEditor(int16_t row, int16_t column, bool shiftForIcon);
    // BeforeEdit, then the editor's place; nothing when cancelled or the row went.
    std::optional<EditStart> BeginEdit(int16_t row, int16_t column);
    void OpenTextEditor(int16_t row, int16_t column, bool multiLine);
    void OpenComboEditor(int16_t row, int16_t column);
    void OpenDateEditor(int16_t row, int16_t column);
    void EndTextEdit(bool cancel, bool repaint);
    void EndComboEdit(bool cancel, bool repaint);
    // Marks the list's item, scrolled into view, and shows its text.
    void MarkListItem(int index);
    // The dropped list of an editable combo shows only the items holding the typed
    // text (case ignored), all of them for no text; it closes while none does.
    void ShowMatchingItems(const QString& typed);
    // The shown item `steps` shown items away from `index` (-1: before the first), kept in the list.
    int ShownItemAfter(int index, int steps) const;
    // A key of the dropped list; True when it is used up.
    bool PopupKey(QKeyEvent* key);
    // The combo's notifications stop before it goes.
    void DetachCombo(QComboBox& combo);
    static int ListWidth(const QComboBox& combo);
    // Commits or drops an editor's text, then marks the edited cell for repainting.
    void FinishTextEdit(QString text, bool cancel);
    void RemoveEditorControl(QWidget* editor);
    void LeaveEditor(int16_t keyCode, int16_t shift);

    bool TextKeyDown(QKeyEvent* event);
    void TextChanged();
    bool ComboKeyDown(QKeyEvent* event);
    void ComboKeyUp(QKeyEvent* event);
    void ComboChanged(const QString& text);
    int32_t DroppedListHeight() const;

    QWidget& window_;
    Lattix& grid_;
    MultiLineBox* multiLine_ = nullptr;
    QString multiLineText_;  // the box's last text the stored files can hold
    QPointer<QWidget> text_;
    int32_t textEditType_ = lxEdit;
    int16_t maxLength_ = 0;
    QPointer<ComboBox> combo_;
    QPointer<QCalendarWidget> date_;
    class PopupKeys;
    PopupKeys* popupKeys_ = nullptr;
};
