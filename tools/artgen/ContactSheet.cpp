// The contact sheet: every committed picture decoded from its file and shown with
// its name and size, small ones enlarged; the water run through every piece as
// the game draws it; a mock-up of the main window in play; the sounds' waves.
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Art.h"
#include "Catalogue.h"
#include "rules/Plansza.h"
#include "rules/Uklad.h"

namespace art {
namespace {

// Builds dir/name.ext and decodes it with a reader, which also keeps the decoder's error text. It
// throws runtime_error naming the path if decoding fails, and converts the result to ARGB32 so all
// images are handled in one format.
QImage Load(const std::string& dir, const std::string& name, const char* ext) {
  const QString path = QString::fromStdString(dir + "/" + name + "." + ext);
  QImageReader reader(path);
  QImage img = reader.read();
  if (img.isNull())
    throw std::runtime_error("cannot decode " + path.toStdString() + ": " +
                             reader.errorString().toStdString());
  return img.convertToFormat(QImage::Format_ARGB32);
}

// Places labelled tiles left to right, wrapping at the sheet's width.
class Layout {
 public:
  // width is the full sheet width in pixels. Tiles wrap before crossing the right margin.
  explicit Layout(int width) : width_(width) {}

  // Closes the current row, records a heading item with a null image at the left margin, and
  // reserves 34 pixels for the heading.
  void Section(const QString& title) {
    NewRow();
    items_.push_back({QImage(), title, QPoint(kMargin, y_), true});
    y_ += 34;
  }
  // Zoom uses nearest-neighbour scaling so enlarged pixels stay sharp. A tile's width is the
  // larger of the image and its label. For example, a 64-pixel image at zoom 2 with a 150-pixel
  // label takes 150 plus the gap.
  void Add(const QImage& img, const QString& label, int zoom) {
    const QImage scaled =
        zoom == 1 ? img
                  : img.scaled(img.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int labelWidth = QFontMetrics(Comic(13, true)).horizontalAdvance(label) + 8;
    const int w = std::max(scaled.width(), labelWidth);
    // Only the fit check wraps. An item wider than the sheet is still placed, alone, at the start
    // of a new row.
    if (x_ + w > width_ - kMargin) NewRow();
    // The image is placed kLabel pixels below the row top, leaving room for its label above it.
    items_.push_back({scaled, label, QPoint(x_, y_ + kLabel), false});
    x_ += w + kGap;
    rowHeight_ = std::max(rowHeight_, scaled.height() + kLabel);
  }
  QImage Render() {
    // Closing the last row adds its height to y_, which fixes the sheet height.
    NewRow();
    QImage sheet(width_, y_ + kMargin, QImage::Format_RGB32);
    sheet.fill(QColor(96, 100, 108));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Item& it : items_) {
      if (it.heading) {
        p.setFont(Comic(24, true));
        p.setPen(Qt::white);
        p.drawText(it.at + QPoint(0, 26), it.label);
        continue;
      }
      p.setFont(Comic(13, true));
      p.setPen(QColor(255, 255, 210));
      // Labels sit 6 pixels above their image, within the kLabel band.
      p.drawText(it.at + QPoint(0, -6), it.label);
      p.drawImage(it.at, it.image);
    }
    return sheet;
  }

