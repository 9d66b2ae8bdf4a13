#pragma once
// The program's date picker. A click or the focus selects the whole date, and a date
// typed over it is taken whole when it is confirmed (Enter, Tab, or the focus
// leaving): in the locale's day and month order ("25/12/2024", "25.12.2024",
// "25/12/24"), with a month name ("25 Dec 2024"), as "2024-12-25", or a day alone
// ("25", "25/12") in the shown month and year. Qt's own date edit takes typing one
// section at a time only: a digit typed over a selection that spans sections is
// refused, so the day was lost. Text that is no date gives the shown date back;
// Escape gives it back too. The arrow keys still step the sections as in Qt's.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool wholeTextSelected() const;
    void selectWholeDateSoon();
    void startTyping();
    // Ends the typing and shows the date taken (or the shown one, when the text is none).
    void confirmTyping();
    void cancelTyping();
    void endTyping();

    bool typing_ = false;
    QPointer<const QValidator> validator_;
};
