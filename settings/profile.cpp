#include "settings/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace varnelle {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kNewLineEnd = "\r\n";
constexpr std::string_view kBlanks = " \t\v\f";

enum class FileStatus { kRead, kMissing, kFailed };

FileStatus ReadWholeFile(const std::string& path, std::string& content) {
  content.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return (errno == ENOENT || errno == ENOTDIR) ? FileStatus::kMissing : FileStatus::kFailed;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return FileStatus::kFailed;  // a directory in place of the file lands here
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return FileStatus::kRead;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The file a write should replace: the target of a symbolic link rather than
// the link itself, so a linked settings file stays linked.
std::string ReplacedPath(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// Replaces the file at path by content without ever leaving a half-written
// file: the text goes to a fresh file beside it, which is then renamed over
// the old one.
bool ReplaceFile(const std::string& requestedPath, std::string_view content) {
  const std::string path = ReplacedPath(requestedPath);
  struct stat old {};
  const bool hadFile = ::stat(path.c_str(), &old) == 0;
  static unsigned serial = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  if (hadFile) {
    // Keep the old file's permissions and, where allowed, its owner.
    (void)::fchmod(fd, old.st_mode & 07777);
    (void)!::fchown(fd, old.st_uid, old.st_gid);
  }
  bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

enum class LineKind { kBlank, kComment, kSection, kKey };

struct Line {
  std::string_view text;    // without its line end
  std::string_view ending;  // "\r\n", "\n", "\r" or "" on a last line without one
  LineKind kind = LineKind::kBlank;
  std::string_view name = {};   // section or key name, trimmed
  std::string_view value = {};  // key value, trimmed
  bool hasValue = false;        // the key line holds '='
};

Line ClassifyLine(std::string_view text, std::string_view ending) {
  Line line{text, ending};
  const std::string_view t = TrimBlanks(text);
  if (t.empty()) return line;
  if (t.front() == ';') {
    line.kind = LineKind::kComment;
  } else if (t.front() == '[') {
    line.kind = LineKind::kSection;
    const size_t close = t.find(']');
    line.name = TrimBlanks(
        t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  } else {
    line.kind = LineKind::kKey;
    const size_t equals = t.find('=');
    line.name = TrimBlanks(t.substr(0, equals));
    if (equals != std::string_view::npos) {
      line.hasValue = true;
      line.value = TrimBlanks(t.substr(equals + 1));
    }
  }
  return line;
}

// A profile file cut into lines; the views point into `content`.
struct ParsedFile {
  std::string content;
  std::string_view bom;
  std::vector<Line> lines;
};

void Parse(ParsedFile& file) {
  std::string_view rest = file.content;
  if (rest.substr(0, kBom.size()) == kBom) {
    file.bom = rest.substr(0, kBom.size());
    rest.remove_prefix(kBom.size());
  }
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      file.lines.push_back(ClassifyLine(rest, {}));
      break;
    }
    const size_t endLength =
        (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1;
    file.lines.push_back(ClassifyLine(rest.substr(0, end), rest.substr(end, endLength)));
    rest.remove_prefix(end + endLength);
  }
}

constexpr size_t kNone = static_cast<size_t>(-1);

// Index of the first header of the section, or kNone.
size_t FindSection(const ParsedFile& file, std::string_view section) {
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const Line& line = file.lines[i];
    if (line.kind == LineKind::kSection && SameName(line.name, section)) return i;
  }
  return kNone;
}

// One past the section's last line: the next header or the end of the file.
size_t SectionEnd(const ParsedFile& file, size_t header) {
  size_t i = header + 1;
  while (i < file.lines.size() && file.lines[i].kind != LineKind::kSection) ++i;
  return i;
}

size_t FindKey(const ParsedFile& file, size_t header, size_t end, std::string_view key) {
  for (size_t i = header + 1; i < end; ++i) {
    const Line& line = file.lines[i];
    if (line.kind == LineKind::kKey && SameName(line.name, key)) return i;
  }
  return kNone;
}

bool IsQuoteMark(char c) { return c == '"' || c == '\''; }

bool IsQuoted(std::string_view v) {
  return v.size() >= 2 && IsQuoteMark(v.front()) && v.back() == v.front();
}

// The value of the key, unquoted; false when the file, the section, the key
// or its '=' is missing.
bool FindValue(std::string_view section, std::string_view key, const std::string& path,
               std::string& value) {
  ParsedFile file;
  if (ReadWholeFile(path, file.content) != FileStatus::kRead) return false;
  Parse(file);
  const size_t header = FindSection(file, section);
  if (header == kNone) return false;
  const size_t at = FindKey(file, header, SectionEnd(file, header), key);
  if (at == kNone || !file.lines[at].hasValue) return false;
  std::string_view v = file.lines[at].value;
  if (IsQuoted(v)) v = v.substr(1, v.size() - 2);
  value.assign(v);
  return true;
}

int16_t Clamp16(long long v) {
  return static_cast<int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

// The value as the writer puts it in the file: control characters blanked,
// and a value that the reader would unquote wrapped in one more pair of
// quotes so that it reads back as it was.
std::string FileValue(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  if (IsQuoted(TrimBlanks(out))) out = '"' + out + '"';
  return out;
}

}  // namespace

int16_t ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                       const std::string& path) {
  std::string value;
  if (!FindValue(section, key, path, value)) return Clamp16(defaultValue);
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  long long number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    // Past the 16-bit range the exact number no longer matters: it clamps.
    if (number <= INT16_MAX + 1LL) number = number * 10 + (value[i] - '0');
  }
  return Clamp16(negative ? -number : number);
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, const std::string& path) {
  std::string value;
  if (!FindValue(section, key, path, value)) value.assign(defaultValue);
  if (value.size() > static_cast<size_t>(kProfileTextLimit)) {
    // A character that would cross the limit is left out whole: step back
    // over its continuation bytes (at most three in UTF-8).
    size_t cut = kProfileTextLimit;
    for (int back = 0; back < 3 && cut > 0 && IsContinuationByte(value[cut]); ++back) --cut;
    value.resize(cut);
  }
  return value;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path) {
  ParsedFile file;
  if (ReadWholeFile(path, file.content) == FileStatus::kFailed) return false;
  Parse(file);
  const std::string fileValue = FileValue(value);

  std::string out;
  out.reserve(file.content.size() + key.size() + fileValue.size() + section.size() + 8);
  out += file.bom;
  auto emit = [&out](const Line& line) {
    out += line.text;
    out += line.ending;
  };
  auto emitEnding = [&out](const Line& line) {
    out += line.ending.empty() ? kNewLineEnd : line.ending;
  };
  auto emitNewLine = [&out](std::string_view a, std::string_view b, std::string_view c) {
    out += a;
    out += b;
    out += c;
    out += kNewLineEnd;
  };

  const size_t header = FindSection(file, section);
  if (header == kNone) {
    for (const Line& line : file.lines) emit(line);
    if (!file.lines.empty() && file.lines.back().ending.empty()) out += kNewLineEnd;
    emitNewLine("[", section, "]");
    emitNewLine(key, "=", fileValue);
    return ReplaceFile(path, out);
  }

  const size_t end = SectionEnd(file, header);
  const size_t at = FindKey(file, header, end, key);
  size_t insertAfter = kNone;
  if (at == kNone) {
    insertAfter = header;
    for (size_t i = header + 1; i < end; ++i) {
      if (file.lines[i].kind != LineKind::kBlank) insertAfter = i;
    }
  }
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const Line& line = file.lines[i];
    if (i == at) {
      // The key keeps its spelling and its place; only the value changes.
      out += line.name;
      out += '=';
      out += fileValue;
      emitEnding(line);
    } else if (i == insertAfter) {
      out += line.text;
      emitEnding(line);
      emitNewLine(key, "=", fileValue);
    } else {
      emit(line);
    }
  }
  return ReplaceFile(path, out);
}

}  // namespace varnelle
