// The canvas and bitmaps: pixel copies are done here by hand so that every copy
// and stretch is exact; text goes through QPainter with the embedded font.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "platform/Internal.h"
#include "platform/Runtime.h"

QImage NewPicture(int width, int height) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  image.fill(0xFFFFFFFFu);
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
    QImage made(size, QImage::Format_RGB32);
    Tile(made, made.rect(), pattern);
    Adopt(made);
  }
  return image;
}

QSize CanvasTarget::Size() const {
  if (!image.isNull()) return image.size();
  if (widget) return widget->size();
  return whiteSize;
}

void CanvasTarget::Adopt(const QImage& whole) {
  image = whole;
  pattern = QImage();
  whiteSize = QSize();
  // The picture covers the whole control: Qt need not clear what lies under it.
  if (widget) widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasTarget::Changed(const QRect& area) {
  const QRect r = area.intersected(QRect(QPoint(0, 0), Size()));
  if (widget && !r.isEmpty()) widget->update(r);
}

namespace {

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

QRgb* Row(QImage& image, int y) {
  return reinterpret_cast<QRgb*>(image.scanLine(y));
}
const QRgb* Row(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

void FillArea(CanvasTarget& target, const QRect& area, TColor color) {
  QImage& image = target.Picture();
  const QRect r = area.intersected(image.rect());
  if (r.isEmpty()) return;
  const QRgb value = 0xFF000000u | color;
  for (int y = r.top(); y <= r.bottom(); ++y)
    std::fill_n(Row(image, y) + r.left(), r.width(), value);
  target.Changed(r);
}

void Tile(QImage& image, const QRect& area, const QImage& pattern) {
  const int pw = pattern.width(), ph = pattern.height();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* in = Row(pattern, y % ph);
    QRgb* out = Row(image, y);
    for (int x = area.left(); x <= area.right();) {
      const int n = std::min(pw - x % pw, area.right() + 1 - x);
      std::copy_n(in + x % pw, n, out + x);
      x += n;
    }
  }
}

void FillWithPattern(CanvasTarget& target, const QRect& area, const QImage& pattern) {
  if (pattern.isNull()) return;
  const QRect whole(QPoint(0, 0), target.Size());
  if (target.image.isNull() && area.contains(whole)) {
    target.pattern = pattern;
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

}  // namespace

void BlitImage(CanvasTarget& target, int x, int y, const QImage& source) {
  if (x == 0 && y == 0 && source.size() == target.Size() &&
      source.format() == QImage::Format_RGB32) {
    target.Adopt(source);
    target.Changed(source.rect());
    return;
  }
  QImage& image = target.Picture();
  const QRect r = QRect(x, y, source.width(), source.height()).intersected(image.rect());
  if (r.isEmpty()) return;
  for (int row = r.top(); row <= r.bottom(); ++row)
    std::copy_n(Row(source, row - y) + (r.left() - x), r.width(), Row(image, row) + r.left());
  target.Changed(r);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  // A shared copy: drawing a picture onto itself then reads the old pixels.
  const QImage source = bitmap.Canvas().Target()->Picture();
  if (!source.isNull()) BlitImage(*target_, x, y, source);
}

void TCanvas::Draw(int x, int y, const TJPEGImage& picture) {
  BlitImage(*target_, x, y, DecodeJpeg(picture.Data()));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
  const int dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // A copy of the source keeps overlapping copies within one picture right.
  const QImage from = source.target_->Picture().copy(ToQRect(src));
  const QRect sourceInside = QRect(src.Left, src.Top, sw, sh)
                                 .intersected(source.target_->image.rect())
                                 .translated(-src.Left, -src.Top);
  QImage& image = target_->Picture();
  const QRect r = ToQRect(dest).intersected(image.rect());
  if (r.isEmpty()) return;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const int sy = Nearest(y - dest.Top, sh, dh);
    QRgb* out = Row(image, y);
    const QRgb* in = Row(from, sy);
    for (int x = r.left(); x <= r.right(); ++x) {
      const int sx = Nearest(x - dest.Left, sw, dw);
      // Pixels whose source lies outside the source picture stay as they are.
      if (sourceInside.contains(sx, sy)) out[x] = in[sx];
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
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ToQColor(Font.Color));
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
  }
  QRect inked = metrics.boundingRect(line).translated(x, y + metrics.ascent());
  target_->Changed(cell.united(inked.adjusted(-1, -1, 1, 1)));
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
  QImage image;
  if (!image.loadFromData(data.data(), int(data.size()), "BMP"))
    throw EInvalidGraphic("Bitmap image is not valid");
  target_->Adopt(image.convertToFormat(QImage::Format_RGB32));
  width_ = target_->image.width();
  height_ = target_->image.height();
}

TCanvas& TBitmap::Canvas() {
  return canvas_;
}
const TCanvas& TBitmap::Canvas() const {
  return canvas_;
}
