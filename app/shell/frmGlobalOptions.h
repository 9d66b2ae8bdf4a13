#pragma once
// The program-wide options window: whether crew members may change their own setup.
#include <QDialog>

class QCheckBox;
class QPushButton;

class frmGlobalOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmGlobalOptions(QWidget* owner = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QCheckBox* chkAllowCrewToModifySetup = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// Shows the window modally over its owner.
void ShowGlobalOptions(QWidget* owner);
