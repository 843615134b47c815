/*
 * Translates between Qt's key numbers and the toolkit's virtual key codes, both ways. Each
 * direction first searches the shared table of named keys, then maps letters, digits and F1 to F12
 * by range, and gives a neutral value for anything else.
 */
#include "platform/Keys.h"

#include <Qt>
#include <iterator>

namespace {

struct KeyPair {
  int qt;
  TKeyCode code;
};

// Return and Enter both give vkReturn; going back, vkReturn finds Key_Return because it comes
// first in the table.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Return, vkReturn}, {Qt::Key_Enter, vkReturn}, {Qt::Key_Pause, vkPause},
    {Qt::Key_Escape, vkEscape}, {Qt::Key_Space, vkSpace},  {Qt::Key_Left, vkLeft},
    {Qt::Key_Up, vkUp},         {Qt::Key_Right, vkRight},  {Qt::Key_Down, vkDown},
};

constexpr int kFunctionKeys = 12;

}  // namespace

TKeyCode KeyCodeOfQtKey(int qtKey) {
  for (const KeyPair& pair : kNamedKeys)
    if (pair.qt == qtKey) return pair.code;
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return TKeyCode(qtKey);  // Qt numbers them as their upper-case characters
  // Example: Qt::Key_F3 is Key_F1 + 2, so it becomes vkF1 + 2; F13 and above fall through to 0.
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
    return TKeyCode(vkF1 + (qtKey - Qt::Key_F1));
  return 0;
}

int QtKeyOfKeyCode(TKeyCode key) {
  for (const KeyPair& pair : kNamedKeys)
    if (pair.code == key) return pair.qt;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  if (key >= vkF1 && key < vkF1 + kFunctionKeys) return Qt::Key_F1 + (key - vkF1);
  return Qt::Key_unknown;
}
