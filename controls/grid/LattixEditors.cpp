#include "LattixEditors.h"
#include "internal/LattixRowTable.h"

#include "AnsiText.h"
#include "AnsiTextValidator.h"
#include "DateSerial.h"
#include "KeyCodes.h"
#include "VbFormat.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QStyle>
#include <QTextBlock>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const QString kTextEditorName = QStringLiteral("txtEdit");
const QString kMultiLineName = QStringLiteral("txtMultiLine");
const QString kComboEditorName = QStringLiteral("cmbEdit");
const QString kDateEditorName = QStringLiteral("mvDate");

// Focus that moves to another application, or within the editor (into a combo
// box's dropped list), stays with the editor.
bool FocusStaysWith(const QWidget* editor, Qt::FocusReason reason) {
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return true;
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == editor) return true;
    return false;
}

QColor EditorColor(int32_t cellColor, uint32_t fallback) {
    return OleColorToQColor(cellColor == -1 ? fallback : static_cast<uint32_t>(cellColor));
}

void ApplyCellLook(QWidget* editor, const GridCell& cell, const QFont& font) {
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, EditorColor(cell.BackColor, OleSystemColor(SystemColor::Window)));
    palette.setColor(QPalette::Text, EditorColor(cell.ForeColor, OleSystemColor(SystemColor::WindowText)));
    editor->setPalette(palette);
    QFont editorFont = font;
    if (cell.Bold) editorFont.setWeight(QFont::Bold);
    editor->setFont(editorFont);
}

Qt::Alignment EditorAlignment(int32_t alignment) {
    switch (alignment) {
    case lxAlignCenter: return Qt::AlignHCenter;
    case lxAlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

struct Caret {
    int position = 0;
    int length = 0;
    bool selection = false;
};

Caret CaretOf(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return Caret{line->cursorPosition(), static_cast<int>(line->text().size()), line->hasSelectedText()};
    auto* box = qobject_cast<QPlainTextEdit*>(editor);
    if (!box) return {};
    const QTextCursor cursor = box->textCursor();
    return Caret{cursor.position(), box->document()->characterCount() - 1, cursor.hasSelection()};
}

QString TextOf(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(editor)) return box->toPlainText();
    return {};
}

// Keys of the calendar: Enter takes the date, Esc drops it.
class CalendarKeys : public QObject {
public:
    CalendarKeys(QObject* parent, std::function<void(bool)> end) : QObject(parent), end_(std::move(end)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
        const bool cancel = key == Qt::Key_Escape;
        RunGuarded([&] { end_(cancel); });
        return true;
    }

private:
    std::function<void(bool)> end_;
};
}  // namespace

// The keys of the combo's dropped list go to LattixEditors::PopupKey, so they work
// as they do while the list is closed.
class LattixEditors::PopupKeys : public QObject {
public:
    PopupKeys(LattixEditors& editors, QObject* parent) : QObject(parent), editors_(editors) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The list would take Enter as the choice of its marked item before the key
        // arrives: Enter is claimed as a key of the editor instead.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        bool used = false;
        RunGuarded([&] { used = editors_.PopupKey(static_cast<QKeyEvent*>(event)); });
        return used;
    }

private:
    LattixEditors& editors_;
};

LattixEditors::LattixEditors(QWidget& window, Lattix& grid) : window_(window), grid_(grid) {
    // Part of the window's design: shown for multi-line cells, hidden otherwise.
    multiLine_ = new MultiLineBox(&window_);
    multiLine_->setObjectName(kMultiLineName);
    multiLine_->setTabChangesFocus(true);
    multiLine_->setFrameShape(QFrame::NoFrame);
    multiLine_->hide();
    multiLine_->keyDown = [this](QKeyEvent* e) { return TextKeyDown(e); };
    multiLine_->lostFocus = [this](Qt::FocusReason reason) {
        if (!FocusStaysWith(multiLine_, reason)) EndTextEdit(false, true);
    };
    QObject::connect(multiLine_, &QPlainTextEdit::textChanged, multiLine_, [this] { TextChanged(); });
}

