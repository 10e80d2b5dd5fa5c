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

// The scalable icon's squares, painted at one unit per pixel, give the art.
TEST(Icons, TheScalablePictureIsTheArtsPixels) {
  QFile file(IconFile("scalable", "svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QImage painted(32, 32, QImage::Format_ARGB32);
  painted.fill(Qt::transparent);
  QXmlStreamReader svg(&file);
  int squares = 0;
  while (!svg.atEnd()) {
    if (svg.readNext() != QXmlStreamReader::StartElement) continue;
    if (svg.name() == QLatin1String("svg")) {
      EXPECT_EQ(svg.attributes().value("viewBox"), QLatin1String("0 0 32 32"));
      continue;
    }
    ASSERT_EQ(svg.name(), QLatin1String("rect"));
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
  ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  EXPECT_GT(squares, 0);
  EXPECT_EQ(painted, Png(32));
}

}  // namespace
}  // namespace varnelle
