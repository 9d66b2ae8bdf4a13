#pragma once
// Asks for one month of a year ("Select Month & Year"). It never closes itself.
#include <QDialog>
#include <functional>

class QComboBox;
class YearBox;

class frmMonthYear : public QDialog {
    Q_OBJECT
public:
    // Fills itself with the current month and year of the clock.
    explicit frmMonthYear(QWidget* parent = nullptr);

    std::function<void(int16_t intMonth, int16_t intYear)> OK;
    std::function<void()> Cancel;

    // The OK and Cancel buttons.
    void ClickOK();
    void ClickCancel();

private:
    QComboBox* cmbMonth_;
    YearBox* txtYear_;
};
