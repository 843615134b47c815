// Controls on a shown form: clicks and mouse events at pixel positions, what a
// disabled or hidden control does with them, edit boxes, pictures and panels as
// the composed window shows them, and the system services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestInput.h"
#include "tests/unit/platform/PlatformTest.h"

namespace {

class Controls : public PlatformTest {};

constexpr TColor kGreen = RGBColor(0, 160, 0);
constexpr TColor kBlue = RGBColor(0, 0, 200);

// A picture the parent owns, at the place given.
TImage* PictureAt(TWinControl* parent, int left, int top, int width, int height) {
  auto* image = new TImage(parent);
  image->SetBounds(left, top, width, height);
  return image;
}
void Paint(TImage* image, TColor color, const TRect& area) {
  image->Canvas().Brush.Color = color;
  image->Canvas().FillRect(area);
}

// The label covers form pixels 20..49 by 20..34 over a picture filling the whole form, so ClickAt
// positions are relative to the label and the picture reports them in form pixels. For example,
// label point (30, 5) lies one past its width of 30 and reaches the picture as 20+30, 20+5 =
// "50,25". The "0:" prefix is how std::to_string prints the default left button here.
TEST_F(Controls, LabelClicksOnReleaseInsideAndNotWhenDisabled) {
  TForm* form = ShownForm(40, 30, 200, 100);
  auto* image = PictureAt(form, 0, 0, 200, 100);
  auto* label = new TLabel(form);
  label->SetBounds(20, 20, 30, 15);
  int clicks = 0;
  std::vector<std::string> imageDowns;
  label->OnClick = [&] { ++clicks; };
  image->OnMouseDown = [&](TMouseButton b, int x, int y) {
    imageDowns.push_back(std::to_string(b) + ":" + std::to_string(x) + "," + std::to_string(y));
  };
  // The cases run in order on the same label, and each starts from the state the one before left
  // behind. Reordering them changes what the later cases test.
  const struct {
    const char* what;
    std::function<void()> act;
    int clicks;
    std::vector<std::string> imageDowns;
  } cases[] = {
      {"click inside", [&] { ClickAt(*label, 29, 14); }, 1, {}},
      {"release outside",
       [&] {
         // Pressing inside and releasing at x 40, past the label's right edge at 30, must give no
         // click.
         MouseDownAt(*label, 5, 5);
         MouseUpAt(*label, 40, 5);
       },
       0,
       {}},
      {"right button", [&] { ClickAt(*label, 5, 5, mbRight); }, 0, {}},
      {"just outside the label goes to the image", [&] { ClickAt(*label, 30, 5); }, 0, {"0:50,25"}},
      {"disabled: the picture beneath takes it",
       [&] {
         // The label stays disabled after this case; the next case enables it again, so that case
         // tests hiding alone.
         label->SetEnabled(false);
         ClickAt(*label, 5, 5);
       },
       0,
       {"0:25,25"}},
      {"hidden",
       [&] {
         label->SetEnabled(true);
         label->Hide();
         ClickAt(*label, 6, 5);
       },
       0,
       {"0:26,25"}},
      {"shown again",
       [&] {
         label->Show();
         // (0, 0) is the label's own top-left pixel and counts as inside, while x 30 in the fourth
         // case counted as outside.
         ClickAt(*label, 0, 0);
       },
       1,
       {}},
  };
  for (const auto& c : cases) {
    clicks = 0;
    imageDowns.clear();
    c.act();
    // Input the helpers leave pending is delivered here, before the counts are read.
    Application.ProcessMessages();
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_EQ(imageDowns, c.imageDowns) << c.what;
  }
  // This holds only because the "hidden" case enabled the label again.
  EXPECT_FALSE(label->Enabled() == false);
}

TEST_F(Controls, ImageReportsButtonsAndPositionsInItsOwnPixels) {
  TForm* form = ShownForm(100, 50, 300, 200);
  auto* panel = new TPanel(form);
  panel->SetBounds(30, 20, 200, 150);
  auto* image = PictureAt(panel, 10, 5, 100, 100);
  std::vector<std::string> log;
  // Any button other than left or right is logged as middle.
  auto button = [](TMouseButton b) {
    return b == mbLeft ? "left" : b == mbRight ? "right" : "middle";
  };
  image->OnMouseDown = [&](TMouseButton b, int x, int y) {
    log.push_back(std::string("down ") + button(b) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  };
  image->OnMouseUp = [&](TMouseButton b, int x, int y) {
    log.push_back(std::string("up ") + button(b) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  };
  image->OnMouseMove = [&](int x, int y) {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  // This is a drag from the picture's first pixel to its last (99, 99 in a 100 x 100 picture).
  // Every event stays with the picture, in its own pixels, however far the panel and form move it
  // on the screen.
  MouseDownAt(*image, 0, 0);
  MouseMoveTo(*image, 99, 99);
  MouseUpAt(*image, 99, 99);
  ClickAt(*image, 44, 7, mbRight);
  ClickAt(*image, 3, 4, mbMiddle);
  Application.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"down left 0,0", "move 99,99", "up left 99,99",
                                           "down right 44,7", "up right 44,7", "down middle 3,4",
                                           "up middle 3,4"}));
  // The offsets add up: x = 100 (form) + 30 (panel) + 10 (picture) + 1 = 141, y = 50 + 20 + 5 + 2
  // = 77. The test thus expects no frame between a form's position and its client area.
  EXPECT_EQ(image->ClientToScreen({1, 2}), (TPoint{100 + 30 + 10 + 1, 50 + 20 + 5 + 2}));
}

// The panel covers form x 30..49 and y 10..29. The front picture covers x 25..34 and y 5..14. The
// inner picture lies at x 25..64 in form pixels but is cut to the panel's columns 30..49 and its
// rows 15..24.
TEST_F(Controls, TheWindowShowsPicturesClippedByPanelsAndPanelsAbovePictures) {
  TForm* form = ShownForm(0, 0, 60, 40);
  auto* back = PictureAt(form, 0, 0, 60, 40);
  // A panel created before a picture of the same parent still lies above it.
  auto* panel = new TPanel(form);
  panel->SetBounds(30, 10, 20, 20);
  auto* front = PictureAt(form, 25, 5, 10, 10);
  // Starting at -5, the inner picture overhangs the panel by 5 pixels on the left and by 15 on the
  // right (-5 + 40 = 35 against a width of 20).
  auto* inner = PictureAt(panel, -5, 5, 40, 10);  // reaches past the panel on both sides
  auto* label = new TLabel(form);
  label->SetBounds(0, 0, 20, 20);  // a click area over the background picture

  Paint(back, kGreen, Rect(0, 0, 60, 40));
  Paint(front, clRed, Rect(0, 0, 10, 10));
  Paint(inner, kBlue, Rect(0, 0, 40, 10));
  EXPECT_EQ(back->Canvas().Width(), 60) << "the picture is made at the control's size";
  EXPECT_EQ(inner->Canvas().Height(), 10);
  Application.ProcessMessages();

  TBitmap shot;
  form->Grab(shot);
  ASSERT_EQ(shot.Width(), 60);
  ASSERT_EQ(shot.Height(), 40);
  const TCanvas& c = shot.Canvas();
  EXPECT_EQ(c.Pixel(5, 5), kGreen) << "seen through the transparent label";
  EXPECT_EQ(c.Pixel(27, 7), clRed) << "the later picture lies over the earlier one";
  // Pixel (31, 11) is inside both the panel and the front picture; only the panel's side is
  // asserted, not its colour.
  EXPECT_NE(c.Pixel(31, 11), clRed) << "the panel lies over the picture created after it";
  EXPECT_EQ(c.Pixel(31, 16), kBlue) << "the panel's picture";
  EXPECT_EQ(c.Pixel(49, 16), kBlue);
  // The panel's right edge is exclusive (30 + 20 = 50), and x 29 is the column just left of its
  // left edge at 30.
  EXPECT_EQ(c.Pixel(50, 16), kGreen) << "clipped at the panel's right edge";
  EXPECT_EQ(c.Pixel(29, 16), kGreen) << "clipped at the panel's left edge";

  // Drawing over part of a picture changes only that part on the window.
  Paint(back, clYellow, Rect(2, 30, 5, 33));
  // Rect is right- and bottom-exclusive, so the yellow covers x 2..4 only. That is why x 5 stays
  // green.
  Application.ProcessMessages();
  form->Grab(shot);
  EXPECT_EQ(shot.Canvas().Pixel(2, 30), clYellow);
  EXPECT_EQ(shot.Canvas().Pixel(5, 30), kGreen);
  EXPECT_EQ(shot.Canvas().Pixel(27, 7), clRed);
}

// A control filled whole with a bitmap brush shows the repeated bitmap on the
// window, exactly, from its own corner, before and after anything is drawn on it.
TEST_F(Controls, PictureFilledWithABitmapBrushShowsTheRepeatedBitmap) {
  // The picture's 31 x 23 size is not a multiple of the 7 x 5 tile (31 = 4*7 + 3, 23 = 4*5 + 3),
  // so the last column and row of tiles are partial and show where the pattern is anchored.
  TForm* form = ShownForm(0, 0, 40, 30);
  auto* image = PictureAt(form, 3, 2, 31, 23);
  TBitmap tile(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      tile.Canvas().Brush.Color = RGBColor(10 * x, 20 * y, 99);
      tile.Canvas().FillRect(Rect(x, y, x + 1, y + 1));
    }
  // The bitmap brush is set only for this one fill and cleared at once, so the canvas keeps no
  // pointer to the local tile for later fills.
  image->Canvas().Brush.Bitmap = &tile;
  image->Canvas().FillRect(Rect(0, 0, 31, 23));
  image->Canvas().Brush.Bitmap = nullptr;
  const auto expectTiled = [&](bool redCorner) {
    Application.ProcessMessages();
    TBitmap shot;
    form->Grab(shot);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 31; ++x) {
        const bool red = redCorner && x == 30 && y == 22;
        // The pattern starts at the picture's corner, not the form's. For example, picture pixel
        // (30, 22) takes tile pixel (30 % 7, 22 % 5) = (2, 2), which is RGB(20, 40, 99), as the
        // next check also reads.
        const TColor want = red ? clRed : RGBColor(10 * (x % 7), 20 * (y % 5), 99);
        ASSERT_EQ(shot.Canvas().Pixel(3 + x, 2 + y), want) << redCorner << " " << x << "," << y;
      }
  };
  expectTiled(false);
  EXPECT_EQ(image->Canvas().Pixel(30, 22), RGBColor(20, 40, 99));
  // Only the last pixel turns red; the second pass checks that nothing else in the window changed
  // with it.
  Paint(image, clRed, Rect(30, 22, 31, 23));
  expectTiled(true);
}

