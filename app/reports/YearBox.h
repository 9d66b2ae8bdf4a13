#pragma once
// The year box of the month prompts: a right-aligned text box with an up-down
// beside it that steps the year within 1980 to 2200. A typed year that is not a
// number, is negative or is above 32000 is refused with the window's message and
// the box shows the current year again.
#include <QString>
#include <QWidget>

class QLineEdit;
class QSpinBox;

// True for a year the box keeps: a whole number from 0 to 32000.
bool YearTextAcceptable(const QString& text);
// The year a Month value and a date can hold: 100 to 9999.
bool YearHoldsDates(int year);
// The box's year as an Integer (the text's number, rounded).
int YearOfText(const QString& text);

class YearBox : public QWidget {
    Q_OBJECT
public:
    YearBox(const QString& refusal, const QString& refusalTitle, QWidget* parent = nullptr);
    QString text() const;
    // Sets the text without checking it (as the window fills itself).
    void setText(const QString& text);
    // What a person typing does: the text is checked, then yearChanged follows.
    void type(const QString& text);
    void stepBy(int steps);
    QLineEdit* editor() const { return edit_; }

signals:
    void yearChanged();

private:
    void check();
    QLineEdit* edit_;
    QSpinBox* upDown_;
    QString refusal_;
    QString refusalTitle_;
    bool filling_ = false;
};
