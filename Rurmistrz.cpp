// Rurmistrz: reads the command line, creates the three windows and runs the
// game's event loop.
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "ui/GlownyU.h"
#include "ui/Okna.h"
#include "ui/Parametry.h"

int main(int argc, char** argv) {
  const TCommandLine line = ParseCommandLine({argv + 1, argv + argc});
  if (line.Action != caStart) return AnswerCommandLine(line);
  // The built-in 32 x 32 icon, then the sizes a desktop may want besides it.
  const std::vector<std::string> icon = {"MAINICON", "Ikona16", "Ikona22",  "Ikona24",
                                         "Ikona48",  "Ikona64", "Ikona128", "Ikona256"};
  // A second core decodes what the first frame shows while the display opens.
  DecodeAhead(FirstFramePictures, icon);
  if (!StartApplication(line.Options)) return esNoDisplay;
  Application.SetIcon(icon);
  CreateGameForms();
  Application.Run();
  return esOk;
}
