// Pictures and drawing: colours, rectangles, fonts, brushes, the canvas, bitmaps,
// JPEG pictures and the built-in resources they come from. Qt stays behind the
// implementation; nothing here exposes it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// 0x00RRGGBB.
using TColor = std::uint32_t;
constexpr TColor RGBColor(int r, int g, int b) {
  return (TColor(r & 255) << 16) | (TColor(g & 255) << 8) | TColor(b & 255);
}
constexpr int RedOf(TColor c) {
  return int(c >> 16) & 255;
}
constexpr int GreenOf(TColor c) {
  return int(c >> 8) & 255;
}
constexpr int BlueOf(TColor c) {
  return int(c) & 255;
}
constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);

// Left and top included, right and bottom excluded.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
constexpr TRect Rect(int left, int top, int right, int bottom) {
  return TRect{left, top, right, bottom};
}

struct TPoint {
  int X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

// The embedded Liberation Sans; PixelSize 11 matches the old 8-point UI font.
struct TFont {
  TColor Color = clBlack;
  bool Bold = false;
  int PixelSize = 11;
};

class TBitmap;

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  // When set, FillRect paints this bitmap repeated from the canvas's top-left
  // corner instead of the colour. The bitmap is read at the fill.
  const TBitmap* Bitmap = nullptr;
};

class TJPEGImage;
struct CanvasTarget;  // the picture a canvas draws on (platform internal)

// Draws on a bitmap or on an image control's picture. Everything is clipped to
// the target; drawing on a control's picture repaints only the changed rectangle.
class TCanvas {
 public:
  TFont Font;
  TBrush Brush;

  explicit TCanvas(CanvasTarget* target) : target_(target) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The whole picture at its own size, top-left corner at (x, y), opaque.
  void Draw(int x, int y, const TBitmap& bitmap);
  // Decodes the JPEG picture and draws it at its own size at (x, y).
  void Draw(int x, int y, const TJPEGImage& picture);
  // Copies source rectangle src onto rectangle dest, stretching (nearest
  // neighbour) where the sizes differ.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& src);
  // A one-pixel frame just inside r, in the brush colour.
  void FrameRect(const TRect& r);
  // Fills r with the brush colour or bitmap (nothing when the brush is clear).
  void FillRect(const TRect& r);
  // Text with its top-left corner at (x, y), in the font's colour and style;
  // the background is left alone when the brush style is bsClear, otherwise
  // filled with the brush colour. The text is UTF-8.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text);

  // Reading back, for tests and tools.
  TColor Pixel(int x, int y) const;
  int Width() const;
  int Height() const;

  CanvasTarget* Target() const { return target_; }

 private:
  CanvasTarget* target_;
};

// A 24-bit picture in memory with its canvas.
class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  // Resizing keeps the pixels that still fit; new pixels are white.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);
  // Replaces size and content with the built-in BITMAP resource of that name.
  void LoadFromResourceName(const std::string& name);
  TCanvas& Canvas();
  const TCanvas& Canvas() const;

 private:
  std::unique_ptr<CanvasTarget> target_;
  TCanvas canvas_;
  int width_ = 0;
  int height_ = 0;
};

// --- Built-in resources ---------------------------------------------------------
// Resources are embedded at build time and found by name without regard to
// letter case. The kind is part of the key: a picture and a sound may share a name.
enum TResourceKind : std::uint8_t { RT_RCDATA, RT_BITMAP, RT_WAVE, RT_ICON };

// Bytes of a built-in resource; raises EResNotFound ("Resource <name> not found").
std::span<const std::uint8_t> FindResourceData(const std::string& name, TResourceKind kind);
bool ResourceExists(const std::string& name, TResourceKind kind);

// Starts decoding the named JPEG pictures (RT_RCDATA) and icons (RT_ICON) on
// a thread of its own, before the display is open: drawing one of them, or
// setting the icon, then takes what was decoded ahead instead of decoding
// it again. Each is handed over once; name only what start-up decodes, since
// what is never asked for is kept to the end. A picture that cannot be
// decoded fails where it is drawn, as it would otherwise.
void DecodeAhead(const std::vector<std::string>& pictures, const std::vector<std::string>& icons);

// A read-only stream over a built-in resource.
class TResourceStream {
 public:
  TResourceStream(const std::string& name, TResourceKind kind);
  std::span<const std::uint8_t> Data() const { return data_; }
  std::size_t Size() const { return data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
};

// A JPEG picture: loaded from a stream, decoded by libjpeg when drawn. A picture
// that is not a whole baseline or progressive JPEG (garbage, empty, truncated)
// raises EInvalidGraphic when it is decoded.
class TJPEGImage {
 public:
  void LoadFromStream(const TResourceStream& stream);
  void LoadFromData(std::span<const std::uint8_t> data);
  // Reads the header only.
  int Width() const;
  int Height() const;
  const std::vector<std::uint8_t>& Data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};
