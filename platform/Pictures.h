// The platform's plumbing of pictures: the Qt side of a canvas's target, colour
// conversions and JPEG decoding. Only platform sources
// include this; it knows nothing of controls.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <span>

#include "platform/Graphics.h"

// A bitmap's picture, or an image control's picture. Pictures are made when
// first drawn on or read, white: a bitmap at its size, a control at its own.
// A picture that covers the whole target is taken over, shared, not copied:
// start-up then decodes each big picture once into the memory it ends in.
// A picture filled whole with a repeated pattern keeps just the pattern until
// something else is drawn on it or read from it; a control paints the pattern.
// Pictures hold R, G, B bytes: nothing needs a fourth byte, and the big
// backgrounds take three quarters of the memory they would with 32-bit pixels.
// A picture in another format is converted when taken over.
constexpr QImage::Format kPictureFormat = QImage::Format_RGB888;

struct CanvasTarget {
  QImage image;                     // kPictureFormat; null until made
  QImage pattern;                   // while unmade: repeated from the corner (RGB32)
  QSize whiteSize;                  // a bitmap's size while its picture is unmade
  QPointer<QWidget> widget;         // the control showing it, if any
  QImage& Picture();                // makes the picture on first use
  QSize Size() const;               // without making the picture
  void Adopt(const QImage& whole);  // takes over a picture of exactly Size()
  void Changed(const QRect& area);  // repaints the area of the control
};

// Every game pixel is Zoom() x Zoom() pixels of the window it shows in;
// pictures and controls are kept in game pixels.
int Zoom();
void SetZoomValue(int zoom);
// Game pixels of a window's pixel, rounded down (also for negative values).
int GamePixel(int windowPixel);
// The rectangle of game pixels that covers a rectangle of window pixels.
QRect GameRect(const QRect& window);
QRect WindowRect(const QRect& game);

QImage NewPicture(int width, int height);  // white
QColor ToQColor(TColor color);
TColor FromQRgb(QRgb rgb);
// Paints the region (the picture's own pixels) of a control's picture; the
// painter may stretch it by a whole factor.
void PaintPicture(QPainter& painter, const CanvasTarget& target, const QRegion& region);
// Copies the whole image to (x, y) of the target, clipped, opaque.
void BlitImage(CanvasTarget& target, int x, int y, const QImage& image);
// Decodes a JPEG picture into a picture; raises EInvalidGraphic.
QImage DecodeJpeg(std::span<const std::uint8_t> data);
// The same, and the pictures of an icon resource (see DecodeIconPictures),
// taken from what DecodeAhead has decoded from the same bytes, or else
// decoded now.
QImage DecodedJpeg(std::span<const std::uint8_t> data);
QList<QImage> DecodedIcon(std::span<const std::uint8_t> data);
