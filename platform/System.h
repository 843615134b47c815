// The stand-ins for the operating system's calls: the work area, the cursor, the
// beep and asynchronous sounds. The report of errors that escape a handler is
// in Errors.h, included here for the callers that set its reporter.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Errors.h"
#include "platform/Graphics.h"

// The screen's work area (screen less task bar), in screen pixels.
TRect GetWorkArea();
// Tests pretend to have another work area; nullopt restores the real one.
void SetWorkAreaOverride(std::optional<TRect> area);

// Whether a program may place its own windows on the screen: X11 lets it,
// Wayland leaves every place to the compositor.
bool CanPlaceWindows();

// The mouse pointer, in game pixels of the screen (screen pixels divided by the
// zoom, rounded down).
TPoint GetCursorPos();

// The default beep.
void MessageBeep();
// Plays the built-in WAVE resource asynchronously, cutting off the sound still
// playing; never queues. Silent when no audio device could be opened.
void PlayWaveResource(const std::string& name);
// Tests hear through a sink instead of the device: it receives the resource name
// of every sound started, and "<beep>" for MessageBeep. An empty sink restores
// the device.
void SetSoundSink(std::function<void(const std::string& name)> sink);