LattixEditors::~LattixEditors() {
    // The editors go first, each forgotten before it goes, so none reports to an
    // object that is gone or finds itself half destroyed.
    multiLine_->keyDown = nullptr;
    multiLine_->lostFocus = nullptr;
    QWidget* text = text_;
    text_ = nullptr;
    if (text != multiLine_) delete text;
    if (combo_) DetachCombo(*combo_);
    QWidget* combo = combo_;
    combo_ = nullptr;
    delete combo;
    QWidget* date = date_;
    date_ = nullptr;
    delete date;
    delete multiLine_;
}

void LattixEditors::OpenEditor(const CellPos& pos) {
    const GridCell& cell = grid_.RowTable().CellAt(pos.RowId, pos.Column);
    switch (cell.EditType) {
    case lxEdit: OpenTextEditor(pos.RowIndex, pos.Column, false); break;
    case lxEditMultiLine: OpenTextEditor(pos.RowIndex, pos.Column, true); break;
    case lxComboBox:
    case lxListBox: OpenComboEditor(pos.RowIndex, pos.Column); break;
    case lxDate: OpenDateEditor(pos.RowIndex, pos.Column); break;
    default: break;
    }
}

void LattixEditors::EndAllEdits(bool cancel, bool repaint) {
    EndTextEdit(cancel, repaint);
    EndComboEdit(cancel, repaint);
    EndDateEdit(cancel);
}

IntRect LattixEditors::PlaceEditor(int16_t row, int16_t column, bool shiftForIcon) {
    IntRect rect = grid_.CellRect(row, column, grid_.GetColumnWidths());
    if (shiftForIcon) {
        const GridCell& cell = grid_.RowTable().CellAt(grid_.RowTable().RowIdAt(row), column);
        if (grid_.Icons() && cell.Icon != 0) rect.left += grid_.Icons()->IconSize().width() + 2;
        grid_.UnhighlightForEditor(row, column);
    }
    return MoveRect(rect, -grid_.HorizontalOffset(), grid_.HeaderControl().Height() - grid_.VerticalOffset());
}

void LattixEditors::RemoveEditorControl(QWidget* editor) {
    if (!editor) return;
    // The grid keeps the focus the editor had, so the keys go on to it.
    const QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == editor || editor->isAncestorOf(focus));
    if (hadFocus) window_.setFocus(Qt::OtherFocusReason);
    editor->hide();
    if (editor == multiLine_) return;
    // Named no more, so a new edit makes a new control rather than finding this one.
    editor->setObjectName(QString());
    editor->deleteLater();
}

// ---- Text editor -----------------------------------------------------------------

std::optional<LattixEditors::EditStart> LattixEditors::BeginEdit(int16_t row, int16_t column) {
    const int32_t rowId = grid_.RowTable().RowIdAt(row);
    if (!grid_.RaiseBeforeEdit(rowId, column)) return std::nullopt;
    // BeforeEdit may have moved or removed the row.
    row = grid_.RowTable().RowIndexOfId(rowId);
    if (row == 0) return std::nullopt;
    const IntRect rect = PlaceEditor(row, column, true);
    return EditStart{rect, grid_.RowTable().CellAt(rowId, column)};
}

