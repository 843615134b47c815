// Device-independent bitmaps (.bmp files and the pictures inside .ico files)
// and PNG pictures, read here rather than through Qt's image reader, which
// opens every image plugin on the machine first, a cost start-up need not pay.
#pragma once

#include <QImage>
#include <QList>
#include <cstdint>
#include <span>

// The picture of a .bmp file in 24 bits; null when the file is not one this
// reads (uncompressed, 1, 4, 8, 24 or 32 bits per pixel).
QImage DecodeBmp(std::span<const std::uint8_t> data);
// The picture of a PNG file as ARGB32; null when it is not one.
QImage DecodePng(std::span<const std::uint8_t> data);
// Every picture of an icon file that could be read, as ARGB32.
QList<QImage> DecodeIcon(std::span<const std::uint8_t> data);
// The pictures of an icon resource: a PNG picture, or those of an icon file.
QList<QImage> DecodeIconPictures(std::span<const std::uint8_t> data);
