// The canvas and bitmaps: pixel copies are done here by hand so that every copy
// and stretch is exact; text goes through QPainter with the embedded font.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Dib.h"
#include "platform/Fonts.h"
#include "platform/Loop.h"
#include "platform/Pictures.h"
#include "runtime/Runtime.h"

namespace {
int windowZoom = 1;
}

int Zoom() {
  return windowZoom;
}

void SetZoomValue(int value) {
  windowZoom = std::max(value, 1);
}

int GamePixel(int windowPixel) {
  return int(std::floor(double(windowPixel) / windowZoom));
}

QRect GameRect(const QRect& window) {
  return QRect(QPoint(GamePixel(window.left()), GamePixel(window.top())),
               QPoint(GamePixel(window.right()), GamePixel(window.bottom())));
}

QRect WindowRect(const QRect& game) {
  return QRect(game.x() * windowZoom, game.y() * windowZoom, game.width() * windowZoom,
               game.height() * windowZoom);
}

QImage NewPicture(int width, int height) {
  QImage image(std::max(width, 0), std::max(height, 0), kPictureFormat);
  image.fill(Qt::white);
  return image;
}

QColor ToQColor(TColor color) {
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor FromQRgb(QRgb rgb) {
  return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

namespace {
void Tile(QImage& image, const QRect& area, const QImage& pattern);
}

QImage& CanvasTarget::Picture() {
  const QSize size = Size();
  if (!image.isNull() || size.isEmpty()) return image;
  if (pattern.isNull()) {
    Adopt(NewPicture(size.width(), size.height()));
  } else {
    QImage made(size, kPictureFormat);
    Tile(made, made.rect(), pattern);
    Adopt(made);
  }
  return image;
}

QSize CanvasTarget::Size() const {
  if (!image.isNull()) return image.size();
  if (widget) return widget->size() / windowZoom;
  return whiteSize;
}

void CanvasTarget::Adopt(const QImage& whole) {
  image = whole.convertToFormat(kPictureFormat);
  pattern = QImage();
  whiteSize = QSize();
  // The picture covers the whole control: Qt need not clear what lies under it.
  if (widget) widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasTarget::Changed(const QRect& area) {
  const QRect r = area.intersected(QRect(QPoint(0, 0), Size()));
  if (widget && !r.isEmpty()) widget->update(WindowRect(r));
}

namespace {

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The pixel loops below work on pictures' bytes: R, G, B.
constexpr int kPixelBytes = 3;

std::size_t Bytes(int pixels) {
  return std::size_t(pixels) * kPixelBytes;
}
uchar* At(QImage& image, int x, int y) {
  return image.scanLine(y) + Bytes(x);
}
const uchar* At(const QImage& image, int x, int y) {
  return image.constScanLine(y) + Bytes(x);
}

void FillArea(CanvasTarget& target, const QRect& area, TColor color) {
  QImage& image = target.Picture();
  const QRect r = area.intersected(image.rect());
  if (r.isEmpty()) return;
  const uchar rgb[kPixelBytes] = {uchar(RedOf(color)), uchar(GreenOf(color)), uchar(BlueOf(color))};
  uchar* first = At(image, r.left(), r.top());
  for (int x = 0; x < r.width(); ++x) std::memcpy(first + Bytes(x), rgb, kPixelBytes);
  for (int y = r.top() + 1; y <= r.bottom(); ++y)
    std::memcpy(At(image, r.left(), y), first, Bytes(r.width()));
  target.Changed(r);
}

void Tile(QImage& image, const QRect& area, const QImage& tile) {
  const QImage pattern = tile.convertToFormat(kPictureFormat);
  const int pw = pattern.width(), ph = pattern.height();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right();) {
      const int n = std::min(pw - x % pw, area.right() + 1 - x);
      std::memcpy(At(image, x, y), At(pattern, x % pw, y % ph), Bytes(n));
      x += n;
    }
}

void FillWithPattern(CanvasTarget& target, const QRect& area, const QImage& pattern) {
  if (pattern.isNull()) return;
  const QRect whole(QPoint(0, 0), target.Size());
  if (target.image.isNull() && area.contains(whole)) {
    // The control paints a 32-bit pattern fastest, and the pattern is small.
    target.pattern = pattern.convertToFormat(QImage::Format_RGB32);
    if (target.widget) target.widget->setAttribute(Qt::WA_OpaquePaintEvent);
    return target.Changed(whole);
  }
  QImage& image = target.Picture();
  const QRect r = area.intersected(image.rect());
  if (r.isEmpty()) return;
  Tile(image, r, pattern);
  target.Changed(r);
}

// Source column (or row) for destination offset d when n source pixels are
// spread over m: the one under the destination pixel's centre.
int Nearest(int d, int n, int m) {
  return int((std::int64_t(2 * d + 1) * n) / (2 * std::int64_t(m)));
}

// A part of a picture in the window's own pixels (32 bits), which Qt stretches
// by a whole factor quickly; its general path for 24-bit pixels is many times
// slower.
QImage Window32(const QImage& picture, const QRect& part) {
  const QImage view(picture.constScanLine(part.top()) + Bytes(part.left()), part.width(),
                    part.height(), picture.bytesPerLine(), picture.format());
  return view.convertToFormat(QImage::Format_RGB32);
}

// A pattern's brush for a painter whose every pixel is zoom x zoom device
// pixels: the tile is stretched once beforehand, so Qt only repeats it.
QBrush PatternBrush(const QImage& pattern, int zoom) {
  if (zoom == 1) return QBrush(pattern);
  QBrush brush(pattern.scaled(pattern.size() * zoom));
  brush.setTransform(QTransform::fromScale(1.0 / zoom, 1.0 / zoom));
  return brush;
}

}  // namespace

// Qt copies or stretches pixels quickly only within one rectangle of clip; a
// region of several sends every pixel through its general path. Qt leaves out
// what opaque controls on top cover, so the region often has several: each
// rectangle is painted on its own.
void PaintPicture(QPainter& painter, const CanvasTarget& target, const QRegion& region) {
  const bool patterned = target.image.isNull() && !target.pattern.isNull();
  if (target.image.isNull() && !patterned) return;
  // Each picture pixel is this many device pixels: the painter's stretch times
  // the device's own ratio.
  const int zoom = std::max(
      1, int(std::lround(painter.transform().m11() * painter.device()->devicePixelRatio())));
  const QBrush pattern = patterned ? PatternBrush(target.pattern, zoom) : QBrush();
  const QRect whole(QPoint(0, 0), target.Size());
  for (const QRect& area : region) {
    const QRect r = area.intersected(whole);
    if (r.isEmpty()) continue;
    painter.setClipRect(r);
    if (patterned)
      painter.fillRect(r, pattern);
    else if (zoom == 1)
      painter.drawImage(r.topLeft(), target.image, r);
    else
      painter.drawImage(r.topLeft(), Window32(target.image, r));
  }
}

void BlitImage(CanvasTarget& target, int x, int y, const QImage& source) {
  if (x == 0 && y == 0 && !source.isNull() && source.size() == target.Size()) {
    target.Adopt(source);
    target.Changed(source.rect());
    return;
  }
  const QImage from = source.convertToFormat(kPictureFormat);
  QImage& image = target.Picture();
  const QRect r = QRect(x, y, from.width(), from.height()).intersected(image.rect());
  if (r.isEmpty()) return;
  for (int row = r.top(); row <= r.bottom(); ++row)
    std::memcpy(At(image, r.left(), row), At(from, r.left() - x, row - y), Bytes(r.width()));
  target.Changed(r);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  // A shared copy: drawing a picture onto itself then reads the old pixels.
  const QImage source = bitmap.Canvas().Target()->Picture();
  if (!source.isNull()) BlitImage(*target_, x, y, source);
}

void TCanvas::Draw(int x, int y, const TJPEGImage& picture) {
  BlitImage(*target_, x, y, DecodedJpeg(picture.Data()));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
  const int dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // A copy of the source keeps overlapping copies within one picture right.
  const QImage from = source.target_->Picture().copy(ToQRect(src));
  // Pixels whose source lies outside the source picture stay as they are.
  const QRect inside = QRect(src.Left, src.Top, sw, sh)
                           .intersected(source.target_->image.rect())
                           .translated(-src.Left, -src.Top);
  QImage& image = target_->Picture();
  const QRect r = ToQRect(dest).intersected(image.rect());
  if (r.isEmpty()) return;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const int sy = Nearest(y - dest.Top, sh, dh);
    if (sy < inside.top() || sy > inside.bottom()) continue;
    if (sw == dw) {
      // Not stretched across: the row's pixels with a source are one run.
      const int left = std::max(r.left(), dest.Left + inside.left());
      const int right = std::min(r.right(), dest.Left + inside.right());
      if (left <= right)
        std::memcpy(At(image, left, y), At(from, left - dest.Left, sy), Bytes(right + 1 - left));
      continue;
    }
    uchar* out = At(image, 0, y);
    const uchar* in = At(from, 0, sy);
    for (int x = r.left(); x <= r.right(); ++x) {
      const int sx = Nearest(x - dest.Left, sw, dw);
      if (sx >= inside.left() && sx <= inside.right())
        std::memcpy(out + Bytes(x), in + Bytes(sx), kPixelBytes);
    }
  }
  target_->Changed(r);
}

void TCanvas::FrameRect(const TRect& r) {
  if (Brush.Style == bsClear || r.Width() <= 0 || r.Height() <= 0) return;
  FillArea(*target_, QRect(r.Left, r.Top, r.Width(), 1), Brush.Color);
  FillArea(*target_, QRect(r.Left, r.Bottom - 1, r.Width(), 1), Brush.Color);
  FillArea(*target_, QRect(r.Left, r.Top, 1, r.Height()), Brush.Color);
  FillArea(*target_, QRect(r.Right - 1, r.Top, 1, r.Height()), Brush.Color);
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style == bsClear || r.Width() <= 0 || r.Height() <= 0) return;
  if (Brush.Bitmap)
    return FillWithPattern(*target_, ToQRect(r), Brush.Bitmap->Canvas().Target()->Picture());
  FillArea(*target_, ToQRect(r), Brush.Color);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  RequireApplication();
  RegisterEmbeddedFonts();
  QImage& image = target_->Picture();
  if (image.isNull() || text.empty()) return;
  const QFont font = MakeFont(Font);
  const QFontMetrics metrics(font);
  const QString line = QString::fromStdString(text);
  const QRect cell(x, y, metrics.horizontalAdvance(line), metrics.height());
  if (Brush.Style == bsSolid) FillArea(*target_, cell, Brush.Color);
  const QPoint baseline(x, y + metrics.ascent());
  const QRect inked = metrics.boundingRect(line).translated(baseline).adjusted(-1, -1, 1, 1);
  // Qt blends the edges of glyphs into 24-bit pixels a little differently from
  // 32-bit ones: the text is drawn on a 32-bit copy of the pixels it covers, so
  // that it looks as Qt's own text does on the window.
  const QRect area = inked.intersected(image.rect());
  if (!area.isEmpty()) {
    QImage ink = image.copy(area).convertToFormat(QImage::Format_RGB32);
    {
      QPainter painter(&ink);
      painter.setFont(font);
      painter.setPen(ToQColor(Font.Color));
      painter.drawText(baseline - area.topLeft(), line);
    }
    BlitImage(*target_, area.left(), area.top(), ink);
  }
  target_->Changed(cell.united(inked));
}

