// sheetgen: turns the text art of render/art/ into the C++ data of the
// built-in sprite sheets and the program icon, or into PPM pictures for
// looking at the art.
//
//   sheetgen --upper U.txt --led L.txt --icon I.txt [--cpp OUT.cpp]
//            [--ppm-a A.ppm] [--ppm-b B.ppm] [--ppm-icon ICON.ppm]
//
// An art file is a list of statements, one per line; blank lines and lines
// starting with "//" are skipped between them:
//
//   legend C N [words]       character C stands for palette index N (0-15),
//                            or for a transparent pixel with N "transparent"
//                            (icon only); the words are a reminder
//   sprite NAME X Y W H      followed by exactly H rows of exactly W legend
//                            characters, placed at (X, Y) of the picture
//   fill NAME X Y W H C      the rectangle painted with legend character C
//
// Every pixel of the file's area must be given exactly once. Any fault
// (unknown statement or character, a row of the wrong length, a block
// outside the area, overlapping or missing pixels) stops the program with
// "file:line: message" and exit status 1, which fails the build.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "render/art/art_data.h"
#include "render/art/palette.h"

namespace {

using varnelle::art::kArtWidth;
using varnelle::art::kIconSize;
using varnelle::art::kLedRows;
using varnelle::art::kPalette;
using varnelle::art::kPaletteSize;
using varnelle::art::kUpperRows;

constexpr int kTransparent = kPaletteSize;  // pseudo-index of a see-through pixel
constexpr int kUnset = -1;

struct Area {
  int x, y, w, h;
};

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
  std::cerr << where << ": error: " << message << "\n";
  std::exit(1);
}

// The pixels of one art file: palette indices over its area.
struct Art {
  Area area;
  std::vector<int> index;  // w * h, row by row
  int At(int x, int y) const { return index[(y - area.y) * area.w + (x - area.x)]; }
};

std::string Quote(char c) {
  if (c >= 0x21 && c <= 0x7e) return std::string("'") + c + "'";
  char buf[16];
  std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned char>(c));
  return buf;
}

class Parser {
 public:
  Parser(std::string path, Area area, bool allowTransparent)
      : path_(std::move(path)), allowTransparent_(allowTransparent) {
    art_.area = area;
    art_.index.assign(static_cast<size_t>(area.w) * area.h, kUnset);
    owner_.assign(art_.index.size(), -1);
    legend_.fill(kUnset);
  }

  Art Run() {
    std::ifstream in(path_);
    if (!in) Fail(path_, "cannot open the art file");
    std::string line;
    while (std::getline(in, line)) {
      ++lineNo_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      if (line.rfind("//", 0) == 0) continue;
      std::istringstream words(line);
      std::string keyword;
      words >> keyword;
      if (keyword == "legend") {
        Legend(line);
      } else if (keyword == "sprite") {
        Sprite(words, in);
      } else if (keyword == "fill") {
        FillBlock(words);
      } else {
        Fail(Here(), "unknown statement \"" + keyword +
                         "\" (expected legend, sprite or fill; a sprite block must have "
                         "exactly as many rows as its height)");
      }
    }
    CheckCovered();
    return art_;
  }

 private:
  std::string Here() const { return path_ + ":" + std::to_string(lineNo_); }

  void Legend(const std::string& line) {
    // "legend C N": C is the single character after one blank.
    if (line.size() < 9 || line[6] != ' ' || line[8] != ' ')
      Fail(Here(), "expected \"legend C N\" with a single character C");
    char c = line[7];
    std::istringstream rest(line.substr(9));
    std::string value;
    rest >> value;
    int index = kUnset;
    if (value == "transparent") {
      if (!allowTransparent_) Fail(Here(), "a sprite sheet has no transparent pixels");
      index = kTransparent;
    } else {
      try {
        size_t used = 0;
        index = std::stoi(value, &used);
        if (used != value.size()) index = kUnset;
      } catch (...) {
        index = kUnset;
      }
      if (index < 0 || index >= kPaletteSize)
        Fail(Here(), "palette index \"" + value + "\" is not 0 to 15");
    }
    auto& slot = legend_[static_cast<unsigned char>(c)];
    if (slot != kUnset) Fail(Here(), "character " + Quote(c) + " is already in the legend");
    slot = index;
  }

