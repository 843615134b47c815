// The application: starts Qt, owns the forms and runs the event loop that every
// handler may pump. The program has one, Application.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TForm;

class TApplication {
 public:
  // Forms still there when the program ends are left to the system: Qt's own
  // statics may be gone by then.
  ~TApplication();

  // Starts Qt (on the platform Qt chooses, Wayland or X11, unless
  // QT_QPA_PLATFORM says otherwise) and the embedded fonts, at the given zoom.
  // Call once, before any form.
  void Initialize(int zoom = 1);
  // Every pixel of the game is shown as a zoom × zoom block of the window's
  // pixels, never smoothed. The game goes on in its own pixels and sees every
  // position inside a window (a control, the cursor, the mouse) divided by the
  // zoom, rounded down; a window itself and the work area stay in screen
  // pixels. The desktop's own scale is not applied on top. A new zoom places
  // every form's controls anew at once.
  int Zoom() const;
  void SetZoom(int zoom);
  bool Initialized() const;

  // The first form created is the main form, a window; every later one is
  // hosted in it (TForm::SetHost). The application owns its forms.
  template <class T>
  T* CreateForm() {
    auto form = std::make_unique<T>();
    T* raw = form.get();
    AddForm(std::move(form));
    return raw;
  }
  TForm* MainForm() const;

  // Shows the main form (its OnShow comes once), then handles events until the
  // program is told to end; then runs every form's OnDestroy and frees them.
  void Run();
  // The event loops stop once the running handler returns; a modal showing
  // returns at once; the main form's OnClose does not run.
  void Terminate();
  bool Terminated() const;
  // Runs the handlers of all waiting input, timer ticks and repaints, then
  // returns without waiting. Nests.
  void ProcessMessages();
  // Waits for the next event (on the virtual clock: the next timer tick or
  // scheduled action) and handles what has come. Returns at once once the
  // application terminates.
  void HandleMessage();
  // Every visible window goes to the task bar.
  void Minimize();
  // The windows' icon: every picture of the named built-in ICON resources
  // (icon files or PNG pictures), in that order.
  void SetIcon(const std::vector<std::string>& names);

  // Frees all forms (running OnDestroy first) and clears Terminated, so that a
  // test can build a fresh set of windows in the same process.
  void DestroyForms();

 private:
  void AddForm(std::unique_ptr<TForm> form);
  std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication Application;
