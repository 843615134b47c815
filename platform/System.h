// The stand-ins for the operating system's calls: the work area, the cursor, the
// beep, asynchronous sounds, and the report of errors that escape a handler.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Graphics.h"

// The screen's work area (screen less task bar), in screen pixels.
TRect GetWorkArea();
// Tests pretend to have another work area; nullopt restores the real one.
void SetWorkAreaOverride(std::optional<TRect> area);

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

// The message box that reports an error escaping an event handler (modal; the
// timers keep ticking). Tests install a recorder.
void SetErrorReporter(std::function<void(const std::string& message)> reporter);
void ShowException(const std::string& message);
// Runs handler; any exception that leaves it is reported and swallowed. Returns
// false when it raised.
bool RunGuarded(const std::function<void()>& handler);
