// A tiny program on the platform layer for the end-to-end smoke test: a
// borderless window at a known place with a two-colour picture and a click area.
// Usage: smoke_app LOG_FILE
//   Writes "shown", "clicked" and "destroyed" lines to LOG_FILE. A click on the
//   label ends the program; until then a two-second timer ticks, so the program
//   also serves to measure the idle loop.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Application.h"
#include "platform/Forms.h"

namespace {

constexpr int kFormLeft = 100, kFormTop = 80;
constexpr TColor kLeftColour = RGBColor(200, 30, 40);
constexpr TColor kRightColour = RGBColor(20, 180, 60);

std::string logPath;

void Note(const std::string& line) {
  std::ofstream(logPath, std::ios::app) << line << std::endl;
}

class TSmokeForm : public TForm {
 public:
  TSmokeForm() {
    SetBounds(kFormLeft, kFormTop, 200, 120);
    image_ = new TImage(this);
    image_->SetBounds(10, 10, 80, 60);
    label_ = new TLabel(this);
    label_->SetBounds(120, 40, 40, 30);
    label_->SetHint("Koniec");
    label_->OnClick = [] {
      Note("clicked");
      Application.Terminate();
    };
    OnShow = [this] {
      TCanvas& canvas = image_->Canvas();
      canvas.Brush.Color = kLeftColour;
      canvas.FillRect(Rect(0, 0, 40, 60));
      canvas.Brush.Color = kRightColour;
      canvas.FillRect(Rect(40, 0, 80, 60));
      Note("shown");
    };
    OnDestroy = [] { Note("destroyed"); };
    ticker_.SetInterval(2000);
    ticker_.OnTimer = [this] { ++ticks_; };
  }

 private:
  TImage* image_;
  TLabel* label_;
  TTimer ticker_;
  int ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LOG_FILE\n", argv[0]);
    return 2;
  }
  logPath = argv[1];
  Application.Initialize();
  Application.CreateForm<TSmokeForm>();
  Application.Run();
  return 0;
}
