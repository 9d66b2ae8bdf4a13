#pragma once
// Asks for a range of whole months: a start month and year, an end month whose
// year follows (the next year when its month comes before the start's), so a
// range spans one to twelve months. It never closes itself.
#include "Month.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class YearBox;

class frmMonthRange : public QDialog {
    Q_OBJECT
public:
    explicit frmMonthRange(QWidget* parent = nullptr);
    // Offers the twelve months that end with the current month of the clock.
    void Initialize(const QString& strReportTitle, double dtWorkDate);

    std::function<void(const Month& objStartMonth, const Month& objEndMonth)> OK;
    std::function<void()> Cancel;

    // The OK and Cancel buttons.
    void ClickOK();
    void ClickCancel();

private:
    void Recalculate();
    QComboBox* cmbStartMonth_;
    YearBox* txtStartYear_;
    QComboBox* cmbEndMonth_;
    QLineEdit* txtEndYear_;
    Month start_;
    Month end_;
    bool filling_ = false;
};
