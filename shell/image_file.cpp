#include "shell/image_file.h"

#include <QImage>
#include <QImageReader>
#include <QString>

namespace varnelle {

bool ReadPixelImage(const std::string& path, PixelImage& image) {
  QImageReader reader(QString::fromStdString(path));
  QImage picture = reader.read();
  if (picture.isNull()) return false;
  picture = picture.convertToFormat(QImage::Format_RGB32);
  image.width = picture.width();
  image.height = picture.height();
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
    for (int x = 0; x < image.width; ++x) {
      // Our format keeps the alpha byte zero, so pure black is all-zero.
      image.pixels[static_cast<size_t>(y) * image.width + x] = row[x] & 0x00FFFFFFu;
    }
  }
  return true;
}

}  // namespace varnelle
