// The sprite file under hostile bytes: whatever a picture file declares, the
// reader reads it only as the format its name says, only when it is a small
// regular file, and never allocates more than a few times the sheet's size.
#include "shell/image_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <fstream>
#include <string>

#include "render/sprite_sheet.h"
#include "tests/settings/temp_dir.h"
#include "tests/support/case_names.h"

namespace varnelle {
namespace {

std::string Encoded(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, format));
  return bytes.toStdString();
}

QImage Sheet(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  return picture;
}

void BigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A 98-byte PNG whose text chunk declares 2 GiB and is cut off after a few
// bytes: a reader that trusts the length allocates and fills all of it.
std::string PngWithACutTextChunk() {
  std::string png = "\x89PNG\r\n\x1A\n";
  BigEndian(png, 13);
  png += "IHDR";
  BigEndian(png, 1);  // width
  BigEndian(png, 1);  // height
  png += std::string("\x08\x02\x00\x00\x00", 5);
  BigEndian(png, 0x907753DEu);  // the header's checksum
  BigEndian(png, 0x7FFFFFFFu);
  png += "tEXtComment";
  png += '\0';
  png.resize(98, 'x');
  return png;
}

// A BMP header that declares a picture of 30000 by 30000 pixels at 32 bits,
// followed by no pixels.
std::string BmpDeclaringAHugePicture() {
  std::string bmp = Encoded(Sheet(2, 2), "bmp").substr(0, 54);
  auto put = [&bmp](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(18, 30000);
  put(22, 30000);
  bmp[28] = 32;
  return bmp;
}

struct PictureCase {
  const char* name;
  std::string (*bytes)();  // nullptr: a FIFO by that name
  const char* fileName;
  bool read;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureFile : public ::testing::TestWithParam<PictureCase> {};

// Each read runs in a child, so that its peak memory is its own and a read
// that waits forever ends with the alarm.
TEST_P(PictureFile, IsReadWithinItsCaps) {
  const PictureCase& c = GetParam();
  testing::TempDir dir;
  const std::string path = dir.File(c.fileName);
  if (c.bytes != nullptr) {
    testing::WriteFile(path, c.bytes());
  } else {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
  }
  long residentBefore = 0;
  std::ifstream("/proc/self/statm") >> residentBefore >> residentBefore;
  residentBefore *= ::sysconf(_SC_PAGESIZE) / 1024;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    PixelImage image;
    const bool read = ReadPixelImage(path, image);
    const bool whole =
        !read || (image.width > 0 && image.pixels.size() == static_cast<size_t>(image.width) *
                                                                static_cast<size_t>(image.height));
    ::_exit(!whole ? 3 : read ? 1 : 0);
  }
  int status = 0;
  struct rusage usage {};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the read did not end: signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), c.read ? 1 : 0);
  // Kilobytes above what the test program held when the child began.
  EXPECT_LT(usage.ru_maxrss - residentBefore, 32 * 1024) << usage.ru_maxrss << " KB at the peak";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFile,
    ::testing::Values(
        PictureCase{"TheSheetAsBmp",
                    [] { return Encoded(Sheet(kSheetWidth, kSheetHeightWithLed), "bmp"); },
                    "T_all2.bmp", true},
        PictureCase{"PngNamedBmp",
                    [] { return Encoded(Sheet(kSheetWidth, kSheetHeightWithLed), "png"); },
                    "T_all2.bmp", false},
        PictureCase{"CutTextChunkDeclaringTwoGiB", PngWithACutTextChunk, "T_all2.bmp", false},
        PictureCase{"OnlyBmpIsRead", PngWithACutTextChunk, "T_all2.png", false},
        PictureCase{"SuffixInCapitals",
                    [] { return Encoded(Sheet(kSheetWidth, kSheetHeightWithoutLed), "bmp"); },
                    "T_ALL2.BMP", true},
        PictureCase{"BmpDeclaringAHugePicture", BmpDeclaringAHugePicture, "T_all2.bmp", false},
        PictureCase{"BmpLargerThanTheFileLimit", [] { return Encoded(Sheet(600, 500), "bmp"); },
                    "T_all2.bmp", false},
        PictureCase{"Fifo", nullptr, "T_all2.bmp", false}),
    testing::CaseName());

}  // namespace
}  // namespace varnelle