  Area ReadRect(std::istringstream& words, std::string& name) {
    Area r{};
    if (!(words >> name >> r.x >> r.y >> r.w >> r.h)) Fail(Here(), "expected NAME X Y W H");
    if (r.w <= 0 || r.h <= 0) Fail(Here(), "\"" + name + "\" has an empty size");
    const Area& a = art_.area;
    if (r.x < a.x || r.y < a.y || r.x + r.w > a.x + a.w || r.y + r.h > a.y + a.h) {
      Fail(Here(), "\"" + name + "\" (" + Describe(r) + ") lies outside the file's area (" +
                       Describe(a) + ")");
    }
    return r;
  }

  static std::string Describe(const Area& r) {
    return "x " + std::to_string(r.x) + ", y " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h);
  }

  int IndexOf(char c, int column) {
    int index = legend_[static_cast<unsigned char>(c)];
    if (index == kUnset) {
      Fail(Here(), "unknown character " + Quote(c) + " in column " + std::to_string(column + 1) +
                       " (not in the legend)");
    }
    return index;
  }

  void Put(int x, int y, int index, const std::string& name) {
    size_t at = static_cast<size_t>(y - art_.area.y) * art_.area.w + (x - art_.area.x);
    if (art_.index[at] != kUnset) {
      Fail(Here(), "\"" + name + "\" overlaps \"" + names_[owner_[at]] + "\" at x " +
                       std::to_string(x) + ", y " + std::to_string(y));
    }
    art_.index[at] = index;
    owner_[at] = static_cast<int>(names_.size()) - 1;
  }

  void Sprite(std::istringstream& words, std::ifstream& in) {
    std::string name;
    Area r = ReadRect(words, name);
    names_.push_back(name);
    int headerLine = lineNo_;
    for (int row = 0; row < r.h; ++row) {
      std::string line;
      if (!std::getline(in, line)) {
        Fail(path_ + ":" + std::to_string(headerLine),
             "\"" + name + "\" ends after " + std::to_string(row) + " rows, expected " +
                 std::to_string(r.h));
      }
      ++lineNo_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (static_cast<int>(line.size()) != r.w) {
        Fail(Here(), "row " + std::to_string(row + 1) + " of \"" + name + "\" has " +
                         std::to_string(line.size()) + " characters, expected " +
                         std::to_string(r.w));
      }
      for (int col = 0; col < r.w; ++col) Put(r.x + col, r.y + row, IndexOf(line[col], col), name);
    }
  }

  void FillBlock(std::istringstream& words) {
    std::string name;
    Area r = ReadRect(words, name);
    std::string c;
    if (!(words >> c) || c.size() != 1) Fail(Here(), "expected a single fill character");
    names_.push_back(name);
    int index = IndexOf(c[0], 0);
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) Put(x, y, index, name);
  }

  void CheckCovered() {
    const Area& a = art_.area;
    for (int y = 0; y < a.h; ++y) {
      for (int x = 0; x < a.w; ++x) {
        if (art_.index[static_cast<size_t>(y) * a.w + x] == kUnset) {
          Fail(path_, "no sprite or fill gives the pixel at x " + std::to_string(a.x + x) + ", y " +
                          std::to_string(a.y + y) + " (the file must cover " + Describe(a) + ")");
        }
      }
    }
  }

  std::string path_;
  bool allowTransparent_;
  int lineNo_ = 0;
  Art art_;
  std::vector<int> owner_;  // per pixel: index into names_
  std::vector<std::string> names_;
  std::array<int, 256> legend_;
};

uint32_t Rgb(int index) { return kPalette[index]; }

