#pragma once
// Qt's key and mouse events as the grid's events carry them: the desktop's virtual
// key codes, the character code of a typed key (one byte of the ANSI code page),
// shift masks (1 Shift, 2 Ctrl, 4 Alt) and button numbers (1 left, 2 right, 4 middle).
#include <QEvent>
#include <QKeyEvent>
#include <cstdint>
#include <memory>

// The virtual key code of the key; 0 for a key the desktop has no code for.
int16_t VirtualKeyOf(const QKeyEvent& event);
// The character the key types, 0 when it types none (arrows, Delete, Alt held).
int16_t KeyAsciiOf(const QKeyEvent& event);
int16_t ShiftMaskOf(Qt::KeyboardModifiers modifiers);
int16_t MouseButtonOf(Qt::MouseButton button);
int16_t MouseButtonsOf(Qt::MouseButtons buttons);
// A key press that types that character, for handing a character on to a control.
std::unique_ptr<QKeyEvent> KeyEventForCharacter(int16_t keyAscii);
