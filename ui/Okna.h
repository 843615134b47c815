// The game's three forms, created as the program creates them.
#pragma once

// Creates the main window, the statistics dialog and the help, in this order,
// and points FGlowny, FStatystyka and FPomoc at them; the application owns them.
void CreateGameForms();
