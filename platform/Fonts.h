// The embedded Liberation Sans with the canvas's settings. Whatever lays out
// text calls RegisterEmbeddedFonts first; hints are watched for once
// RegisterEmbeddedFontsBeforeText has run. Only platform sources include this.
#pragma once

#include <QFont>

#include "platform/Graphics.h"

void RegisterEmbeddedFonts();
void RegisterEmbeddedFontsBeforeText();
QFont MakeFont(const TFont& font);
// The application's font at the zoom: edit boxes, tool tips and message boxes
// draw their text at the zoomed size, not magnified.
QFont ZoomedFont();
