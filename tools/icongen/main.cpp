// icongen: writes the program's icon, drawn from the built-in art, as the
// files a desktop's icon theme looks for:
//
//   icongen OUT-DIR
//
// OUT-DIR/hicolor/NxN/apps/varnelle.png for N = 16, 22, 24, 32, 48, 64, 128
// and 256, OUT-DIR/hicolor/scalable/apps/varnelle.svg and
// OUT-DIR/hicolor/symbolic/apps/varnelle-symbolic.svg. The larger pictures
// repeat each pixel of the 32 x 32 art a whole number of times, so they stay
// as crisp as the art; the 16 x 16 one takes one pixel of each 2 x 2 block
// (the darkest opaque one, so the outline survives). Sizes between those
// (22, 24, 48) show the largest whole-pixel picture that fits, centred on a
// transparent square: a picture scaled by a fraction of a pixel would draw
// some art pixels wider than others or blur them. The SVG is the art's
// pixels as squares; the symbolic icon is the half-size picture's dark
// pixels (the outline and the dark band) in the one colour desktops recolour
// for panels. The window shows the same art, so the desktop and the window
// agree.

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

// The picture drawn with whole pixels: the art at size / 32 (or halved below
// 32), centred on a transparent square of the given size.
QImage Picture(int size) {
  const int drawn = size < kArt ? kArt / 2 : size / kArt * kArt;
  const int margin = (size - drawn) / 2;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(0u);
  for (int y = 0; y < drawn; ++y) {
    for (int x = 0; x < drawn; ++x) {
      image.setPixel(margin + x, margin + y,
                     drawn < kArt ? HalfPixel(x, y) : ArtPixel(x * kArt / drawn, y * kArt / drawn));
    }
  }
  return image;
}

// The symbolic icon's pixels: the half-size picture's dark ones.
bool SymbolicPixel(int x, int y) {
  const uint32_t p = HalfPixel(x, y);
  return Opaque(p) && Brightness(p) < 3 * 0x80;
}

// One square per run of equal opaque pixels in a row, edges kept sharp;
// colour(x, y) gives a pixel's colour as 0xRRGGBB, or -1 where it is clear.
template <typename Colour>
QString Svg(int size, Colour colour) {
  QString out;
  QTextStream s(&out);
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
    << "\" viewBox=\"0 0 " << size << ' ' << size << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size;) {
      const long p = colour(x, y);
      int end = x + 1;
      while (end < size && colour(end, y) == p) ++end;
      if (p >= 0) {
        s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
          << "\" height=\"1\" fill=\"#" << QString::asprintf("%06lx", p) << "\"/>\n";
      }
      x = end;
    }
  }
  s << "</svg>\n";
  return out;
}

QString ScalableSvg() {
  return Svg(kArt, [](int x, int y) -> long {
    const uint32_t p = ArtPixel(x, y);
    return Opaque(p) ? static_cast<long>(p & 0xFFFFFFu) : -1;
  });
}

// Desktops draw a symbolic icon in the text colour of where it shows; the
// file's own grey is the usual stand-in for it.
QString SymbolicSvg() {
  return Svg(kArt / 2, [](int x, int y) -> long { return SymbolicPixel(x, y) ? 0xbebebe : -1; });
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
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString dir = root + QString("%1x%1/apps").arg(size);
    if (!QDir().mkpath(dir) || !Picture(size).save(dir + "/varnelle.png", "PNG")) {
      std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(dir));
      return 1;
    }
  }
  const struct {
    const char* file;
    QString text;
  } svgs[] = {{"scalable/apps/varnelle.svg", ScalableSvg()},
              {"symbolic/apps/varnelle-symbolic.svg", SymbolicSvg()}};
  for (const auto& svg : svgs) {
    const QString path = root + svg.file;
    if (!QDir().mkpath(path.left(path.lastIndexOf('/'))) || !Write(path, svg.text.toUtf8())) {
      std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
