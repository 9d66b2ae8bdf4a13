/*
 * Lays out a fixed-size password dialog and turns the user's actions into signals for its owner.
 * The constructor makes three label and box pairs with one box showing, and showPrompt fills in
 * the texts and reveals as many boxes as there are labels. After a signal the owner reads the
 * boxes with readEntries, then ends the dialog with Unload or sends the user back to a box with
 * RetryBox.
 */
#include "frmSecurity.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// A padlock, 32 pixels square.
QPixmap padlockPicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 3));
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse. It ends at (9, 11) and (23, 11), where the two legs start.
    painter.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
    painter.drawLine(QPointF(9, 11), QPointF(9, 15));
    painter.drawLine(QPointF(23, 11), QPointF(23, 15));
    painter.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
    painter.setBrush(QColor(0xE0, 0xB0, 0x30));
    painter.drawRoundedRect(QRectF(5, 14, 22, 16), 2, 2);
    painter.setBrush(QColor(0x40, 0x30, 0x10));
    painter.drawEllipse(QRectF(14, 19, 4, 4));
    painter.drawRect(QRectF(15, 22, 2, 4));
    return picture;
}

}  // namespace

frmSecurity::frmSecurity(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSecurity"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    setFont(font);
    // 5535 x 2520 twips.
    setFixedSize(369, 168);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setGeometry(8, 8, 312, 44);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(329, 8, 32, 32);
    imgIcon->setPixmap(padlockPicture());

    for (int i = 1; i <= 3; ++i) {
        // The rows start at 56, 84 and 112, level with the three buttons on the right.
        const int top = 56 + (i - 1) * 28;
        lbl[i] = new QLabel(this);
        lbl[i]->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        lbl[i]->setGeometry(8, top + 2, 100, 18);
        txt[i] = new QLineEdit(this);
        txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        txt[i]->setEchoMode(QLineEdit::Password);
        txt[i]->setMaxLength(15);
        txt[i]->setGeometry(112, top, 150, 22);
        if (i > 1) txt[i]->hide();
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setGeometry(276, 56, 85, 24);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdCancel->setGeometry(276, 84, 85, 24);
    cmdChange = new QPushButton(QStringLiteral("&Change"), this);
    cmdChange->setObjectName(QStringLiteral("cmdChange"));
    cmdChange->setAutoDefault(false);
    cmdChange->setGeometry(276, 112, 85, 24);

    connect(cmdOK, &QPushButton::clicked, this, &frmSecurity::OK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSecurity::Cancel);
    connect(cmdChange, &QPushButton::clicked, this, &frmSecurity::Change);
}

// Expects a newly built dialog: it reveals boxes and hides Change but does not undo either for a
// later prompt.
void frmSecurity::showPrompt(const SecurityPrompt& prompt) {
    setWindowTitle(prompt.Title);
    lblMessage->setText(prompt.Message);
    for (int i = 1; i <= 3; ++i) {
        if (i <= prompt.BoxLabels.size()) {
            lbl[i]->setText(prompt.BoxLabels[i - 1]);
            txt[i]->show();
        }
        txt[i]->setMaxLength(prompt.MaxLength);
    }
    if (!prompt.OffersChange) cmdChange->hide();
}

SecurityEntries frmSecurity::readEntries() const { return {txt[1]->text(), txt[2]->text(), txt[3]->text()}; }

// Calls the base class directly, because reject() is overridden to raise Cancel and would leave
// the dialog open.
void frmSecurity::Unload() { QDialog::done(QDialog::Rejected); }

void frmSecurity::RetryBox(int i) {
    txt[i]->setFocus(Qt::OtherFocusReason);
    txt[i]->selectAll();
}

// The base reject() is left out on purpose: the dialog stays open until the owner answers Cancel
// with Unload.
void frmSecurity::reject() { emit Cancel(); }