TEST_F(Controls, HiddenPictureLetsTheOneBelowShow) {
  TForm* form = ShownForm(0, 0, 20, 20);
  auto* below = PictureAt(form, 0, 0, 20, 20);
  auto* above = PictureAt(form, 0, 0, 20, 20);
  Paint(below, kGreen, Rect(0, 0, 20, 20));
  Paint(above, clRed, Rect(0, 0, 20, 20));
  TBitmap shot;
  // No messages are pumped before either Grab, so the test expects Grab to compose the controls as
  // they stand at the call.
  form->Grab(shot);
  EXPECT_EQ(shot.Canvas().Pixel(10, 10), clRed);
  above->Hide();
  EXPECT_FALSE(above->Visible());
  form->Grab(shot);
  EXPECT_EQ(shot.Canvas().Pixel(10, 10), kGreen);
}

// A shape draws its outline over the picture beneath without touching the
// picture, and clicks go through it to the picture.
TEST_F(Controls, ShapeIsALayerOverThePictureAndLetsClicksThrough) {
  TForm* form = ShownForm(0, 0, 40, 40);
  auto* image = PictureAt(form, 0, 0, 40, 40);
  Paint(image, kGreen, Rect(0, 0, 40, 40));
  auto* shape = new TShape(form);
  shape->SetBounds(10, 10, 12, 12);
  // With a pen 2 pixels wide, the outline of the 10..21 square takes rows and columns 10, 11, 20
  // and 21. The table probes pixels on both sides of each band, such as (12, 12) and (19, 19)
  // inside and (22, 22) outside.
  shape->SetPen(kBlue, 2);
  int downs = 0;
  image->OnMouseDown = [&](TMouseButton, int, int) { ++downs; };
  TBitmap shot;
  form->Grab(shot);
  const struct {
    int x, y;
    TColor color;
  } pixels[] = {{9, 9, kGreen},   {10, 10, kBlue},  {11, 15, kBlue},
                {12, 12, kGreen}, {20, 12, kBlue},  {21, 21, kBlue},
                {19, 19, kGreen}, {22, 22, kGreen}, {15, 21, kBlue}};
  for (const auto& p : pixels)
    EXPECT_EQ(shot.Canvas().Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
  // The outline lives only in the composed window; the picture's own canvas stays all green.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(image->Canvas().Pixel(x, y), kGreen);
  // Point (10, 10) lies under the shape's outline, yet the press must still reach the picture.
  ClickAt(*image, 10, 10);
  Application.ProcessMessages();
  EXPECT_EQ(downs, 1);
  shape->Hide();
  form->Grab(shot);
  EXPECT_EQ(shot.Canvas().Pixel(10, 10), kGreen);
}

// Keys go to the form while no control has the focus; an edit with the focus
// keeps every key, Escape included; a held key comes once.
TEST_F(Controls, FormTakesTheKeysUnlessAnEditHasTheFocus) {
  TForm* form = ShownForm(0, 0, 200, 50);
  std::vector<TKeyCode> keys;
  form->OnKeyDown = [&keys](TKeyCode key) { keys.push_back(key); };
  for (const TKeyCode key : {vkLeft, vkUp, vkRight, vkDown, vkReturn, vkSpace, vkEscape, vkF1,
                             vkPause, TKeyCode('N'), TKeyCode('P')})
    PressKey(*form, key);
  Application.ProcessMessages();
  EXPECT_EQ(keys, (std::vector<TKeyCode>{vkLeft, vkUp, vkRight, vkDown, vkReturn, vkSpace, vkEscape,
                                         vkF1, vkPause, 'N', 'P'}));

  keys.clear();
  PressKey(*form, 'P');
  // The true flag marks the press as a repeat, and the form must not get it a second time.
  PressKey(*form, 'P', true);  // the keyboard repeating it
  PressKey(*form, 'P', true);
  Application.ProcessMessages();
  EXPECT_EQ(keys, std::vector<TKeyCode>{'P'});

  auto* edit = new TEdit(form);
  edit->SetBounds(5, 5, 150, 20);
  edit->SetFocus();
  keys.clear();
  // 'N' types a lowercase 'n' and Escape changes nothing. Left then moves the caret before the
  // 'n', Space is inserted there, and Return adds nothing, which gives " n".
  for (const TKeyCode key : {TKeyCode('N'), vkEscape, vkLeft, vkSpace, vkReturn})
    PressKey(*form, key);
  Application.ProcessMessages();
  EXPECT_EQ(keys, std::vector<TKeyCode>{});
  EXPECT_EQ(edit->Text(), " n");  // Left moved the edit's caret

  // Hidden, the edit gives the keys back to the form.
  edit->Hide();
  PressKey(*form, 'S');
  Application.ProcessMessages();
  // The keys list was empty, so this checks that 'S' alone reached the form.
  EXPECT_EQ(keys, std::vector<TKeyCode>{'S'});
}

// text is the edit's final contents; offered lists every key the handler saw, in order, before any
// change the handler made to it.
struct EditCase {
  const char* what;
  std::function<void(TEdit&)> act;
  std::string text;
  std::vector<char32_t> offered;
};

TEST_F(Controls, EditOffersEveryTypedKeyToItsHandler) {
  const EditCase cases[] = {
      {"plain typing",
       [](TEdit& e) { TypeText(e, "Gracz A"); },
       "Gracz A",
       {'G', 'r', 'a', 'c', 'z', ' ', 'A'}},
      {"Polish letters", [](TEdit& e) { TypeText(e, "Żółć"); }, "Żółć", {U'Ż', U'ó', U'ł', U'ć'}},
      {"characters without a Windows-1250 byte are refused",
       [](TEdit& e) { TypeText(e, "a日€b"); },
       "a€b",
       {'a', U'€', 'b'}},
      {"the handler swallows digits",
       [](TEdit& e) { TypeText(e, "a1b2"); },
       "ab",
       {'a', '1', 'b', '2'}},
      {"the handler turns x into y", [](TEdit& e) { TypeText(e, "xox"); }, "yoy", {'x', 'o', 'x'}},
      {"Enter and Backspace",
       [](TEdit& e) {
         TypeText(e, "abc");
         PressKey(e, 8);
         PressKey(e, 13);
       },
       "ab",
       {'a', 'b', 'c', 8, 13}},
      {"the length limit",
       [](TEdit& e) {
         e.SetMaxLength(3);
         TypeText(e, "abcdef");
       },
       "abc",
       {'a', 'b', 'c', 'd', 'e', 'f'}},
  };
  TForm* form = ShownForm(0, 0, 200, 50);
  for (const EditCase& c : cases) {
    // Each case gets a new edit that is freed at the end of its iteration, so no earlier text,
    // limit or focus carries over.
    auto edit = std::make_unique<TEdit>(form);
    edit->SetBounds(5, 5, 150, 20);
    std::vector<char32_t> offered;
    // The key is passed by reference: setting it to 0 drops it, and assigning another character
    // inserts that one instead. Only cases typing digits or 'x' are affected.
    edit->OnKeyPress = [&](char32_t& key) {
      offered.push_back(key);
      if (key == '1' || key == '2') key = 0;
      if (key == 'x') key = 'y';
    };
    edit->SetFocus();
    EXPECT_TRUE(edit->Focused());
    c.act(*edit);
    Application.ProcessMessages();
    EXPECT_EQ(edit->Text(), c.text) << c.what;
    EXPECT_EQ(offered, c.offered) << c.what;
  }
}

TEST_F(Controls, EditHandlerThatRaisesLosesTheKey) {
  TForm* form = ShownForm(0, 0, 200, 50);
  auto* edit = new TEdit(form);
  edit->SetText("Ala");
  // The exception from the Enter key is expected to end up in the fixture's errors list. The key
  // is lost, and typing goes on normally afterwards.
  edit->OnKeyPress = [](char32_t& key) {
    if (key == 13) throw EInOutError("Cannot create file");
  };
  edit->SetFocus();
  PressKey(*edit, 13);
  TypeText(*edit, "!");
  Application.ProcessMessages();
  EXPECT_EQ(edit->Text(), "Ala!");
  EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file"});
  // The limit, never set, must still be 0 after the failed handler.
  EXPECT_EQ(edit->MaxLength(), 0);
}

// An edit set up while nobody can see it, as the nickname edit is, keeps what
// it was given for when it is shown.
TEST_F(Controls, EditSetUpWhileHiddenKeepsItsLimitAndText) {
  TForm* form = ShownForm(0, 0, 200, 50);
  auto* panel = new TPanel(form);
  panel->SetBounds(0, 0, 200, 50);
  panel->Hide();
  auto* edit = new TEdit(panel);
  edit->SetBounds(5, 5, 150, 20);
  EXPECT_EQ(edit->Text(), "");
  EXPECT_FALSE(edit->Focused());
  // The limit is set while the panel, and so the edit, is hidden, and must still apply once they
  // are shown.
  edit->SetMaxLength(4);
  EXPECT_EQ(edit->MaxLength(), 4);
  panel->Show();
  edit->SetFocus();
  EXPECT_TRUE(edit->Focused());
  TypeText(*edit, "abcdef");
  Application.ProcessMessages();
  EXPECT_EQ(edit->Text(), "abcd");
  // Lowering the limit below the text's length cuts the text: "abcd" becomes "ab" under a limit of
  // 2.
  edit->SetMaxLength(2);
  EXPECT_EQ(edit->Text(), "ab") << "a lower limit cuts the text";

  auto* second = new TEdit(panel);
  panel->Hide();
  second->SetMaxLength(3);
  // SetText obeys the limit too, cutting "xyzw" to its first 3 characters.
  second->SetText("xyzw");
  EXPECT_EQ(second->Text(), "xyz");
}

TEST_F(Controls, ControlsKeepTheirPlaceSizeHintAndState) {
  // CreateForm is used here rather than ShownForm, so the form stays hidden, as the check below
  // expects.
  TForm* form = Application.CreateForm<TForm>();
  form->SetBounds(120, 80, 300, 200);
  auto* label = new TLabel(form);
  label->SetBounds(7, 8, 9, 10);
  // SetLeft and SetHeight each change one field of the earlier bounds: (7, 8, 9, 10) becomes (11,
  // 8, 9, 12).
  label->SetLeft(11);
  label->SetHeight(12);
  label->SetHint("Minimalizuj");
  EXPECT_EQ((std::vector<int>{label->Left(), label->Top(), label->Width(), label->Height()}),
            (std::vector<int>{11, 8, 9, 12}));
  EXPECT_EQ(label->Hint(), "Minimalizuj");
  EXPECT_TRUE(label->Visible());
  EXPECT_TRUE(label->Enabled());
  label->SetEnabled(false);
  EXPECT_FALSE(label->Enabled());
  EXPECT_FALSE(form->Visible()) << "forms start hidden";
  EXPECT_EQ(form->Left(), 120);
  EXPECT_EQ(form->Top(), 80);
  // The outer width equals the client width set, matching the frameless offsets checked in the
  // picture test.
  form->SetClientSize(640, 480);
  EXPECT_EQ(form->Width(), 640);
  EXPECT_EQ(label->Parent(), form);
}

TEST_F(Controls, ControlsFreedBeforeTheirParentLeaveIt) {
  TForm* form = ShownForm(0, 0, 50, 50);
  auto* panel = new TPanel(form);
  auto kept = std::make_unique<TLabel>(panel);
  new TImage(panel);
  // The label is freed before its panel, so it has to leave the panel's children first; the
  // picture, never kept, goes with the panel.
  kept.reset();
  delete panel;  // frees the picture it still holds
  // The click lands where the freed controls were; the test passes as long as nothing reaches
  // them.
  ClickAt(*form, 5, 5);
  Application.ProcessMessages();
  SUCCEED();
}

TEST_F(Controls, SoundsGoToTheSinkInTests) {
  std::vector<std::string> heard;
  SetSoundSink([&](const std::string& name) { heard.push_back(name); });
  PlayWaveResource("Probe");
  MessageBeep();
  EXPECT_EQ(heard, (std::vector<std::string>{"Probe", "<beep>"}));
  // Clearing the sink sends sounds to the device again.
  SetSoundSink(nullptr);
  // On the real (here: dummy) device, known, unknown and repeated sounds play
  // or stay silent without an error.
  PlayWaveResource("probe");
  PlayWaveResource("probe");
  PlayWaveResource("NoSuchSound");
  MessageBeep();
  EXPECT_TRUE(errors.empty());
}

TEST_F(Controls, WorkAreaIconAndCursor) {
  const TRect screen = GetWorkArea();
  EXPECT_GT(screen.Width(), 0);
  EXPECT_GT(screen.Height(), 0);
  SetWorkAreaOverride(Rect(0, 0, 800, 570));
  EXPECT_EQ(GetWorkArea(), Rect(0, 0, 800, 570));
  // Clearing the override restores the measured work area.
  SetWorkAreaOverride(std::nullopt);
  EXPECT_EQ(GetWorkArea(), screen);
  Application.SetIcon({"IKONA"});
  // "IKONA" loads, while asking for "MAINICON" must throw EResNotFound.
  EXPECT_THROW(Application.SetIcon({"MAINICON"}), EResNotFound);
  // The result is thrown away; the call only has to run.
  GetCursorPos();
}

}  // namespace
