// Qt's key numbers and the toolkit's virtual key codes, both ways (platform
// internal).
#pragma once

#include "platform/Forms.h"

// 0 for a key the game has no code for.
TKeyCode KeyCodeOfQtKey(int qtKey);
// Qt::Key_unknown for a code with no key.
int QtKeyOfKeyCode(TKeyCode key);
