#pragma once
// The control library's about window, shown by the grid's ShowAboutBox.
#include <QDialog>

class QLabel;
class QPushButton;

// The library's version, as the about window shows it.
constexpr int kTessaryMajorVersion = 8;
constexpr int kTessaryMinorVersion = 0;

// "Lattix ActiveX Control - Version " with each number written plainly (2.5 for 2.05).
QString AboutNameVersion(int major, int minor);

class frmLattixAbout : public QDialog {
public:
    explicit frmLattixAbout(QWidget* parent = nullptr, int major = kTessaryMajorVersion,
                            int minor = kTessaryMinorVersion);

    QLabel* lblNameVersion() const { return nameVersion_; }
    QPushButton* cmdOK() const { return ok_; }

private:
    QLabel* nameVersion_ = nullptr;
    QPushButton* ok_ = nullptr;
};
