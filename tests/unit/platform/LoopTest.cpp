// The event loops: pumping from inside handlers, modal forms, the end of the
// program, and errors escaping handlers. All on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestInput.h"
#include "tests/unit/platform/PlatformTest.h"

namespace {

class Loops : public PlatformTest {};

// A label covering (x, y, 20, 20) of the form.
TLabel* LabelOn(TWinControl* parent, int x, int y) {
  auto* label = new TLabel(parent);
  label->SetBounds(x, y, 20, 20);
  return label;
}

// The outer handler queues a click on inner and pumps, so inner's handler runs inside outer's at
// depth 2, and outer finishes only after it.
TEST_F(Loops, HandlersNestWhenTheyPumpEvents) {
  TForm* form = ShownForm(100, 100, 200, 100);
  TLabel* outer = LabelOn(form, 10, 10);
  TLabel* inner = LabelOn(form, 50, 10);
  std::vector<std::string> log;
  int depth = 0;
  outer->OnClick = [&] {
    ++depth;
    log.push_back("outer begins");
    ClickAt(*inner, 5, 5);
    Application.ProcessMessages();
    log.push_back("outer ends");
    --depth;
  };
  inner->OnClick = [&] {
    ++depth;
    log.push_back("inner at depth " + std::to_string(depth));
    --depth;
  };
  ClickAt(*outer, 5, 5);
  Application.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner at depth 2", "outer ends"}));
}

// Members are built in declaration order, so main exists before its label is placed on it, and the
// dialog exists before closeLabel. The timer counts ticks on main's side while the dialog is shown
// modally.
struct MainAndDialog {
  TForm* main = ShownForm(0, 0, 300, 200);
  TLabel* mainLabel = LabelOn(main, 10, 10);
  TForm* dialog = Application.CreateForm<TForm>();
  TLabel* closeLabel = LabelOn(dialog, 0, 0);
  TTimer timer;
  int mainClicks = 0;
  int ticks = 0;

  MainAndDialog() {
    dialog->SetBounds(50, 50, 100, 100);
    mainLabel->OnClick = [this] { ++mainClicks; };
    closeLabel->OnClick = [this] { dialog->Close(); };
    timer.OnTimer = [this] { ++ticks; };
  }
};

// ShowModal returns only when closeLabel's click at 3500 closes the dialog. Meanwhile the timer
// ticked three times, and the clicks on the main label at 500 and 1200 were discarded rather than
// queued.
TEST_F(Loops, ModalFormBlocksOtherFormsWhileTimersTick) {
  MainAndDialog w;
  bool modalDuringShow = false;
  w.dialog->OnShow = [&] { modalDuringShow = w.dialog->IsModal(); };
  ScheduleAt(500, [&] { ClickAt(*w.mainLabel, 5, 5); });
  ScheduleAt(1200, [&] { ClickAt(*w.mainLabel, 5, 5); });
  ScheduleAt(3500, [&] { ClickAt(*w.closeLabel, 5, 5); });
  w.dialog->ShowModal();

  EXPECT_TRUE(modalDuringShow);
  EXPECT_EQ(ClockNow(), 3500);
  EXPECT_EQ(w.ticks, 3) << "the main form's timer went on";
  EXPECT_EQ(w.mainClicks, 0) << "clicks on the main form were blocked";
  EXPECT_FALSE(w.dialog->Visible());
  EXPECT_FALSE(w.dialog->IsModal());

  Application.ProcessMessages();
  EXPECT_EQ(w.mainClicks, 0) << "blocked clicks are dropped, not delivered late";
  ClickAt(*w.mainLabel, 5, 5);
  Application.ProcessMessages();
  EXPECT_EQ(w.mainClicks, 1);
}

// The form is already visible, so ShowModal raises with the message checked below and leaves the
// form visible and not modal.
TEST_F(Loops, ShowingAVisibleFormModallyRaises) {
  TForm* form = ShownForm(0, 0, 50, 50);
  try {
    form->ShowModal();
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot make a visible window modal");
  }
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->IsModal());
}

// The main timer disables itself at its first tick, so the dialog is opened only once, at 1000. At
// 2500 Terminate makes the running modal loop return at once, and a later ShowModal returns
// without showing anything. Run then destroys the dialog before main. The main form's OnClose
// never appears in the log.
TEST_F(Loops, TerminateEndsTheModalLoopAtOnceThenTheMainLoop) {
  MainAndDialog w;
  TForm* later = Application.CreateForm<TForm>();
  std::vector<std::string> log;
  auto note = [&](const std::string& what) {
    log.push_back(what + "@" + std::to_string(ClockNow()));
  };
  w.main->OnClose = [&] { note("main form's OnClose"); };
  w.main->OnDestroy = [&] { note("main destroyed"); };
  w.dialog->OnDestroy = [&] { note("dialog destroyed"); };
  later->OnShow = [&] { note("later shown"); };
  w.timer.OnTimer = [&] {
    w.timer.SetEnabled(false);
    note("modal opens");
    w.dialog->ShowModal();
    note("modal returned");
    EXPECT_FALSE(w.dialog->Visible());
    later->ShowModal();  // after Terminate: returns at once, shows nothing
    note("second modal returned");
    EXPECT_FALSE(later->Visible());
  };
  TTimer terminator;
  terminator.SetInterval(2500);
  terminator.OnTimer = [&] {
    note("terminate");
    Application.Terminate();
    EXPECT_TRUE(Application.Terminated());
  };
  Application.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"modal opens@1000", "terminate@2500",
                                           "modal returned@2500", "second modal returned@2500",
                                           "dialog destroyed@2500", "main destroyed@2500"}));
}

