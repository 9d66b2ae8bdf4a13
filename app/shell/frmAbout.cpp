/*
 * Draws the about window's pictures in code and runs a window that closes itself. The constructor
 * builds the controls, remembers the active window, starts watching focus and input for the whole
 * application, and ends with Load. From then on the event handlers and the focus signal lead to
 * Unload, directly or through FocusMoved, and closing deletes the window. ShowAboutWindow and
 * HideAboutWindow work on a holder's QPointer, which turns null by itself once the window is
 * deleted.
 */
#include "frmAbout.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadialGradient>
#include <QScreen>
#include <QWindow>

namespace {

const QString kEdition = QStringLiteral("Tallowby");

// The window is 10335 x 8130 twips; the pictures fill the upper 5145 twips.
constexpr int kWidth = 689;
// At 15 twips to the pixel, 10335 / 15 = 689 and 8130 / 15 = 542; the picture height is 5145 / 15
// = 343.
constexpr int kHeight = 542;
constexpr int kPictureHeight = 343;

QFont sansFont(double points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A sky with a few clouds.
QPixmap cloudsPicture() {
    QPixmap picture(kWidth, kPictureHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kPictureHeight);
    sky.setColorAt(0, QColor(0x3A, 0x7B, 0xD5));
    sky.setColorAt(1, QColor(0xC8, 0xE2, 0xF8));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    const struct {
        double x, y, scale;
    } clouds[] = {{90, 70, 1.0}, {330, 130, 1.4}, {560, 60, 0.9}, {200, 250, 1.2}, {520, 240, 1.1}};
    // Each cloud is four overlapping ellipses that share one gradient around the cloud's centre.
    // For the second cloud (330, 130, scale 1.4) the first puff is centred at 330 - 49 = 281 and
    // 130 + 11.2 = 141.2, with radii 36.4 and 25.48.
    for (const auto& cloud : clouds) {
        QRadialGradient shade(cloud.x, cloud.y, 60 * cloud.scale);
        shade.setColorAt(0, QColor(255, 255, 255, 240));
        shade.setColorAt(1, QColor(255, 255, 255, 40));
        painter.setBrush(shade);
        const struct { double dx, dy, radius; } puffs[] = {{-35, 8, 26}, {0, 0, 34}, {38, 6, 28}, {12, 16, 30}};
        for (const auto& puff : puffs)
            painter.drawEllipse(QPointF(cloud.x + puff.dx * cloud.scale, cloud.y + puff.dy * cloud.scale),
                                puff.radius * cloud.scale, puff.radius * 0.7 * cloud.scale);
    }
    return picture;
}

// The edition's picture: an open logbook under the edition's name, over a clear background.
QPixmap logbookPicture() {
    QPixmap picture(kWidth, kPictureHeight);
    // The contents of a new pixmap are undefined, so it is cleared before painting. Being
    // transparent, it lets the clouds label behind it show through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x30, 0x20), 2));
    painter.setBrush(QColor(0xFA, 0xF6, 0xE8));
    // The middle is at 344.5, so the left page spans 194.5 to 342.5 and the right one 346.5 to
    // 494.5, with a gap of 4 between them.
    const QRectF left(kWidth / 2.0 - 150, 150, 148, 150);
    const QRectF right(kWidth / 2.0 + 2, 150, 148, 150);
    painter.drawRect(left);
    painter.drawRect(right);
    painter.setPen(QPen(QColor(0x9A, 0xB0, 0xC8), 1));
    for (double y = 170; y < 295; y += 14) {
        painter.drawLine(QPointF(left.left() + 10, y), QPointF(left.right() - 10, y));
        painter.drawLine(QPointF(right.left() + 10, y), QPointF(right.right() - 10, y));
    }
    painter.setPen(QColor(0x10, 0x2A, 0x5C));
    painter.setFont(sansFont(40, true));
    painter.drawText(QRectF(0, 30, kWidth, 70), Qt::AlignCenter, kEdition);
    painter.setFont(sansFont(14, true));
    painter.drawText(QRectF(0, 100, kWidth, 30), Qt::AlignCenter, QStringLiteral("Pilot Logbook and Duty Times"));
    return picture;
}

// A round badge with the program's initials.
QPixmap logoPicture() {
    QPixmap picture(104, 93);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x10, 0x2A, 0x5C), 3));
    painter.setBrush(QColor(0xE8, 0xF0, 0xFA));
    painter.drawEllipse(QRectF(8, 3, 87, 87));
    painter.setFont(sansFont(20, true));
    painter.drawText(QRectF(8, 3, 87, 87), Qt::AlignCenter, QStringLiteral("ORV"));
    return picture;
}

QLabel* pictureLabel(QWidget* parent, const char* name, const QRect& place, const QPixmap& picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setPixmap(picture);
    return label;
}

}  // namespace

// The width of 2 is a minimum: 8, 1, 5 gives "8.01.05", while a minor number of 123 is written in
// full.
QString VersionCaption(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3  - ")
               .arg(major)
               .arg(minor, 2, 10, QLatin1Char('0'))
               .arg(revision, 2, 10, QLatin1Char('0')) +
           u' ' + kEdition;
}

