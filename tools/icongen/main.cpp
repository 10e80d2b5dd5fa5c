// icongen: writes the program's icon, drawn from the built-in art, as the
// files a desktop's icon theme looks for:
//
//   icongen OUT-DIR
//
// OUT-DIR/hicolor/NxN/apps/varnelle.png for N = 16, 32, 64, 128 and 256, and
// OUT-DIR/hicolor/scalable/apps/varnelle.svg. The larger pictures repeat each
// pixel of the 32 x 32 art a whole number of times, so they stay as crisp as
// the art; the 16 x 16 one takes one pixel of each 2 x 2 block (the darkest
// opaque one, so the outline survives); the SVG is the art's pixels as
// squares. The window shows the same art, so the desktop and the window agree.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <cstdint>
#include <cstdio>

#include "render/sprite_sheet.h"

namespace {

using varnelle::Icon;
using varnelle::ProgramIcon;

constexpr int kArt = Icon::kSize;

uint32_t ArtPixel(int x, int y) { return ProgramIcon().pixels[y * kArt + x]; }

bool Opaque(uint32_t argb) { return (argb >> 24) != 0; }

int Brightness(uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// The block's pixel that a half-size picture keeps: transparent only when
// most of the block is, else the darkest opaque pixel.
uint32_t HalfPixel(int bx, int by) {
  int clear = 0;
  uint32_t kept = 0;
  bool have = false;
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const uint32_t p = ArtPixel(2 * bx + dx, 2 * by + dy);
      if (!Opaque(p)) {
        ++clear;
      } else if (!have || Brightness(p) < Brightness(kept)) {
        kept = p;
        have = true;
      }
    }
  }
  return clear > 2 || !have ? 0u : kept;
}

QImage Picture(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      image.setPixel(x, y,
                     size < kArt ? HalfPixel(x, y) : ArtPixel(x * kArt / size, y * kArt / size));
    }
  }
  return image;
}

// One square per run of equal opaque pixels in a row, edges kept sharp.
QString Svg() {
  QString out;
  QTextStream s(&out);
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kArt << "\" height=\"" << kArt
    << "\" viewBox=\"0 0 " << kArt << ' ' << kArt << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < kArt; ++y) {
    for (int x = 0; x < kArt;) {
      const uint32_t p = ArtPixel(x, y);
      int end = x + 1;
      while (end < kArt && ArtPixel(end, y) == p) ++end;
      if (Opaque(p)) {
        s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
          << "\" height=\"1\" fill=\"#" << QString::asprintf("%06x", p & 0xFFFFFFu) << "\"/>\n";
      }
      x = end;
    }
  }
  s << "</svg>\n";
  return out;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icongen OUT-DIR\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
  for (int size : {16, 32, 64, 128, 256}) {
    const QString dir = root + QString("%1x%1/apps").arg(size);
    if (!QDir().mkpath(dir) || !Picture(size).save(dir + "/varnelle.png", "PNG")) {
      std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(dir));
      return 1;
    }
  }
  const QString dir = root + "scalable/apps";
  if (!QDir().mkpath(dir) || !Write(dir + "/varnelle.svg", Svg().toUtf8())) {
    std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(dir));
    return 1;
  }
  return 0;
}
