/*
 * Serves forms and dialogs with layout, pointer, caption, colour, message and font-record helpers
 * that keep no data of their own between calls. The functions that work on a passed widget return
 * quietly when it is null. The two ways of showing the busy pointer share Qt's application-wide
 * stack of override cursors, so each sees what the other has put there. Messages and the folder
 * picker go out through ShowMessage and AskFile, not through Qt dialogs opened here.
 */
#include "WindowHelpers.h"

#include "AnsiText.h"
#include "HoursText.h"
#include "OrvError.h"
#include "Printers.h"
#include "Prompts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

int CaptionWidth(const QString& caption) {
    // The title bar's icon, its three buttons and the frame's padding.
    constexpr int kTitleBarRoom = 110;
    // A font sized in pixels reports a point size of -1, so the floor of 9 also gives such a font
    // a usable size.
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPointSizeF(std::max(font.pointSizeF(), 9.0));
    // Window managers draw titles in the desktop's sans font, which is often wider than the program's.
    QFont desktopSans = font;
    desktopSans.setFamily(QStringLiteral("DejaVu Sans"));
    const double text =
        std::max(QFontMetricsF(font).horizontalAdvance(caption), QFontMetricsF(desktopSans).horizontalAdvance(caption));
    // Rounded up so that a fraction of a pixel cannot cut the caption: a text 200.3 wide gives 201
    // + 110 = 311.
    return static_cast<int>(std::ceil(text)) + kTitleBarRoom;
}

// The sum is done in twips and turned into pixels only at the end, so the rounding happens twice.
// With 601 spare pixels of height, 601 * 15 / 2 = 4507.5 becomes 4508, less 150 is 4358, and 4358
// / 15 puts the form 291 pixels below the screen's top edge.
void CentreForm(QWidget* form) {
    if (!form) return;
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize frame = form->frameGeometry().size();
    // Halves of a twip go to the even neighbour.
    const double topTwips = std::nearbyint((area.height() - frame.height()) * kTwipsPerPixel / 2.0) - 150;
    const double leftTwips = std::nearbyint((area.width() - frame.width()) * kTwipsPerPixel / 2.0);
    // The screen's own left and top are added because a second monitor's area need not start at
    // 0,0.
    form->move(area.left() + static_cast<int>(std::lround(leftTwips / kTwipsPerPixel)),
               area.top() + static_cast<int>(std::lround(topTwips / kTwipsPerPixel)));
}

// Switching on replaces the top override cursor if there is one, so repeated calls do not deepen
// the stack. Switching off empties the whole stack, including entries pushed by a living
// WaitCursor.
void SetHourglass(bool bOn) {
    if (bOn) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// Pushes one entry, and the destructor pops whichever is on top, so objects must end in the
// reverse order of their creation, as locals in nested scopes do.
WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

void ClearAndFocus(QLineEdit* textBox) {
    if (!textBox) return;
    textBox->clear();
    textBox->setFocus();
}

QString ExpandDutyPlaceholderText(const QString& caption) {
    QString text = caption;
    // The plural has to go first: were "_d" replaced before it, "_ds" would end as "Dutys". "Max
    // _ds per _D" becomes "Max Duties per Duty".
    text.replace(QStringLiteral("_ds"), QStringLiteral("Duties"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("_d"), QStringLiteral("Duty"), Qt::CaseInsensitive);
    return text;
}

void ExpandDutyPlaceholders(QWidget* form) {
    if (!form) return;
    // findChildren searches the whole tree below the form, so captions inside nested frames are
    // reached too.
    for (QLabel* label : form->findChildren<QLabel*>()) label->setText(ExpandDutyPlaceholderText(label->text()));
    for (QCheckBox* box : form->findChildren<QCheckBox*>()) box->setText(ExpandDutyPlaceholderText(box->text()));
    for (QRadioButton* button : form->findChildren<QRadioButton*>())
        button->setText(ExpandDutyPlaceholderText(button->text()));
    for (QGroupBox* frame : form->findChildren<QGroupBox*>())
        frame->setTitle(ExpandDutyPlaceholderText(frame->title()));
}

// The colour now shown decides as much as the sign does, so calling this after each text change
// flips between black and red. Widgets other than labels, line edits and buttons are left
// untouched.
void ColourBySign(QWidget* label) {
    if (!label) return;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(label))
        text = l->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(label))
        text = edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(label))
        text = button->text();
    else
        return;

    double value = 0;
    try {
        value = HoursValue(text);
    } catch (const OrvError&) {
        return;  // a number too large to read has no sign to show
    }
    // The role the widget really paints its text with is read and written, since it differs
    // between kinds of widget.
    const QPalette::ColorRole role = label->foregroundRole();
    const QRgb current = label->palette().color(role).rgb();
    const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0);
    QRgb wanted = current;
    if (value < 0 && current == black)
        wanted = red;
    else if (value >= 0 && current == red)
        wanted = black;
    if (wanted == current) return;
    QPalette palette = label->palette();
    palette.setColor(role, QColor(wanted));
    label->setPalette(palette);
}

QString BrowseForFolder(QWidget* /*owner*/, const QString& title, bool /*bIncludeNetworkFolders*/) {
    FileRequest request;
    request.kind = FileDialogKind::Folder;
    request.title = title;
    return AskFile(request);
}

void ShowOperationCancelled(const QString& name) {
    ShowMessage(QStringLiteral("Operation: ") + name + QStringLiteral(" was cancelled."), mbOKOnly,
                QStringLiteral("Procedure cancelled"));
}

bool PrinterInstalledOrWarn() {
    if (IsPrinterInstalled()) return true;
    ShowMessage(QStringLiteral("There is no printer installed."), mbCritical, QStringLiteral("Printing"));
    return false;
}

namespace {
// a × b / c rounded to the nearest integer, halves away from zero.
int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
    // The only caller divides by 72, so this answer for a zero divisor does not arise there.
    if (c == 0) return -1;
    // Widened before multiplying, as the product of two 32-bit values may not fit in 32 bits.
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    // Half the divisor is added to the magnitude before the truncating division, and the sign is
    // put back after it: 960 / 72 gives (960 + 36) / 72 = 13.
    const long long magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
}  // namespace

LogFont FontToLogFont(const QFont& font, int dpiY) {
    LogFont record;
    // A font sized in pixels has no point size, so its points are worked out from the pixels,
    // taking 96 dots per inch if dpiY is not positive.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / (dpiY > 0 ? dpiY : 96);
    // At 96 dots per inch a size of 8.25 is first rounded to 8 points, then 8 * 96 / 72 gives a
    // height of -11.
    record.lfHeight = -mulDiv(static_cast<int32_t>(std::nearbyint(points)), dpiY, 72);
    record.lfWeight = font.bold() ? 700 : 400;
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    record.lfCharSet = 0;  // the ANSI character set
    const QByteArray face = StringToAnsi(font.family());
    // Counted in bytes after the conversion. The array starts zeroed, so stopping at 31 bytes
    // leaves the terminating NUL in place.
    if (face.size() >= qsizetype(record.lfFaceName.size())) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    std::memcpy(record.lfFaceName.data(), face.constData(), static_cast<size_t>(face.size()));
    return record;
}
