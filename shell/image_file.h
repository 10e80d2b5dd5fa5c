#pragma once
// Reading a picture file into the core's pixel form, with Qt's image reader
// (any format it takes).

#include <string>

#include "rules/platform.h"

namespace varnelle {

// False when the file is missing or is no picture Qt can read.
bool ReadPixelImage(const std::string& path, PixelImage& image);

}  // namespace varnelle