void LattixEditors::OpenTextEditor(int16_t row, int16_t column, bool multiLine) {
    if (text_) return;
    const std::optional<EditStart> start = BeginEdit(row, column);
    if (!start) return;
    const IntRect& rect = start->rect;
    const GridCell& cell = start->cell;

    QWidget* editor = nullptr;
    if (multiLine) {
        multiLine_->setPlainText(cell.Text);
        multiLineText_ = cell.Text;
        multiLine_->selectAll();
        QTextOption option = multiLine_->document()->defaultTextOption();
        option.setAlignment(EditorAlignment(cell.Alignment));
        multiLine_->document()->setDefaultTextOption(option);
        editor = multiLine_;
    } else {
        auto* box = new TextBox(&window_);
        box->setObjectName(kTextEditorName);
        box->setFrame(false);
        box->setAlignment(EditorAlignment(cell.Alignment) | Qt::AlignVCenter);
        // A longer text a handler stored earlier is shown whole, as the cell holds it.
        box->setMaxLength(cell.MaxLength > 0 ? std::max<int>(cell.MaxLength, static_cast<int>(cell.Text.size()))
                                             : 32767);
        box->setValidator(new AnsiTextValidator(box));
        box->setText(cell.Text);
        box->selectAll();
        box->keyDown = [this](QKeyEvent* e) { return TextKeyDown(e); };
        box->lostFocus = [this, box](Qt::FocusReason reason) {
            if (!FocusStaysWith(box, reason)) EndTextEdit(false, true);
        };
        editor = box;
    }
    textEditType_ = cell.EditType;
    maxLength_ = cell.MaxLength;
    ApplyCellLook(editor, cell, grid_.Font());
    // One pixel less than the cell each way, so its grid lines stay in sight.
    editor->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    text_ = editor;
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

bool LattixEditors::TextKeyDown(QKeyEvent* event) {
    if (!text_) return false;
    // A character the stored text cannot hold is refused.
    if (!IsAnsiText(event->text())) return true;
    const int16_t key = VirtualKeyOf(*event);
    const int16_t shift = ShiftMaskOf(event->modifiers());
    const Caret caret = CaretOf(text_);
    const bool leaves = (key == VirtualKey::Right && caret.position >= caret.length && !caret.selection) ||
                        (key == VirtualKey::Left && caret.position == 0 && !caret.selection) ||
                        ((key == VirtualKey::Up || key == VirtualKey::Down) && textEditType_ == lxEdit);
    if (leaves) {
        EndTextEdit(false, false);
        LeaveEditor(key, shift);
        return true;
    }
    const int16_t ascii = KeyAsciiOf(*event);
    if (ascii == VirtualKey::Enter && textEditType_ == lxEdit) {
        EndTextEdit(false, true);
        return true;
    }
    if (ascii == VirtualKey::Escape) {
        EndTextEdit(true, true);
        return true;
    }
    return false;
}

void LattixEditors::TextChanged() {
    if (text_ != multiLine_) return;
    const QString text = multiLine_->toPlainText();
    // The multi-line box has no validator: a paste the stored text cannot hold is taken back.
    if (!IsAnsiText(text)) {
        const int position =
            multiLine_->textCursor().position() - static_cast<int>(text.size() - multiLineText_.size());
        multiLine_->setPlainText(multiLineText_);
        QTextCursor cursor = multiLine_->textCursor();
        cursor.setPosition(std::clamp<int>(position, 0, static_cast<int>(multiLineText_.size())));
        multiLine_->setTextCursor(cursor);
        return;
    }
    multiLineText_ = text;
    // Nor a length limit of its own.
    if (maxLength_ <= 0) return;
    if (text.size() <= maxLength_) return;
    QTextCursor cursor = multiLine_->textCursor();
    const int position = std::min<int>(cursor.position(), maxLength_);
    multiLine_->setPlainText(text.left(maxLength_));
    cursor = multiLine_->textCursor();
    cursor.setPosition(position);
    multiLine_->setTextCursor(cursor);
}

void LattixEditors::LeaveEditor(int16_t keyCode, int16_t shift) {
    grid_.MoveSelection(grid_.NextCell(keyCode, shift, grid_.EditCellPos()), 0);
    grid_.RepaintCells(false);
}

void LattixEditors::EndTextEdit(bool cancel, bool repaint) {
    if (!text_) return;
    QWidget* editor = text_;
    const QString text = TextOf(editor);
    text_ = nullptr;
    RemoveEditorControl(editor);
    FinishTextEdit(text, cancel);
    if (repaint) grid_.RepaintCells(false);
}

void LattixEditors::FinishTextEdit(QString text, bool cancel) {
    const CellPos pos = grid_.EditCellPos();
    if (!cancel) {
        grid_.RaiseAfterEdit(pos.RowId, pos.Column, text, cancel);
        if (!cancel) grid_.StoreEditedText(pos.RowId, pos.Column, text);
    }
    grid_.RowTable().SetCellDirty(pos.RowId, pos.Column);
}

// ---- Combo editor ----------------------------------------------------------------

int LattixEditors::FindListPrefix(const QComboBox& combo, const QString& text) {
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).left(text.size()).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void LattixEditors::OpenComboEditor(int16_t row, int16_t column) {
    if (combo_) return;
    const std::optional<EditStart> start = BeginEdit(row, column);
    if (!start) return;
    const IntRect& rect = start->rect;
    const GridCell& cell = start->cell;

    auto* combo = new ComboBox(&window_);
    combo->setObjectName(kComboEditorName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* edit = new TextBox;
    edit->keepsKeys = false;
    combo->setLineEdit(edit);
    // The grid's own prefix search is the only one: no completer, no list search.
    combo->setCompleter(nullptr);
    combo->setValidator(new AnsiTextValidator(combo));
    if (cell.List)
        for (int16_t i = 1; i <= cell.List->Count(); ++i) combo->addItem(cell.List->valueAt(i).toText());
    // No item is marked unless the cell's text is one.
    combo->setCurrentIndex(-1);
    // A list cell offers only its items.
    edit->setReadOnly(cell.EditType == lxListBox);
    ApplyCellLook(combo, cell, grid_.Font());
    combo->move(rect.left, rect.top);
    combo->resize(rect.right - rect.left, combo->sizeHint().height());
    // The dropped list is as wide as its longest item, however narrow the column.
    combo->view()->setMinimumWidth(std::max(combo->width(), ListWidth(*combo)));
    const int exact = combo->findText(cell.Text, Qt::MatchFixedString);

    maxLength_ = cell.MaxLength;
    edit->keyDown = [this](QKeyEvent* e) { return ComboKeyDown(e); };
    edit->keyUp = [this](QKeyEvent* e) { ComboKeyUp(e); };
    edit->lostFocus = [this, combo](Qt::FocusReason reason) {
        if (!FocusStaysWith(combo, reason)) EndComboEdit(false, true);
    };
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [this](const QString& text) { ComboChanged(text); });
    popupKeys_ = new PopupKeys(*this, combo);
    combo->view()->installEventFilter(popupKeys_);

    combo_ = combo;
    combo->show();
    combo->raise();
    combo->setFocus(Qt::OtherFocusReason);
    // The list drops down at once.
    if (combo->count() > 0) combo->showPopup();
    if (exact >= 0) MarkListItem(exact);
    combo->setEditText(cell.Text);
    // A typed character replaces the whole text.
    edit->selectAll();
}

int LattixEditors::ListWidth(const QComboBox& combo) {
    const QFontMetrics metrics(combo.view()->font());
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
    const int scrollBar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    // The item's own margins and the list's frame.
    return widest + scrollBar + 4 * combo.view()->frameWidth() + 16;
}

void LattixEditors::MarkListItem(int index) {
    // Only the list is marked: the combo's own choice stays unset, so nothing of the
    // combo puts an item's text in place of what the user typed.
    combo_->setEditText(combo_->itemText(index));
    QAbstractItemView* view = combo_->view();
    const QModelIndex item = combo_->model()->index(index, combo_->modelColumn());
    view->setCurrentIndex(item);
    view->scrollTo(item);
}

void LattixEditors::ShowMatchingItems(const QString& typed) {
    auto* list = qobject_cast<QListView*>(combo_->view());
    if (!list) return;
    int shown = 0;
    for (int i = 0; i < combo_->count(); ++i) {
        const bool match = typed.isEmpty() || combo_->itemText(i).contains(typed, Qt::CaseInsensitive);
        list->setRowHidden(i, !match);
        shown += match ? 1 : 0;
    }
    if (shown == 0) {
        combo_->hidePopup();
        return;
    }
    // Shown again, the list takes the height of the items left.
    combo_->showPopup();
}

int LattixEditors::ShownItemAfter(int index, int steps) const {
    const auto* list = qobject_cast<const QListView*>(combo_->view());
    std::vector<int> shown;
    for (int i = 0; i < combo_->count(); ++i)
        if (!list || !list->isRowHidden(i)) shown.push_back(i);
    if (shown.empty()) return -1;
    // The place of `index` among the shown items (the one before it when it is hidden).
    const auto at = std::upper_bound(shown.begin(), shown.end(), index) - shown.begin() - 1;
    const auto target = std::clamp<qsizetype>(at + steps, 0, static_cast<qsizetype>(shown.size()) - 1);
    return shown[static_cast<size_t>(target)];
}

bool LattixEditors::PopupKey(QKeyEvent* key) {
    if (!combo_) return false;
    // Up, Down and the page keys move the list's mark, and the marked item becomes the text.
    const int16_t code = VirtualKeyOf(*key);
    if (code == VirtualKey::Up || code == VirtualKey::Down || code == VirtualKey::PageUp ||
        code == VirtualKey::PageDown) {
        if (key->type() == QEvent::KeyPress && combo_->count() > 0) {
            const QModelIndex current = combo_->view()->currentIndex();
            const int page = std::max(1, combo_->maxVisibleItems() - 1);
            const int index = current.isValid() ? current.row() : -1;
            int steps = 0;
            if (code == VirtualKey::Up)
                steps = current.isValid() ? -1 : 1;
            else if (code == VirtualKey::Down)
                steps = 1;
            else if (code == VirtualKey::PageUp)
                steps = -page;
            else
                steps = page;
            const int next = ShownItemAfter(index, steps);
            if (next >= 0) MarkListItem(next);
            combo_->lineEdit()->selectAll();
        }
        return true;
    }
    // Every other key, Enter too, goes to the edit part: Enter takes what it shows.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
    QCoreApplication::sendEvent(combo_->lineEdit(), &copy);
    return true;
}

void LattixEditors::DetachCombo(QComboBox& combo) {
    if (popupKeys_) {
        combo.view()->removeEventFilter(popupKeys_);
        // It may be the caller: it goes once its call has returned.
        popupKeys_->deleteLater();
    }
    popupKeys_ = nullptr;
    QObject::disconnect(&combo, &QComboBox::editTextChanged, &combo, nullptr);
    if (auto* edit = dynamic_cast<TextBox*>(combo.lineEdit())) {
        edit->keyDown = nullptr;
        edit->keyUp = nullptr;
        edit->lostFocus = nullptr;
    }
}

bool LattixEditors::ComboKeyDown(QKeyEvent* event) {
    if (!combo_) return false;
    if (!IsAnsiText(event->text())) return true;
    QLineEdit* edit = combo_->lineEdit();
    const int16_t key = VirtualKeyOf(*event);
    const int caret = edit->cursorPosition();
    if ((key == VirtualKey::Right && caret >= edit->text().size()) || (key == VirtualKey::Left && caret == 0)) {
        EndComboEdit(false, false);
        LeaveEditor(key, ShiftMaskOf(event->modifiers()));
        return true;
    }
    if (key == VirtualKey::Home || key == VirtualKey::End) combo_->hidePopup();

    const int16_t ascii = KeyAsciiOf(*event);
    if (ascii == 0) return false;
    if (ascii == VirtualKey::Enter) {
        EndComboEdit(false, true);
        return true;
    }
    if (ascii == VirtualKey::Escape) {
        EndComboEdit(true, true);
        return true;
    }
    bool dropped = false;
    // At the limit only Backspace and "." get through; the change then cuts the text.
    if (maxLength_ > 0 && edit->text().size() >= maxLength_ && !edit->hasSelectedText() &&
        ascii != VirtualKey::Backspace && ascii != '.')
        dropped = true;
    if (edit->isReadOnly()) {
        const int found = FindListPrefix(*combo_, dropped ? QString(QChar(0)) : QString(AnsiChar(ascii)));
        if (found != -1) {
            dropped = true;
            MarkListItem(found);
        }
    }
    return dropped;
}

void LattixEditors::ComboKeyUp(QKeyEvent* event) {
    if (!combo_) return;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return;
    switch (VirtualKeyOf(*event)) {
    case VirtualKey::Enter:
    case VirtualKey::Escape:
    case VirtualKey::Up:
    case VirtualKey::Down:
    case VirtualKey::Right:
    case VirtualKey::Left:
    case VirtualKey::Home:
    case VirtualKey::End:
    case VirtualKey::PageUp:
    case VirtualKey::PageDown:
    case VirtualKey::Shift:
    case VirtualKey::Alt: return;
    default: break;
    }
    // The list marks the first item that begins with what was typed; the edit keeps
    // the typed text with the caret after it.
    const QString typed = combo_->currentText();
    if (!combo_->lineEdit()->isReadOnly()) ShowMatchingItems(typed);
    const int found = FindListPrefix(*combo_, typed);
    if (found < 0) return;
    MarkListItem(found);
    combo_->setEditText(typed);
    combo_->lineEdit()->setCursorPosition(static_cast<int>(typed.size()));
}

void LattixEditors::ComboChanged(const QString& text) {
    if (combo_ && maxLength_ > 0 && text.size() > maxLength_) combo_->setEditText(text.left(maxLength_));
}

int32_t LattixEditors::DroppedListHeight() const {
    const QWidget* list = combo_->view()->window();
    if (list && list != combo_->window() && list->height() > 0) return list->height();
    const int rows = std::min(combo_->count(), combo_->maxVisibleItems());
    return rows * std::max(1, combo_->view()->sizeHintForRow(0));
}

void LattixEditors::EndComboEdit(bool cancel, bool repaint) {
    const CellPos pos = grid_.EditCellPos();
    if (pos.RowIndex <= 0 || !combo_) return;
    QComboBox* combo = combo_;
    const QString text = combo->currentText();
    const int32_t listHeight = DroppedListHeight();
    // Nothing of the combo reports to the grid once its edit ends.
    DetachCombo(*combo);
    combo->hidePopup();
    combo_ = nullptr;
    RemoveEditorControl(combo);
    FinishTextEdit(text, cancel);
    // The cells the dropped list covered are drawn again.
    const int32_t lastRow =
        std::min<int32_t>(pos.RowIndex + 1 + listHeight / grid_.RowsHeight(), grid_.RowTable().RowCount());
    for (int32_t r = pos.RowIndex + 1; r <= lastRow; ++r)
        grid_.RowTable().SetCellDirty(grid_.RowTable().RowIdAt(static_cast<int16_t>(r)), pos.Column);
    if (repaint) grid_.RepaintCells(false);
}

// ---- Date editor -----------------------------------------------------------------

void LattixEditors::OpenDateEditor(int16_t row, int16_t column) {
    if (date_) return;
    const IntRect rect = PlaceEditor(row, column, false);
    const GridCell& cell = grid_.RowTable().CellAt(grid_.RowTable().RowIdAt(row), column);

    // A window of its own at the cell's left edge, one row below the cell's top; it
    // may reach beyond the grid.
    auto* calendar = new QCalendarWidget(&window_);
    calendar->setObjectName(kDateEditorName);
    calendar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    double serial = 0.0;
    calendar->setSelectedDate(ParseDateText(cell.Text, &serial) ? DateFromSerial(serial)
                                                                : DateFromSerial(Clock::todaySerial()));
    calendar->move(window_.mapToGlobal(QPoint(rect.left, rect.top + grid_.RowsHeight())));

    auto* keys = new CalendarKeys(calendar, [this](bool cancel) { EndDateEdit(cancel); });
    calendar->installEventFilter(keys);
    for (QWidget* child : calendar->findChildren<QWidget*>()) child->installEventFilter(keys);
    QObject::connect(calendar, &QCalendarWidget::clicked, calendar, [this] { RunGuarded([&] { DateClick(); }); });
    // Clicking anywhere else in the program discards the choice.
    QObject::connect(qApp, &QApplication::focusChanged, calendar, [this](QWidget*, QWidget* now) {
        if (date_ && now && !FocusStaysWith(date_, Qt::OtherFocusReason)) RunGuarded([&] { EndDateEdit(true); });
    });

    date_ = calendar;
    calendar->show();
    calendar->raise();
    calendar->activateWindow();
    calendar->setFocus(Qt::OtherFocusReason);
}

void LattixEditors::DateClick() { EndDateEdit(false); }

void LattixEditors::EndDateEdit(bool cancel) {
    if (!date_) return;
    QCalendarWidget* calendar = date_;
    date_ = nullptr;
    const CellPos pos = grid_.EditCellPos();
    // The date goes back to its row wherever that row is now; a row that is gone takes nothing.
    if (!cancel && grid_.RowTable().RowIndexOfId(pos.RowId) > 0) {
        double theDate = SerialFromDate(calendar->selectedDate());
        if (grid_.RaiseAfterDateEdit(pos.RowId, pos.Column, theDate))
            grid_.StoreEditedText(pos.RowId, pos.Column, FormatDate(theDate, grid_.DateFormat()));
    }
    RemoveEditorControl(calendar);
}

void LattixEditors::TypeIntoEditor(int16_t keyAscii) {
    QWidget* target = nullptr;
    if (text_)
        target = text_;
    else if (combo_)
        target = combo_->lineEdit();
    // The calendar takes no typed characters.
    if (!target) return;
    const std::unique_ptr<QKeyEvent> event = KeyEventForCharacter(keyAscii);
    QCoreApplication::sendEvent(target, event.get());
}
