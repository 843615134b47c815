// Rurmistrz: creates the three windows and runs the game's event loop.
#include "platform/Forms.h"
#include "ui/GlownyU.h"
#include "ui/PomocU.h"
#include "ui/StatystykaU.h"

int main() {
  Application.Initialize();
  Application.SetIcon("MAINICON");
  FGlowny = Application.CreateForm<TFGlowny>();
  FStatystyka = Application.CreateForm<TFStatystyka>();
  FPomoc = Application.CreateForm<TFPomoc>();
  Application.Run();
  return 0;
}
