#pragma once
// The new pilot window: the name, the beginning date and, when the store has several
// crew groups, the crew group of a new pilot. From the pilot list the pilot is added
// to the list; from the main window it is opened at once and its setup follows.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
struct ProgramState;

class frmNewPilot : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPilot(ProgramState& program, QWidget* owner = nullptr);

    // The Click of cmdOK.
    void CreateNewPilotFromWindow();
    // The Click of cmdCancel.
    void UnloadNewPilot();
    // As the window opens for an entry: today as the beginning date, and the longest name.
    void StartEntry();

private:
    QLabel* lblNewPilot = nullptr;
    QLineEdit* txtNewPilot = nullptr;
    QLabel* lblBeginDate = nullptr;
    QDateEdit* dtpBeginDate = nullptr;
    QLabel* lblCrewGroup = nullptr;
    QComboBox* cmbCrewGroup = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    ProgramState& program_;
};

// Opens the window modally; returns when it is closed.
void ShowNewPilot(ProgramState& program, QWidget* owner = nullptr);
