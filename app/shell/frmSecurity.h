#pragma once
// The password dialog: a message, up to three password boxes and OK, Cancel and
// Change. Each button only raises its signal; the owning Security object does the work.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// What the dialog asks: its caption and message, the label of each box it shows (one
// for a log-in, three for a change of password), the longest text a box takes, and
// whether Change is offered.
struct SecurityPrompt {
    QString Title;
    QString Message;
    QStringList BoxLabels;
    int MaxLength = 15;
    bool OffersChange = true;
};

// The texts typed in the boxes, box 1 first.
using SecurityEntries = std::array<QString, 3>;

class frmSecurity : public QDialog {
    Q_OBJECT
public:
    explicit frmSecurity(QWidget* parent = nullptr);

    void showPrompt(const SecurityPrompt& prompt);
    SecurityEntries readEntries() const;

    // Ends the dialog without raising Cancel.
    void Unload();
    // After a refused entry: the focus goes to box i (1..3) with its text selected, so
    // the next try replaces it.
    void RetryBox(int i);

signals:
    void OK();
    void Cancel();
    void Change();

protected:
    // Esc and the window system's close both mean Cancel.
    void reject() override;

private:
    QLabel* lblMessage = nullptr;
    // Indexes 1..3 are used; 0 stays empty.
    std::array<QLabel*, 4> lbl{};
    std::array<QLineEdit*, 4> txt{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdChange = nullptr;
    QLabel* imgIcon = nullptr;
};
