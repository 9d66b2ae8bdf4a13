/*
 * Translates Qt key and mouse input into Windows virtual-key codes, character codes and bit masks,
 * and builds a Qt key press from a character code. A key press has two separate readings:
 * VirtualKeyOf names the key, KeyAsciiOf the character it types, and either may be 0 for none.
 * Nothing is stored between calls. The order of tests inside both functions matters, because the
 * first one that matches decides.
 */
#include "KeyCodes.h"

#include "AnsiText.h"
#include "LattixTypes.h"

namespace {
// Punctuation keys of the US layout, shifted or not, and their virtual keys.
int16_t PunctuationKey(int key) {
    // Qt reports the character with Shift already applied, so both characters of a key lead to one
    // code: ";" and ":" are 186.
    switch (key) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    // Shifted digits of the US layout.
    case Qt::Key_ParenRight: return '0';
    // The virtual keys of digits equal their character codes, so "!" returns 49, the same as an
    // unshifted 1.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    default: return 0;
    }
}

// Keypad digits have codes of their own: 5 gives 96 + 5 = 101, not the 53 of the main row.
int16_t KeypadKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(96 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    // The decimal key sends a point or a comma depending on the layout, but it is one key.
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}
}  // namespace

int16_t VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Must come before the general tests, which would take keypad digits for main-row ones and "*"
    // for a shifted 8. Keypad keys without a code here, such as Enter or the arrows, go on to the
    // switch below.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int16_t code = KeypadKey(key)) return code;
    }
    // Qt numbers these letters and digits by their ASCII codes, which are also their virtual keys.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(key);
    // Both numberings are consecutive, so F5 is VirtualKey::F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(VirtualKey::F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VirtualKey::Backspace;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, though it is the same physical key.
    case Qt::Key_Backtab: return VirtualKey::Tab;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VirtualKey::Enter;
    case Qt::Key_Shift: return VirtualKey::Shift;
    case Qt::Key_Control: return VirtualKey::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VirtualKey::Alt;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return VirtualKey::CapsLock;
    case Qt::Key_Escape: return VirtualKey::Escape;
    case Qt::Key_Space: return VirtualKey::Space;
    case Qt::Key_PageUp: return VirtualKey::PageUp;
    case Qt::Key_PageDown: return VirtualKey::PageDown;
    case Qt::Key_End: return VirtualKey::End;
    case Qt::Key_Home: return VirtualKey::Home;
    case Qt::Key_Left: return VirtualKey::Left;
    case Qt::Key_Up: return VirtualKey::Up;
    case Qt::Key_Right: return VirtualKey::Right;
    case Qt::Key_Down: return VirtualKey::Down;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return VirtualKey::Insert;
    case Qt::Key_Delete: return VirtualKey::Delete;
    case Qt::Key_Meta: return VirtualKey::Meta;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return VirtualKey::NumLock;
    case Qt::Key_ScrollLock: return 145;
    default: break;
    }
    if (const int16_t punctuation = PunctuationKey(key)) return punctuation;
    // Letters of other layouts, such as "ö" or "é", type their character like "a".
    const QString text = event.text();
    // Control characters fail isPrint, so keys that carry only such a text give 0.
    if (text.size() == 1 && text.at(0).isPrint()) return VirtualKey::Packet;
    return 0;
}

int16_t KeyAsciiOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // These keys are settled by their code before the event's text or modifiers are looked at.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VirtualKey::Enter;
    case Qt::Key_Escape: return VirtualKey::Escape;
    case Qt::Key_Backspace: return VirtualKey::Backspace;
    // The X server gives Delete the text DEL, but the key types no character.
    case Qt::Key_Delete: return 0;
    default: break;
    }
    // Alt with a key is a menu key and types nothing.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return 0;
    // Ctrl with a letter gives its control code: Ctrl+C is 67 - 65 + 1 = 3.
    if ((modifiers & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return static_cast<int16_t>(event.key() - Qt::Key_A + 1);
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    const QChar c = text.at(0);
    // Other control characters pass unchanged, such as Tab as 9.
    if (c.unicode() < 32 && c.unicode() != 0) return static_cast<int16_t>(c.unicode());
    // Only the null character is left here, and it counts as no character.
    if (c.unicode() < 32) return 0;
    // A character the stored text cannot hold types nothing, rather than "?".
    if (!IsAnsiText(QString(c))) return 0;
    // The code is that of the Windows-1252 page, not of Unicode: the euro sign gives 128.
    return static_cast<int16_t>(AnsiCode(c));
}

// Shift, Ctrl and Alt are combined; other modifiers, such as the keypad flag, are dropped.
int16_t ShiftMaskOf(Qt::KeyboardModifiers modifiers) {
    int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= kShiftMask;
    if (modifiers & Qt::ControlModifier) mask |= kCtrlMask;
    if (modifiers & Qt::AltModifier) mask |= kAltMask;
    return mask;
}

int16_t MouseButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Uses the same bit values as MouseButtonOf, added up: left and right held together give 3.
int16_t MouseButtonsOf(Qt::MouseButtons buttons) {
    int16_t mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    if (buttons & Qt::MiddleButton) mask |= 4;
    return mask;
}

std::unique_ptr<QKeyEvent> KeyEventForCharacter(int16_t keyAscii) {
    // Keeps the low byte, so a negative 16-bit value still gives a code from 0 to 255.
    const int code = keyAscii & 0xFF;
    // Stays unknown for codes from 127 up and for the control codes not named below; the character
    // then travels only in the event's text.
    int key = Qt::Key_unknown;
    if (code == VirtualKey::Backspace)
        key = Qt::Key_Backspace;
    else if (code == VirtualKey::Enter)
        key = Qt::Key_Return;
    else if (code == VirtualKey::Escape)
        key = Qt::Key_Escape;
    else if (code >= 'a' && code <= 'z')
        key = Qt::Key_A + (code - 'a');
    else if (code >= 32 && code < 127)
        key = code;
    // The caller owns the event and has to deliver it. No Shift is set even for a capital: "A" and
    // "a" share Key_A and differ only in their text.
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, QString(AnsiChar(code)));
}