void WritePpm(const std::string& path, int w, int h, auto pixelAt) {
  std::ofstream out(path, std::ios::binary);
  if (!out) Fail(path, "cannot write");
  out << "P6\n" << w << " " << h << "\n255\n";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t v = pixelAt(x, y);
      char rgb[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
      out.write(rgb, 3);
    }
  }
  if (!out) Fail(path, "cannot write");
}

void WriteHexRows(std::ostream& out, const char* name, int size, const Art& art) {
  out << "const char " << name << "[" << size << " + 1] =\n";
  for (int y = art.area.y; y < art.area.y + art.area.h; ++y) {
    out << "    \"";
    for (int x = 0; x < art.area.w; ++x) out << "0123456789abcdef"[art.At(x, y)];
    out << "\"\n";
  }
  out << "    ;\n\n";
}

void WriteCpp(const std::string& path, const Art& upper, const Art& led, const Art& icon) {
  std::ofstream out(path);
  if (!out) Fail(path, "cannot write");
  out << "// Generated by sheetgen from the text art in render/art/. Do not edit.\n\n"
         "#include \"render/art/art_data.h\"\n\n"
         "namespace varnelle::art {\n\n";
  WriteHexRows(out, "kUpperPixels", kArtWidth * kUpperRows, upper);
  WriteHexRows(out, "kLedPixels", kArtWidth * kLedRows, led);
  out << "const uint32_t kIconPixels[" << kIconSize * kIconSize << "] = {\n";
  for (int y = 0; y < kIconSize; ++y) {
    out << "   ";
    for (int x = 0; x < kIconSize; ++x) {
      int i = icon.At(x, y);
      char buf[16];
      std::snprintf(buf, sizeof buf, " 0x%08X,", i == kTransparent ? 0u : 0xFF000000u | Rgb(i));
      out << buf;
    }
    out << "\n";
  }
  out << "};\n\n}  // namespace varnelle::art\n";
  if (!out) Fail(path, "cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  std::string upperPath, ledPath, iconPath, cppPath, ppmA, ppmB, ppmIcon;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) Fail("sheetgen", "option " + arg + " needs a file name");
    std::string value = argv[++i];
    if (arg == "--upper")
      upperPath = value;
    else if (arg == "--led")
      ledPath = value;
    else if (arg == "--icon")
      iconPath = value;
    else if (arg == "--cpp")
      cppPath = value;
    else if (arg == "--ppm-a")
      ppmA = value;
    else if (arg == "--ppm-b")
      ppmB = value;
    else if (arg == "--ppm-icon")
      ppmIcon = value;
    else
      Fail("sheetgen", "unknown option " + arg);
  }
  if (upperPath.empty() || ledPath.empty() || iconPath.empty())
    Fail("sheetgen",
         "usage: sheetgen --upper U --led L --icon I [--cpp OUT] [--ppm-a|--ppm-b|"
         "--ppm-icon FILE]");

  Art upper = Parser(upperPath, {0, 0, kArtWidth, kUpperRows}, false).Run();
  Art led = Parser(ledPath, {0, kUpperRows, kArtWidth, kLedRows}, false).Run();
  Art icon = Parser(iconPath, {0, 0, kIconSize, kIconSize}, true).Run();

  if (!cppPath.empty()) WriteCpp(cppPath, upper, led, icon);
  auto sheetPixel = [&](int x, int y) {
    return Rgb(y < kUpperRows ? upper.At(x, y) : led.At(x, y));
  };
  if (!ppmA.empty()) WritePpm(ppmA, kArtWidth, kUpperRows + kLedRows, sheetPixel);
  if (!ppmB.empty()) WritePpm(ppmB, kArtWidth, kUpperRows, sheetPixel);
  if (!ppmIcon.empty()) {
    WritePpm(ppmIcon, kIconSize, kIconSize, [&](int x, int y) {
      int i = icon.At(x, y);
      if (i != kTransparent) return Rgb(i);
      return ((x / 4 + y / 4) % 2) ? 0xD8D8D8u : 0xF4F4F4u;  // checkerboard shows see-through
    });
  }
  return 0;
}
