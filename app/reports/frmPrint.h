#pragma once
// "Print Dates": asks for one date (mode 0) or a date range (mode 1) and hands it
// back through its two events. The two dates drag each other, so a range never
// runs backwards. Cancel raises nothing and closes the window.
#include <QDate>
#include <QDialog>
#include <functional>

class QDateEdit;
class QGridLayout;
class QLabel;
class QPushButton;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(QWidget* parent = nullptr);
    void Initialize(const QString& strTitle, int16_t intMode, double dtDate);

    // The events; the receiver closes the window after handling one.
    std::function<void(double dtStartDate, double dtEndDate)> PrintReportWithDateRange;
    std::function<void(double dtDate)> PrintReportWithDate;

    // The dates chosen (the ending date only counts in mode 1).
    QDate BeginningDate() const;
    QDate EndingDate() const;
    // The OK and Cancel buttons.
    void ClickOK();
    void ClickCancel();

private:
    QLabel* lblBeginDate_;
    QDateEdit* dtpBeginningDate_;
    QLabel* lblEndDate_;
    QDateEdit* dtpEndingDate_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QGridLayout* grid_;
    int16_t mode_ = 0;
};

// Shows the prompt modally. OK runs the handler of its mode as a command (a
// failure is shown with its message), then closes the prompt; Cancel closes it.
void ShowDatePrompt(frmPrint& prompt, const std::function<void(double dtStartDate, double dtEndDate)>& onRange,
                    const std::function<void(double dtDate)>& onDate);
