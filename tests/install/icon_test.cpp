// The icon theme's pictures and the window's icon come from one piece of
// art: the installed pictures must show exactly what the window shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>

#include "shell/game_window.h"

namespace varnelle {
namespace {

QString IconFile(const QString& size, const QString& suffix) {
  return QStringLiteral(VARNELLE_ICON_DIR "/hicolor/%1/apps/varnelle.%2").arg(size, suffix);
}

QImage Png(int size) {
  return QImage(IconFile(QString("%1x%1").arg(size), "png")).convertToFormat(QImage::Format_ARGB32);
}

// The window's icon at its own size, as the window system gets it.
QImage WindowIcon() {
  GameWindow window(Edition::A, "");
  return window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(Icons, TheInstalled32PictureIsTheWindowIcon) {
  const QImage installed = Png(32);
  ASSERT_FALSE(installed.isNull());
  EXPECT_EQ(installed, WindowIcon());
}

class LargerIcon : public ::testing::TestWithParam<int> {};

// Whole-pixel scaling: each art pixel becomes a square of equal pixels.
TEST_P(LargerIcon, RepeatsEachPixelOfTheArt) {
  const int size = GetParam();
  const QImage big = Png(size);
  ASSERT_EQ(big.size(), QSize(size, size));
  const QImage art = Png(32);
  const int n = size / 32;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      ASSERT_EQ(big.pixel(x, y), art.pixel(x / n, y / n)) << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargerIcon, ::testing::Values(64, 128, 256),
                         [](const auto& info) { return std::to_string(info.param); });

// Each pixel of the small picture is one of the pixels of its 2 x 2 block.
TEST(Icons, TheSmallPictureKeepsColoursOfItsBlock) {
  const QImage small = Png(16);
  const QImage art = Png(32);
  ASSERT_EQ(small.size(), QSize(16, 16));
  int opaque = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb p = small.pixel(x, y);
      if (qAlpha(p) == 0) continue;
      ++opaque;
      bool fromBlock = false;
      for (int d = 0; d < 4; ++d) fromBlock |= art.pixel(2 * x + d % 2, 2 * y + d / 2) == p;
      EXPECT_TRUE(fromBlock) << x << ", " << y;
    }
  }
  EXPECT_GT(opaque, 16 * 16 / 3);
}

// An SVG of unit squares painted at one unit per pixel; its view box must
// be the given size.
QImage PaintedSvg(const QString& size, const QString& name, int side) {
  QFile file(IconFile(size, "svg").replace("varnelle.svg", name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  QImage painted(side, side, QImage::Format_ARGB32);
  painted.fill(Qt::transparent);
  QXmlStreamReader svg(&file);
  int squares = 0;
  while (!svg.atEnd()) {
    if (svg.readNext() != QXmlStreamReader::StartElement) continue;
    if (svg.name() == QLatin1String("svg")) {
      EXPECT_EQ(svg.attributes().value("viewBox"), QString("0 0 %1 %1").arg(side));
      continue;
    }
    EXPECT_EQ(svg.name(), QLatin1String("rect"));
    const auto a = svg.attributes();
    const QRect r(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(),
                  a.value("height").toInt());
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) {
        painted.setPixel(x, y, QColor(a.value("fill").toString()).rgba());
      }
    }
    ++squares;
  }
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  EXPECT_GT(squares, 0);
  return painted;
}

// The scalable icon's squares, painted at one unit per pixel, give the art.
TEST(Icons, TheScalablePictureIsTheArtsPixels) {
  EXPECT_EQ(PaintedSvg("scalable", "varnelle.svg", 32), Png(32));
}

// The symbolic icon is one colour where the half-size picture is dark (its
// outline and band) and clear everywhere else.
TEST(Icons, TheSymbolicPictureIsTheSmallPicturesDarkPixels) {
  const QImage symbolic = PaintedSvg("symbolic", "varnelle-symbolic.svg", 16);
  const QImage small = Png(16);
  int dark = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb p = small.pixel(x, y);
      const bool isDark = qAlpha(p) != 0 && qRed(p) + qGreen(p) + qBlue(p) < 3 * 0x80;
      dark += isDark;
      EXPECT_EQ(symbolic.pixel(x, y), isDark ? QColor("#bebebe").rgba() : 0u) << x << ", " << y;
    }
  }
  EXPECT_GT(dark, 16);  // more than a speck: the outline at least
}

// Sizes that are no whole multiple of the art show the largest picture that
// is, centred, on clear pixels.
struct PaddedCase {
  int size;
  int picture;
};

class PaddedIcon : public ::testing::TestWithParam<PaddedCase> {};

TEST_P(PaddedIcon, CentresTheLargestWholePixelPicture) {
  const auto [size, picture] = GetParam();
  const QImage padded = Png(size);
  ASSERT_EQ(padded.size(), QSize(size, size));
  const QImage inner = Png(picture);
  const int margin = (size - picture) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool inside =
          x >= margin && x < margin + picture && y >= margin && y < margin + picture;
      ASSERT_EQ(padded.pixel(x, y), inside ? inner.pixel(x - margin, y - margin) : 0u)
          << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaddedIcon,
                         ::testing::Values(PaddedCase{22, 16}, PaddedCase{24, 16},
                                           PaddedCase{48, 32}),
                         [](const auto& info) { return std::to_string(info.param.size); });

}  // namespace
}  // namespace varnelle
