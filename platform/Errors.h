// The report of errors that escape an event handler. Every handler runs
// guarded: the error is reported and the event loop goes on.
#pragma once

#include <functional>
#include <string>

// The message box that reports an error escaping an event handler (modal; the
// timers keep ticking). Tests install a recorder.
void SetErrorReporter(std::function<void(const std::string& message)> reporter);
void ShowException(const std::string& message);
// Runs handler; any exception that leaves it is reported and swallowed. Returns
// false when it raised.
bool RunGuarded(const std::function<void()>& handler);