int TCanvas::TextWidth(const std::string& text) {
  RequireApplication();
  RegisterEmbeddedFonts();
  return QFontMetrics(MakeFont(Font)).horizontalAdvance(QString::fromStdString(text));
}

TColor TCanvas::Pixel(int x, int y) const {
  const QImage& image = target_->Picture();
  if (!image.valid(x, y)) return 0xFFFFFFFFu;
  return FromQRgb(image.pixel(x, y));
}

int TCanvas::Width() const {
  return target_->Size().width();
}
int TCanvas::Height() const {
  return target_->Size().height();
}

// --- TBitmap ----------------------------------------------------------------------

TBitmap::TBitmap() : target_(std::make_unique<CanvasTarget>()), canvas_(target_.get()) {}

TBitmap::TBitmap(int width, int height) : TBitmap() {
  SetSize(width, height);
}

TBitmap::~TBitmap() = default;

// The size is kept apart from the picture: a picture with one side 0 is null in
// Qt and would forget the other side, and bitmaps are sized one side at a time.
int TBitmap::Width() const {
  return width_;
}
int TBitmap::Height() const {
  return height_;
}
void TBitmap::SetWidth(int width) {
  SetSize(width, Height());
}
void TBitmap::SetHeight(int height) {
  SetSize(Width(), height);
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  QImage old = std::move(target_->image);
  target_->image = QImage();
  target_->whiteSize = QSize(width, height);
  // Nothing drawn yet: the white picture is made when first needed.
  if (!old.isNull()) BlitImage(*target_, 0, 0, old);
}

void TBitmap::LoadFromResourceName(const std::string& name) {
  const auto data = FindResourceData(name, RT_BITMAP);
  QImage image = DecodeBmp(data);
  // Compressed or bit-field bitmaps are left to Qt's own reader.
  if (image.isNull() && !image.loadFromData(data.data(), int(data.size()), "BMP"))
    throw EInvalidGraphic("Bitmap image is not valid");
  target_->Adopt(image);
  width_ = target_->image.width();
  height_ = target_->image.height();
}

TCanvas& TBitmap::Canvas() {
  return canvas_;
}
const TCanvas& TBitmap::Canvas() const {
  return canvas_;
}
