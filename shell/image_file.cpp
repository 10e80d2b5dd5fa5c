#include "shell/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cerrno>

namespace varnelle {

namespace {

constexpr const char* kPictureFormat = "bmp";

// The file's bytes, when it is a regular file within the limit. Opened
// without waiting, so a FIFO by that name cannot hold the program.
bool ReadSmallFile(const std::string& path, QByteArray& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kPictureFileLimit;
  if (ok) {
    bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype got = 0;
    while (ok && got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      got += n > 0 ? n : 0;
    }
  }
  ::close(fd);
  return ok;
}

// The reader's allocation limit is one setting for the whole program; this
// read sets its own and puts the old one back.
class AllocationLimit {
 public:
  explicit AllocationLimit(int megabytes) : old_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(megabytes);
  }
  ~AllocationLimit() { QImageReader::setAllocationLimit(old_); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  int old_;
};

}  // namespace

bool ReadPixelImage(const std::string& path, PixelImage& image) {
  // The one picture file the game reads is a BMP, and the BMP reader keeps
  // to the allocation limit; others do not (libpng allocates what a text
  // chunk declares, 2 GiB from a 98-byte file), so no other is read.
  const QByteArray format = QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
  QByteArray bytes;
  if (format != kPictureFormat || !ReadSmallFile(path, bytes)) return false;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);  // only the format the name says
  QImage picture;
  {
    AllocationLimit limit(kPictureAllocationLimitMB);
    picture = reader.read();
  }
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
