// Input for tests: real Qt events delivered at pixel positions, as a player's
// mouse and keyboard would deliver them (through the event queue, so modal
// blocking and disabled controls apply).
#pragma once

#include <string>

#include "platform/Forms.h"

// Press and release at (x, y) in the control's pixels.
void ClickAt(TControl& control, int x, int y, TMouseButton button = mbLeft);
void MouseDownAt(TControl& control, int x, int y, TMouseButton button = mbLeft);
void MouseMoveTo(TControl& control, int x, int y);
void MouseUpAt(TControl& control, int x, int y, TMouseButton button = mbLeft);
// Types UTF-8 text into the focused widget of the edit's window, key by key.
void TypeText(TEdit& edit, const std::string& text);
// Presses one key (13 Enter, 8 Backspace) in the edit box.
void PressKey(TEdit& edit, char32_t key);
// Presses and releases one key (a virtual key code: vkLeft, 'N'...) in the form's
// window, as the keyboard would: it goes to the control with the focus, else to
// the form. Letters type their lower-case character. `repeated`: as the
// keyboard repeats a key held down.
void PressKey(TForm& form, TKeyCode key, bool repeated = false);
// Delivers the system's close request to the form (as a window manager would).
void RequestClose(TForm& form);
