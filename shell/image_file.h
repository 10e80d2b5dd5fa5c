#pragma once
// Reading a picture file into the core's pixel form, with Qt's BMP reader.

#include <string>

#include "rules/platform.h"

namespace varnelle {

// The largest picture file read, in bytes, and what the image reader may
// allocate for the decoded picture, in megabytes. The sprite sheet is 680 by
// 42 pixels: 14 KB as the built-in 4-bit BMP, 114 KB at 32 bits. So no file,
// whatever it declares inside, costs more than a few megabytes.
inline constexpr long kPictureFileLimit = 1024 * 1024;
inline constexpr int kPictureAllocationLimitMB = 1;

// Reads a BMP file, only as a BMP (a PNG named .bmp is not read). False when
// the name does not end in ".bmp" (any case), when the file is missing, is
// not a regular file or is larger than kPictureFileLimit, and when it is no
// BMP the reader can decode within the allocation limit.
bool ReadPixelImage(const std::string& path, PixelImage& image);

}  // namespace varnelle
