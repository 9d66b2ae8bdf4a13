#pragma once
// The program's date picker. A click or the focus selects the whole date, and a date
// typed over it is taken whole when it is confirmed (Enter, Tab, or the focus
// leaving): in the locale's day and month order ("25/12/2024", "25.12.2024",
// "25/12/24"), with a month name ("25 Dec 2024"), as "2024-12-25", or a day alone
// ("25", "25/12") in the shown month and year. Qt's own date edit takes typing one
// section at a time only: a digit typed over a selection that spans sections is
// refused, so the day was lost. Text that is no date is told in a message and the
// shown date stays; Escape gives the shown date back without a word. The arrow keys
// step the part of the date the click landed on, as in Qt's (after the focus came
// without a click, the first part). A date being typed is taken before a click on
// another control of the window or a command key acts, so a command reads the typed date.
#include <QDateEdit>
#include <QPointer>
#include <optional>

class QLineEdit;
class QValidator;

// The date a whole typed text stands for, the shown date giving a missing month or year.
std::optional<QDate> TypedDate(const QString& typed, const QDate& shown);

class TypableDateEdit : public QDateEdit {
public:
    explicit TypableDateEdit(QWidget* parent = nullptr);
    ~TypableDateEdit() override;
    TypableDateEdit(const TypableDateEdit&) = delete;
    TypableDateEdit& operator=(const TypableDateEdit&) = delete;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool wholeTextSelected() const;
    void selectWholeDateSoon();
    void startTyping();
    // Ends the typing and shows the date taken; text that is no date keeps the shown
    // date and is told. False for such text.
    bool confirmTyping();
    void cancelTyping();
    void endTyping();
    void tellRefusedSoon(const QString& typed, bool aDate);
    // A press on another control of the window while a date is typed: the date is
    // taken first; false (the press dropped) when the text is no date.
    bool takeTypingBefore(QObject* target);

    bool typing_ = false;
    // Where the last click into the text put the caret since the focus came, -1 for none.
    int clickedCaret_ = -1;
    QPointer<const QValidator> validator_;
};
