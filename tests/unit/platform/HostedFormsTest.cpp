// Forms hosted in the main form's window, and the zoom: where a hosted form
// stands and what it shows, where the keys go while it is shown modally, and
// controls placed and clicked in game pixels at a zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestInput.h"
#include "tests/unit/platform/PlatformTest.h"

namespace {

class HostedForms : public PlatformTest {
 protected:
  // The zoom is set back to 1 after the base tear-down, so a test that zooms leaves the scale as
  // the next test expects it.
  void TearDown() override {
    PlatformTest::TearDown();
    Application.SetZoom(1);
  }
};

constexpr TColor kGreen = RGBColor(0, 160, 0);
constexpr TColor kBlue = RGBColor(0, 0, 200);

// Places a picture control on parent at bounds and fills its whole canvas with one colour, so a
// screenshot shows where it landed.
TImage* FilledPicture(TWinControl* parent, const TRect& bounds, TColor color) {
  auto* image = new TImage(parent);
  image->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  image->Canvas().Brush.Color = color;
  image->Canvas().FillRect(Rect(0, 0, bounds.Width(), bounds.Height()));
  return image;
}

// Grabs a fresh screenshot on each call, so the pixel shows the form as it is at that moment.
TColor PixelOf(TForm& form, int x, int y) {
  TBitmap shot;
  form.Grab(shot);
  return shot.Canvas().Pixel(x, y);
}

// Bounds 50,40 with size 100x80 cover x 50..149 and y 40..119, so those corners are blue and the
// pixels one step outside are green. Centring on the 300x200 host gives (300-100)/2 = 100 and
// (200-80)/2 = 60.
TEST_F(HostedForms, ALaterFormIsAPanelOfTheMainWindowAboveEverythingThere) {
  TForm* main = ShownForm(0, 0, 300, 200);
  FilledPicture(main, Rect(0, 0, 300, 200), kGreen);
  TForm* dialog = Application.CreateForm<TForm>();
  ASSERT_TRUE(dialog->Hosted());
  EXPECT_EQ(dialog->Host(), main);
  EXPECT_FALSE(main->Hosted());
  dialog->SetBounds(50, 40, 100, 80);
  FilledPicture(dialog, Rect(0, 0, 100, 80), kBlue);
  dialog->Show();
  Application.ProcessMessages();

  EXPECT_EQ(PixelOf(*main, 50, 40), kBlue);
  EXPECT_EQ(PixelOf(*main, 149, 119), kBlue);
  EXPECT_EQ(PixelOf(*main, 49, 40), kGreen);
  EXPECT_EQ(PixelOf(*main, 150, 119), kGreen);

  dialog->Hide();
  dialog->CenterOnScreen();  // on its host, not on the screen
  EXPECT_EQ(dialog->Left(), 100);
  EXPECT_EQ(dialog->Top(), 60);
}

// Both scheduled presses are sent to the main window while ShowModal runs, yet the dialog receives
// them. Escape closes it, ShowModal returns, and only then does 'S' reach main. The codes are 'N'
// 78, Escape 27 and 'S' 83.
TEST_F(HostedForms, WhileOneIsShownModallyItTakesEveryKeyAndTheWindowNone) {
  TForm* main = ShownForm(0, 0, 300, 200);
  TForm* dialog = Application.CreateForm<TForm>();
  dialog->SetBounds(50, 40, 100, 80);
  std::vector<std::string> keys;
  main->OnKeyDown = [&](TKeyCode key) { keys.push_back("main " + std::to_string(key)); };
  dialog->OnKeyDown = [&](TKeyCode key) {
    keys.push_back("dialog " + std::to_string(key));
    if (key == vkEscape) dialog->Close();
  };
  ScheduleAt(100, [&] { PressKey(*main, 'N'); });
  ScheduleAt(200, [&] { PressKey(*main, vkEscape); });
  dialog->ShowModal();
  PressKey(*main, 'S');
  Application.ProcessMessages();
  EXPECT_EQ(keys, (std::vector<std::string>{"dialog 78", "dialog 27", "main 83"}));
}

// At zoom 2 each game pixel is a 2x2 block, so the image at 10,10 sized 50x40 covers screen pixels
// 20..119 by 20..99. The 201x101 window has a client of 101 (201/2 rounded up) by 51 game pixels.
// Clicks given in game pixels at the image's corners come back unscaled.
TEST_F(HostedForms, AZoomPlacesControlsAtWholeBlocksAndGivesBackGamePixels) {
  TForm* main = ShownForm(0, 0, 201, 101);  // a window is sized in screen pixels
  TImage* image = FilledPicture(main, Rect(10, 10, 60, 50), kBlue);
  std::vector<std::string> downs;
  image->OnMouseDown = [&](TMouseButton, int x, int y) {
    downs.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  Application.SetZoom(2);
  Application.ProcessMessages();

  EXPECT_EQ(image->Left(), 10) << "the game keeps its own pixels";
  EXPECT_EQ(image->Width(), 50);
  EXPECT_EQ(main->Width(), 201);
  EXPECT_EQ(main->ClientWidth(), 101) << "rounded up: the last screen pixel is covered";
  EXPECT_EQ(main->ClientHeight(), 51);
  EXPECT_EQ(PixelOf(*main, 20, 20), kBlue);
  EXPECT_EQ(PixelOf(*main, 119, 99), kBlue);
  EXPECT_NE(PixelOf(*main, 19, 20), kBlue);
  EXPECT_NE(PixelOf(*main, 120, 99), kBlue);

  ClickAt(*image, 0, 0);
  ClickAt(*image, 49, 39);
  Application.ProcessMessages();
  EXPECT_EQ(downs, (std::vector<std::string>{"0,0", "49,39"}));
}

}  // namespace