QString GetVersionCaption() { return VersionCaption(ORV_VERSION_MAJOR, ORV_VERSION_MINOR, ORV_VERSION_PATCH); }

frmAbout::frmAbout(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    // close() also deletes the window, so whoever keeps it needs a QPointer and not a plain
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(sansFont(8.25, true));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    imgClouds = pictureLabel(this, "imgClouds", QRect(0, 0, kWidth, kPictureHeight), cloudsPicture());
    // Created after imgClouds with the same geometry, so it stacks on top of it. It stays hidden
    // until Load shows it.
    imgLogbook = pictureLabel(this, "imgLogbook", QRect(0, 0, kWidth, kPictureHeight), logbookPicture());
    imgLogbook->hide();
    imgLogbook->installEventFilter(this);
    const int lineTops[] = {332, 344};
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setGeometry(0, lineTops[i], kWidth, 2);
    }
    lblVersion = new QLabel(QStringLiteral("Version: 8.xx"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(sansFont(9.75, true));
    lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    lblVersion->setGeometry(8, 352, 557, 37);
    txtDetails = new QPlainTextEdit(this);
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setFrameShape(QFrame::NoFrame);
    txtDetails->setReadOnly(true);
    txtDetails->setEnabled(false);
    txtDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box is disabled, so the colours are set for the Disabled group; those of the Active
    // group would not be used.
    QPalette detailsPalette = txtDetails->palette();
    detailsPalette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    detailsPalette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    txtDetails->setPalette(detailsPalette);
    txtDetails->setGeometry(12, 400, 296, 133);
    txtDetails->setPlainText(QStringLiteral(
        "Orv keeps the logbooks, duty and flight times, and currency checks of an operator's pilots and crew, "
        "and checks each day against the flight and duty time limits of the pilot's CAO 48 scheme."));
    imgLogo = pictureLabel(this, "imgLogo", QRect(572, 360, 104, 93), logoPicture());

    // Read before this window is shown, while the active window is still the one the user came
    // from. It may be null, and then FocusMoved unloads on every call.
    opener_ = QApplication::activeWindow();
    // A null window, reported when no window of the program has the focus, is skipped here;
    // event() deals with that case when this window is deactivated.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused && focused != windowHandle()) FocusMoved(focused);
    });
    // Clicks and keys anywhere in the program pass by here first.
    qApp->installEventFilter(this);
    Load();
}

void frmAbout::FocusMoved(QWindow* focused) {
    // Once the user has clicked or typed in this window, userActed_ is set and even the opener
    // taking the focus closes it.
    if (!userActed_ && opener_ && focused == opener_->windowHandle()) {
        // Caused by the opening: the focus comes back here.
        activateWindow();
        return;
    }
    Unload();
}

void frmAbout::Load() {
    lblVersion->setText(GetVersionCaption());
    imgLogbook->show();
}

// The application-wide filter and the focus connection are removed before close(), because closing
// moves the focus and the signal would lead back here. Qt defers the deletion to the event loop,
// so the handlers that call this can still return normally.
void frmAbout::Unload() {
    qApp->removeEventFilter(this);
    disconnect(qApp, &QGuiApplication::focusWindowChanged, this, nullptr);
    close();
}

bool frmAbout::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        QWindow* focused = QGuiApplication::focusWindow();
        // The focus window can still be this one when the deactivation arrives. It is then passed
        // as null, so that it counts as focus lost to another program.
        FocusMoved(focused == windowHandle() ? nullptr : focused);
        return true;
    }
    return QWidget::event(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // The button's release closes the window, not its press: the press passes through the test
    // further down first and only sets userActed_.
    if (watched == imgLogbook && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Unload();
        return true;
    }
    const QEvent::Type type = event->type();
    // Installed on the application, the filter also sees events sent to objects that are not
    // widgets, such as a QWindow. These are left out, since the cast to QWidget needs a widget.
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && watched->isWidgetType()) {
        if (static_cast<QWidget*>(watched)->window() == this) {
            userActed_ = true;
        } else {
            // A click or a key elsewhere in the program: this window has lost the user.
            const bool escape = type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
            Unload();
            // Esc is used up here, so no other window sees it.
            return escape;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Esc is used up here, so no other window sees it.
    event->accept();
    if (event->key() == Qt::Key_Escape) Unload();
}

void ShowAboutWindow(QPointer<frmAbout>& window) {
    // A window that unloaded itself is closed and on its way out: a new one opens.
    if (!window || window->isHidden()) {
        // The window has no parent and the QPointer does not own it; it lives until it is closed.
        window = new frmAbout;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            // On a screen of 1920 x 1080 at the origin the centre is (959, 539), so the window
            // goes to (959 - 344, 539 - 271) = (615, 268).
            window->move(area.center() - QPoint(kWidth / 2, kHeight / 2));
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    // show() leaves painting to the event loop; repaint() draws now, even if the caller stays busy
    // for a while.
    window->repaint();
}

void HideAboutWindow(QPointer<frmAbout>& window) {
    if (window) window->Unload();
    // Deletion waits for the event loop, so the QPointer would not be null yet by itself.
    window = nullptr;
}