// Run shows only the first form created. A close request on it runs OnClose once, destroys both
// forms and leaves no main form.
TEST_F(Loops, RunShowsTheMainFormOnceAndClosingItEndsTheProgram) {
  TForm* main = Application.CreateForm<TForm>();
  TForm* other = Application.CreateForm<TForm>();
  main->SetBounds(0, 0, 100, 100);
  int shows = 0, closes = 0, destroyed = 0;
  main->OnShow = [&] { ++shows; };
  main->OnClose = [&] { ++closes; };
  main->OnDestroy = [&] { ++destroyed; };
  other->OnDestroy = [&] { ++destroyed; };
  ScheduleAt(100, [&] {
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(other->Visible());
    RequestClose(*main);  // the window manager's close button
  });
  Application.Run();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(Application.MainForm(), nullptr);
}

TEST_F(Loops, CloseRequestIsRefusedWhenOnCloseRaises) {
  TForm* main = ShownForm(0, 0, 100, 100);
  // A second window of its own, which the system can ask to close.
  TForm* dialog = Application.CreateForm<TForm>();
  // With no host the dialog is a window of its own, so it can receive a close request directly.
  dialog->SetHost(nullptr);
  dialog->SetBounds(10, 10, 50, 50);
  dialog->Show();
  int attempts = 0;
  dialog->OnClose = [&] {
    if (++attempts == 1) throw EInOutError("Cannot write Start.ini");
  };
  // The first request fails because OnClose throws: the error is recorded and the dialog stays
  // shown. The second request succeeds.
  RequestClose(*dialog);
  Application.ProcessMessages();
  EXPECT_TRUE(dialog->Visible());
  EXPECT_EQ(errors, std::vector<std::string>{"Cannot write Start.ini"});
  RequestClose(*dialog);
  Application.ProcessMessages();
  EXPECT_FALSE(dialog->Visible());
  EXPECT_TRUE(main->Visible());
  EXPECT_FALSE(Application.Terminated()) << "only the main form ends the program";
  EXPECT_EQ(attempts, 2);
}

// The close request for the main window arrives at 100 while the hosted dialog is modal. Main's
// OnClose runs, the program is terminated, and ShowModal returns at that moment.
TEST_F(Loops, CloseRequestForTheWindowEndsTheProgramUnderAHostedModalForm) {
  MainAndDialog w;
  int mainCloses = 0;
  w.main->OnClose = [&] { ++mainCloses; };
  ScheduleAt(100, [&] { RequestClose(*w.main); });
  w.dialog->ShowModal();
  EXPECT_EQ(mainCloses, 1);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(ClockNow(), 100);
}

// Each exception is caught by the loop, recorded in order, and the loop continues. The first tick
// throws, the second clicks the label whose handler throws, the scheduled call throws at 2500, and
// the third tick terminates.
TEST_F(Loops, ErrorsInHandlersAreReportedAndTheLoopGoesOn) {
  TForm* main = ShownForm(0, 0, 100, 100);
  TLabel* label = LabelOn(main, 0, 0);
  label->OnClick = [] { throw std::out_of_range("vector index"); };
  TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    if (ticks == 1) throw EInOutError("Read beyond end of file");
    if (ticks == 2) ClickAt(*label, 1, 1);
    if (ticks == 3) Application.Terminate();
  };
  ScheduleAt(2500, [] { throw EConvertError("'x' is not a valid integer value"); });
  Application.Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(errors, (std::vector<std::string>{"Read beyond end of file", "vector index",
                                              "'x' is not a valid integer value"}));
}

// The error from OnShow is reported but does not undo Show.
TEST_F(Loops, ShowEventErrorLeavesTheFormShown) {
  TForm* form = Application.CreateForm<TForm>();
  form->OnShow = [] { throw EInOutError("Players.dat"); };
  form->Show();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(errors, std::vector<std::string>{"Players.dat"});
}

// There is no timer and nothing scheduled, so the clock has nothing to advance to and Run throws
// instead of waiting.
TEST_F(Loops, ALoopWithNothingToWaitForFailsInsteadOfHanging) {
  TForm* main = Application.CreateForm<TForm>();
  main->SetBounds(0, 0, 10, 10);
  EXPECT_THROW(Application.Run(), EInvalidOperation);
}

// After DestroyForms, Terminated is false again, so each round can create a main form and run
// afresh.
TEST_F(Loops, DestroyFormsAllowsAFreshRun) {
  for (int round = 0; round < 2; ++round) {
    TForm* main = Application.CreateForm<TForm>();
    main->SetBounds(0, 0, 10, 10);
    ScheduleAt(10, [] { Application.Terminate(); });
    Application.Run();
    EXPECT_EQ(Application.MainForm(), nullptr);
    Application.DestroyForms();
    EXPECT_FALSE(Application.Terminated());
  }
}

}  // namespace
