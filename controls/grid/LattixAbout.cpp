/*
 * Builds a fixed-size about dialog from child widgets placed in twips, with a picture drawn in
 * code and a version line made from the numbers passed in.
 */
#include "LattixAbout.h"

#include "WindowHelpers.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {
// Each value is cut to whole pixels on its own, so one that is no multiple of kTwipsPerPixel loses
// its fraction.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// A small grid as the window's picture.
QPixmap GridPicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // The header band is filled first, so the grid lines stay visible over it.
    p.fillRect(QRect(0, 0, 32, 8), QColor(212, 208, 200));
    p.setPen(QColor(128, 128, 128));
    for (int x = 0; x < 32; x += 10) p.drawLine(x, 0, x, 31);
    for (int y = 0; y < 32; y += 8) p.drawLine(0, y, 31, y);
    // A one-pixel outline reaches one past the given size, so 31 ends on the last pixel, 31, which
    // the lines at 0, 10, 20 and 30 miss.
    p.drawRect(0, 0, 31, 31);
    return picture;
}
}  // namespace

QString AboutNameVersion(int major, int minor) {
    return QStringLiteral("Lattix ActiveX Control - Version ") + QString::number(major) + QLatin1Char('.') +
           QString::number(minor);
}

frmLattixAbout::frmLattixAbout(QWidget* parent, int major, int minor)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About Lattix"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    setFixedSize(Twips(0, 0, 6195, 1230).size());

    // The dialog, as parent, deletes this and the other children.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setGeometry(Twips(180, 180, 480, 480));
    icon->setPixmap(GridPicture());

    nameVersion_ = new QLabel(AboutNameVersion(major, minor), this);
    nameVersion_->setObjectName(QStringLiteral("lblNameVersion"));
    nameVersion_->setGeometry(Twips(960, 240, 3795, 255));

    auto* company = new QLabel(QStringLiteral("Grid control of the Orv control library"), this);
    company->setObjectName(QStringLiteral("lblCompany"));
    company->setGeometry(Twips(960, 720, 3735, 255));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setGeometry(Twips(5160, 180, 855, 375));
    // Enter presses OK even before it has the focus.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes the window as a dialog's Esc does.
}
