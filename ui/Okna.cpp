/*
 * Each form is made by the application's CreateForm, and its pointer is stored in the matching
 * global.
 */
#include "ui/Okna.h"

#include "platform/Application.h"
#include "ui/GlownyU.h"
#include "ui/PomocU.h"
#include "ui/StatystykaU.h"

void CreateGameForms() {
  FGlowny = Application.CreateForm<TFGlowny>();
  FStatystyka = Application.CreateForm<TFStatystyka>();
  FPomoc = Application.CreateForm<TFPomoc>();
}
