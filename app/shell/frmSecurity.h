#pragma once
// The password dialog: a message, up to three password boxes and OK, Cancel and
// Change. Each button only raises its signal; the owning Security object does the work.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmSecurity : public QDialog {
    Q_OBJECT
public:
    explicit frmSecurity(QWidget* parent = nullptr);

    // Ends the dialog without raising Cancel.
    void Unload();
    // After a refused entry: the focus goes to box i with its text selected, so the
    // next try replaces it.
    void RetryBox(int i);

    QLabel* lblMessage = nullptr;
    // Indexes 1..3 are used; 0 stays empty.
    std::array<QLabel*, 4> lbl{};
    std::array<QLineEdit*, 4> txt{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdChange = nullptr;
    QLabel* imgIcon = nullptr;

signals:
    void OK();
    void Cancel();
    void Change();

protected:
    // Esc and the window system's close both mean Cancel.
    void reject() override;
};