 private:
  static constexpr int kMargin = 16, kGap = 22, kLabel = 22;
  struct Item {
    QImage image;
    QString label;
    QPoint at;
    bool heading;
  };
  // Advances only when the row holds something, so back-to-back sections or a section at the very
  // start add no empty gap.
  void NewRow() {
    if (rowHeight_ > 0) y_ += rowHeight_ + kGap;
    x_ = kMargin;
    rowHeight_ = 0;
  }
  int width_;
  // x_ and y_ are the next free position, and rowHeight_ is the tallest tile in the current row,
  // including its label band.
  int x_ = kMargin, y_ = kMargin, rowHeight_ = 0;
  std::vector<Item> items_;
};

// Reports the decoded size, not the zoomed one, with the zoom appended only above 1. For example,
// an 8×12 image at zoom 8 reads "name  8x12  (x8)".
QString SizeLabel(const std::string& name, const QImage& img, int zoom) {
  QString s =
      QString("%1  %2x%3").arg(QString::fromStdString(name)).arg(img.width()).arg(img.height());
  if (zoom > 1) s += QString("  (x%1)").arg(zoom);
  return s;
}

// --- The water run, drawn as the board drawing draws it ----------------------------

struct WaterBitmaps {
  QImage horizontal, vertical, bends;
};

enum Dir { kUp = 1, kRight = 2, kDown = 3, kLeft = 4 };

// Draws one water strip at a fixed cross-axis position (y 15 for horizontal strips, x 14 for
// vertical ones) and at offset at along the flow.
void Strip(QPainter& p, const WaterBitmaps& w, bool horizontal, int at) {
  if (horizontal) {
    p.drawImage(at, 15, w.horizontal);
  } else {
    p.drawImage(14, at, w.vertical);
  }
}

// Steps by 3 pixels towards to, including both ends. The loop stops only on exact equality, so to
// - from must be a multiple of 3. For example, 2 to 38 draws 13 strips.
void Run(QPainter& p, const WaterBitmaps& w, bool horizontal, int from, int to) {
  const int step = from <= to ? 3 : -3;
  for (int v = from;; v += step) {
    Strip(p, w, horizontal, v);
    if (v == to) break;
  }
}

// Frame 0 copies a 13×13 block from the left of the bends sheet. Any other frame takes 12 columns
// starting at 13·frame + 1 and stretches them into 13, so frame 2 reads source columns 27 to 38.
void Patch(QPainter& p, const WaterBitmaps& w, int frame) {
  if (frame == 0) {
    p.drawImage(14, 15, w.bends, 0, 0, 13, 13);
  } else {
    p.drawImage(QRectF(14, 15, 13, 13), w.bends, QRectF(13 * frame + 1, 0, 12, 13));
  }
}

// The whole run of water through piece (1 to 7) entered flowing in dir.
void FillPiece(QPainter& p, const WaterBitmaps& w, int piece, int dir) {
  // Pieces 1 to 3 share the straight runs, and only piece 1 adds the centre patch. Each of pieces
  // 4 to 7 tests one entry direction, and any other direction takes its else branch. Piece numbers
  // outside 1 to 7 draw nothing.
  const bool across = dir == kRight || dir == kLeft;
  switch (piece) {
    case 1:
    case 2:
    case 3:
      if (across) {
        Run(p, w, true, dir == kRight ? 2 : 38, dir == kRight ? 38 : 2);
      } else {
        Run(p, w, false, dir == kDown ? 3 : 39, dir == kDown ? 39 : 3);
      }
      if (piece == 1) Patch(p, w, 0);
      return;
    case 4:
      if (dir == kRight) {
        Run(p, w, true, 2, 23), Strip(p, w, true, 24), Patch(p, w, 1);
        Run(p, w, false, 28, 37), Strip(p, w, false, 39);
      } else {
        Run(p, w, false, 39, 18), Patch(p, w, 1), Run(p, w, true, 11, 2);
      }
      return;
    case 5:
      if (dir == kRight) {
        Run(p, w, true, 2, 23), Strip(p, w, true, 24), Patch(p, w, 2), Run(p, w, false, 12, 3);
      } else {
        Run(p, w, false, 3, 21), Strip(p, w, false, 23), Patch(p, w, 2), Run(p, w, true, 11, 2);
      }
      return;
    case 6:
      if (dir == kUp) {
        Run(p, w, false, 39, 18), Patch(p, w, 3), Run(p, w, true, 27, 36), Strip(p, w, true, 38);
      } else {
        Run(p, w, true, 38, 17), Strip(p, w, true, 16), Patch(p, w, 3);
        Run(p, w, false, 28, 37), Strip(p, w, false, 39);
      }
      return;
    case 7:
      if (dir == kDown) {
        Run(p, w, false, 3, 24), Strip(p, w, false, 25), Patch(p, w, 4);
        Run(p, w, true, 27, 36), Strip(p, w, true, 38);
      } else {
        Run(p, w, true, 38, 17), Strip(p, w, true, 16), Patch(p, w, 4), Run(p, w, false, 12, 3);
      }
      return;
  }
}

// Cuts the zero-based k-th cell from a sheet whose cells lie side by side in one row, so k 2
// starts at x 2·CellSize.
QImage Frame(const QImage& sheet, int k) {
  return sheet.copy(CellSize * k, 0, CellSize, CellSize);
}

QImage Flooded(const QImage& sheet, int k, const WaterBitmaps& w, int piece, int dir) {
  // The conversion gives a separate image to paint on, so the loaded sheet is left unchanged.
  QImage cell = Frame(sheet, k).convertToFormat(QImage::Format_RGB32);
  QPainter p(&cell);
  FillPiece(p, w, piece, dir);
  return cell;
}

const char* DirName(int d) {
  // Indexed by the Dir values 1 to 4. Index 0 is empty, so d must be 0 to 4.
  static const char* names[] = {"", "up", "right", "down", "left"};
  return names[d];
}

// --- The main window in play ---------------------------------------------------------

QImage MockUp(const std::string& dir, const WaterBitmaps& w) {
  // Composes the main window from the committed files: the board at its place, a half-flooded
  // pipeline, loose and fixed pieces, the score digits, the gauge and the queue.
  QImage screen = Load(dir, "TloRurmistrz", "jpg").convertToFormat(QImage::Format_RGB32);
  const QImage board = Load(dir, "Plansza", "jpg");
  const QImage pieces = Load(dir, "Elementy", "jpg");
  const QImage fixed = Load(dir, "Zaznaczone", "jpg");
  const QImage floodedSheet = Load(dir, "WylewkiZalane", "jpg");
  const QImage digits = Load(dir, "Cyfry", "jpg");
  const QImage bands = Load(dir, "Wskaznik", "jpg");
  const QImage back = Load(dir, "TloWskaznik", "jpg");
  QPainter p(&screen);
  p.drawImage(PlaceBoard.FullLeft, PlaceBoard.FullTop, board);
  // Converts 1-based column and row numbers to pixels on the board. Cell (1, 1) is the board's
  // top-left corner.
  auto cell = [](int c, int r) {
    return QPoint(PlaceBoard.FullLeft + (c - 1) * BoardPitch,
                  PlaceBoard.FullTop + (r - 1) * BoardPitch);
  };
  // A short pipeline from a source to an outlet, half flooded.
  struct Laid {
    int c, r, piece, dir;  // dir 0: dry
  };
  const Laid run[] = {{3, 3, 6, kUp},   {4, 3, 2, kRight}, {5, 3, 1, kRight}, {6, 3, 4, kRight},
                      {6, 4, 3, kDown}, {6, 5, 7, 0},      {7, 5, 2, 0},      {8, 5, 5, 0}};
  p.drawImage(cell(3, 4), Frame(floodedSheet, 10 - 8));  // source 10, water leaving upwards
  for (const Laid& l : run) {
    // A laid piece with a direction is drawn flooded from that entry, and one with direction 0 is
    // drawn dry.
    const QImage f =
        l.dir ? Flooded(pieces, l.piece - 1, w, l.piece, l.dir) : Frame(pieces, l.piece - 1);
    p.drawImage(cell(l.c, l.r), f);
  }
  p.drawImage(cell(8, 4), Frame(pieces, 12 - 1));  // outlet 12, water must come up into it
  p.drawImage(cell(10, 7), Frame(fixed, 0));
  p.drawImage(cell(4, 9), Frame(fixed, 3));
  p.drawImage(cell(11, 2), Frame(pieces, 6 - 1));
  p.drawImage(cell(2, 10), Frame(pieces, 3 - 1));
  // The red 44×44 frame outlines cell (2, 10).
  p.setPen(QColor(255, 0, 0));
  p.drawRect(QRect(cell(2, 10), QSize(44, 44)));
  // Score 1240, centred on the strip as the score display places it.
  const QString score = "1240";
  // Centres the digits in the score strip. With 4 digits, the left edge is (strip width - 4·digit
  // width)/2 from the strip's start, and each digit's value selects its column in the digit sheet.
  const int left = (ScoreStripWidth - DigitWidth * int(score.size())) / 2 + ScoreStripLeft;
  for (int i = 0; i < score.size(); ++i)
    p.drawImage(left + DigitWidth * i, PlaceScore.FullTop, digits,
                DigitWidth * score[i].digitValue(), 0, DigitWidth, DigitHeight);
  // Gauge at tick 20.
  p.drawImage(GaugeSlot.Left, GaugeSlot.Top, back);
  // Each tick sits 8 pixels higher than the last, stretching a 7-row band into 8 rows for ticks up
  // to 24. Ticks 1 to 12 and 13 to 24 take different bands, so with 20 ticks the last branch is
  // never reached.
  for (int t = 1; t <= 20; ++t) {
    const QRectF target(192, 376 - 8 * t, 6, 8);
    if (t <= 12)
      p.drawImage(target, bands, QRectF(0, 17, 6, 7));
    else if (t <= 24)
      p.drawImage(target, bands, QRectF(0, 9, 6, 7));
    else
      p.drawImage(target, bands, QRectF(0, 0, 6, 8));
  }
  // Queue: upper left, upper right, current.
  p.drawImage(67 + 5, 270 + 11, Frame(pieces, 4 - 1));
  p.drawImage(67 + 57, 270 + 11, Frame(pieces, 1 - 1));
  p.drawImage(67 + 31, 270 + 62, Frame(pieces, 7 - 1));
  return screen;
}

QImage StatsMockUp(const std::string& dir, bool withNamePanel) {
  QImage img = Load(dir, "Statystyka", "jpg").convertToFormat(QImage::Format_RGB32);
  QPainter p(&img);
  QFont f("Liberation Sans");
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 0));
  // y is the top of the text, and the font ascent is added to convert it to the baseline that
  // drawText expects.
  auto text = [&](int x, int y, const char* s) {
    p.drawText(x, y + QFontMetrics(p.font()).ascent(), QString::fromUtf8(s));
  };
  if (withNamePanel) {
    text(85, 30, "Koniec gry");
    f.setBold(false);
    p.setFont(f);
    const char* lines[] = {"Twój wynik jest bardzo wysoki",   "i kwalifikuje Cię do wpisania",
                           "na listę dziesięciu najlepszych", " graczy. Gratulacje.",
                           "Podaj imię, pod którym chcesz",   "być uwieczniony na liście graczy."};
    const int ys[] = {60, 80, 100, 120, 150, 170};
    for (int i = 0; i < 6; ++i) text(50, ys[i], lines[i]);
    const QImage panel = Load(dir, "PanelPseudo", "jpg");
    p.drawImage(StatsNamePanel.Left, StatsNamePanel.Top, panel, 0, 0, StatsNamePanel.Width,
                StatsNamePanel.Height);
    // A white box with black text mimics the name input field over the panel.
    p.fillRect(QRect(48, 229, 113, 21), Qt::white);
    p.setPen(Qt::black);
    text(52, 233, "Gracz");
  } else {
    text(98, 25, "Statystyka");
    f.setBold(false);
    p.setFont(f);
    // Ten rows 20 pixels apart with scores from 2000 down to 200. Each score is right-aligned at x
    // 190 by subtracting its advance.
    for (int i = 1; i <= 10; ++i) {
      const QString name = QString("Gracz %1").arg(i);
      const QString score = QString::number(2200 - 200 * i);
      p.drawText(30, 30 + 20 * i + QFontMetrics(f).ascent(), name);
      p.drawText(190 - QFontMetrics(f).horizontalAdvance(score),
                 30 + 20 * i + QFontMetrics(f).ascent(), score);
    }
  }
  return img;
}

