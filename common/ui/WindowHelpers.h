#pragma once
// Helpers the windows share: placing a form, the busy pointer (whole or scoped), caption
// placeholders, sign colouring, the folder picker, two standard messages and the
// font record the grid and header draw with. Dialogs go through the prompt layer.
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

class QFont;
class QLineEdit;
class QWidget;

// Form geometry is reckoned in twips: 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// A rectangle given in twips, as window layouts are measured, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// The width in pixels a window needs for its caption to show whole in its title
// bar: the caption in a bold title font and room for the bar's icon and buttons.
// A narrower window has its caption shortened by the window manager.
int CaptionWidth(const QString& caption);

// Middle of the form's screen, 150 twips above centre.
void CentreForm(QWidget* form);
// The application-wide busy pointer on or off (not nested: one call turns it off).
void SetHourglass(bool bOn);
// The busy pointer for as long as the object lives; nested ones each restore their own.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
void ClearAndFocus(QLineEdit* textBox);
// "_ds" → "Duties", then "_d" → "Duty", any case.
QString ExpandDutyPlaceholderText(const QString& caption);
// The same in the captions of every check box, label, radio button and group box.
void ExpandDutyPlaceholders(QWidget* form);
// A negative number at the start of the text turns black text red; zero or more
// turns red text black; any other colour is left alone.
void ColourBySign(QWidget* label);
// The chosen folder, or "" when cancelled. Network folders are ordinary mounted
// folders here, so bIncludeNetworkFolders changes nothing.
QString BrowseForFolder(QWidget* owner, const QString& title, bool bIncludeNetworkFolders);
// "Operation: <name> was cancelled." titled "Procedure cancelled".
void ShowOperationCancelled(const QString& name);
// True when a printer is installed; else warns "There is no printer installed.".
bool PrinterInstalledOrWarn();

// The window system's font record, field for field.
struct LogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::array<char, 32> lfFaceName{};  // ANSI bytes, NUL-terminated
};

// The record for the font on a device of dpiY vertical dots per inch: a negative
// pixel height from the size rounded to whole points. A face name of more than 31
// characters raises error 9.
LogFont FontToLogFont(const QFont& font, int dpiY);
