// The report of errors that escape an event handler: a message box, or the
// reporter a test installs.
#include "platform/Errors.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "runtime/Runtime.h"

namespace {

std::function<void(const std::string&)> errorReporter;

void ShowMessageBox(const std::string& message) {
  // A modal box would wait on the real clock for ever in a test on the
  // virtual clock; there the text goes to the error output instead.
  if (VirtualClockInUse() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return;
  }
  RegisterEmbeddedFonts();
  // Plain text: a quoted line of a data file must not be taken for markup.
  // A real dialog, transient for the game's window, its text at the zoom.
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setFont(ZoomedFont());
  box.exec();
}

}  // namespace

void SetErrorReporter(std::function<void(const std::string& message)> reporter) {
  errorReporter = std::move(reporter);
}

void ShowException(const std::string& message) {
  if (!errorReporter) return ShowMessageBox(message);
  try {
    errorReporter(message);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n%s\n", message.c_str(), e.what());
  }
}

bool RunGuarded(const std::function<void()>& handler) {
  try {
    if (handler) handler();
    return true;
  } catch (const Exception& e) {
    ShowException(e.Message());
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("Unknown error");
  }
  return false;
}