QImage LevelDoneMockUp(const std::string& dir) {
  QImage img = Load(dir, "Statystyka", "jpg").convertToFormat(QImage::Format_RGB32);
  QPainter p(&img);
  p.drawImage(StatsNextPanel.Left, StatsNextPanel.Top, Load(dir, "PanelNastepny", "jpg"), 0, 0,
              StatsNextPanel.Width, StatsNextPanel.Height);
  return img;
}

// --- Sounds ------------------------------------------------------------------------------

QImage WaveImage(const std::string& dir, const std::string& name, QString& label) {
  // Reads the header at fixed offsets for the canonical 44-byte PCM layout: channels at 22, rate
  // at 24, bits at 34, data size at 40, samples from 44, all little-endian. b.at throws if the
  // file is shorter than an offset it reads.
  const Bytes b = ReadFile(dir + "/" + name + ".wav");
  auto u16 = [&](std::size_t at) { return unsigned(b.at(at)) | unsigned(b.at(at + 1)) << 8; };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const unsigned channels = u16(22), rate = u32(24), bits = u16(34), dataSize = u32(40);
  const std::size_t count = dataSize / (bits / 8);
  label = QString("%1  %2-bit %3 Hz %4 ch  %5 s")
              .arg(QString::fromStdString(name))
              .arg(bits)
              .arg(rate)
              .arg(channels)
              .arg(double(count) / rate, 0, 'f', 3);
  QImage img(600, 110, QImage::Format_RGB32);
  img.fill(QColor(24, 28, 36));
  QPainter p(&img);
  p.setPen(QColor(60, 70, 90));
  p.drawLine(0, 55, 600, 55);
  p.setPen(QColor(120, 220, 160));
  for (int x = 0; x < 600; ++x) {
    double lo = 0, hi = 0;
    // Column x covers samples count·x/600 up to count·(x+1)/600, so with 1200 samples column 5
    // spans samples 10 and 11. With fewer samples than columns, each column still reads at least
    // one.
    const std::size_t a = count * std::size_t(x) / 600, z = count * std::size_t(x + 1) / 600;
    for (std::size_t i = a; i < std::max(z, a + 1) && i < count; ++i) {
      const double v =
          bits == 8 ? (b.at(44 + i) - 128) / 128.0 : std::int16_t(u16(44 + 2 * i)) / 32768.0;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
    p.drawLine(x, int(55 - hi * 52), x, int(55 - lo * 52));
  }
  return img;
}

}  // namespace

void WriteContactSheet(const std::string& dir, const std::string& outPath) {
  Layout sheet(1960);
  // Decodes a file, lays it on magenta so any transparency shows, labels it with the decoded size
  // and returns the image for further use.
  auto show = [&](const std::string& name, const char* ext, int zoom) {
    const QImage img = Load(dir, name, ext);
    QImage onGrey(img.size(), QImage::Format_RGB32);
    onGrey.fill(QColor(255, 0, 255));  // transparent icon pixels show as magenta
    QPainter(&onGrey).drawImage(0, 0, img);
    sheet.Add(onGrey, SizeLabel(name, img, zoom), zoom);
    return img;
  };

  sheet.Section("Piece sheets");
  show("Elementy", "jpg", 2);
  show("Zaznaczone", "jpg", 2);
  show("WylewkiZalane", "jpg", 2);

  sheet.Section("Water, gauge, digits, queue, icon, tiles");
  show("WodaPoziom", "bmp", 8);
  show("WodaPion", "bmp", 8);
  show("Zalamania", "bmp", 8);
  show("Wskaznik", "jpg", 8);
  const QImage gaugeBack = show("TloWskaznik", "jpg", 1);
  sheet.Add(gaugeBack.copy(0, 0, 6, 40), "TloWskaznik rows 0..39 (x8)", 8);
  show("Cyfry", "jpg", 2);
  show("Kolejne", "jpg", 2);
  show("MAINICON", "ico", 6);
  const QImage tile = Load(dir, "TloBig", "jpg");
  // A 2×2 tiling shows whether the backdrop tile's edges join without a seam.
  QImage tiled(2 * BackdropTileSize, 2 * BackdropTileSize, QImage::Format_RGB32);
  {
    QPainter p(&tiled);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) p.drawImage(BackdropTileSize * x, BackdropTileSize * y, tile);
  }
  sheet.Add(tiled, "TloBig 100x100 tiled 2x2 (x2)", 2);
  show("PanelPseudo", "jpg", 2);
  show("PanelNastepny", "jpg", 2);

  sheet.Section("Launcher icons, each drawn at its size (small ones magnified)");
  for (int size : kLauncherIconSizes)
    show("Ikona" + std::to_string(size), "png", size <= 24 ? 4 : size <= 64 ? 2 : 1);

  sheet.Section("Water run through every piece (x3): entry direction under each");
  const WaterBitmaps w{Load(dir, "WodaPoziom", "bmp"), Load(dir, "WodaPion", "bmp"),
                       Load(dir, "Zalamania", "bmp")};
  const QImage pieces = Load(dir, "Elementy", "jpg");
  const QImage fixed = Load(dir, "Zaznaczone", "jpg");
  // Two entry directions per piece, 1 to 7, indexed by piece - 1. Each one is drawn as its own
  // flooded tile.
  const int entries[7][2] = {{kRight, kDown}, {kRight, kLeft}, {kDown, kUp},  {kRight, kUp},
                             {kRight, kDown}, {kUp, kLeft},    {kDown, kLeft}};
  for (int piece = 1; piece <= 7; ++piece)
    for (int e : entries[piece - 1]) {
      sheet.Add(Flooded(pieces, piece - 1, w, piece, e),
                QString("%1 %2").arg(piece).arg(DirName(e)), 3);
    }
  {
    // The first fixed frame is flooded twice, across and then upwards, so both runs appear in one
    // tile.
    QImage twice = Flooded(fixed, 0, w, 1, kRight);
    QPainter p(&twice);
    FillPiece(p, w, 1, kUp);
    sheet.Add(twice, "16 right+up", 3);
  }
  // Fixed pieces 4 to 7 are flooded from their first listed entry and labelled as piece + 15,
  // which gives 19 to 22.
  for (int piece = 4; piece <= 7; ++piece)
    sheet.Add(Flooded(fixed, piece - 1, w, piece, entries[piece - 1][0]),
              QString("%1 %2").arg(piece + 15).arg(DirName(entries[piece - 1][0])), 3);

  sheet.Section("Main window in play (mock-up), statistics dialog views");
  sheet.Add(MockUp(dir, w), "TloRurmistrz + Plansza + pieces + digits + gauge + queue", 1);
  sheet.Add(StatsMockUp(dir, false), "Statystyka: top ten", 1);
  sheet.Add(StatsMockUp(dir, true), "Statystyka: game over", 1);
  sheet.Add(LevelDoneMockUp(dir), "Statystyka: level done", 1);

  sheet.Section("Full pictures");
  show("TloRurmistrz", "jpg", 1);
  show("Plansza", "jpg", 1);
  show("OProgramie", "jpg", 1);
  show("OGrze", "jpg", 1);
  show("OAutorze", "jpg", 1);

  sheet.Section("Sounds");
  for (const char* name : {"Zrzarte", "Komplet", "KoniecGry"}) {
    QString label;
    const QImage wave = WaveImage(dir, name, label);
    sheet.Add(wave, label, 1);
  }

  // Saving to a path that cannot be written throws. On success the output path and sheet size are
  // printed.
  const QImage out = sheet.Render();
  if (!out.save(QString::fromStdString(outPath), "PNG"))
    throw std::runtime_error("cannot write " + outPath);
  std::printf("%s %dx%d\n", outPath.c_str(), out.width(), out.height());
}

}  // namespace art
