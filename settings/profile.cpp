#include "settings/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace varnelle {

bool WritableByPlayer(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
  // Root passes every access check: a file without any write bit is still
  // one its owner meant to keep as it is.
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || (st.st_mode & 0222) != 0;
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kNewLineEnd = "\r\n";
// Ctrl-Z is trimmed like a blank around names and values: an editor's end
// of file mark left inside a line is no part of a name.
constexpr std::string_view kBlanks = " \t\v\f\x1A";

// Opens a file for reading without waiting on it: a FIFO or a device in
// place of the file must not hold the program. kRead only for a regular file
// of at most kProfileFileLimit bytes.
ProfileFileStatus OpenRegular(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ProfileFileStatus::kMissing
                                                 : ProfileFileStatus::kFailed;
  }
  struct stat st {};
  ProfileFileStatus status = ProfileFileStatus::kRead;
  if (::fstat(fd, &st) != 0) {
    status = ProfileFileStatus::kFailed;
  } else if (S_ISDIR(st.st_mode)) {
    status = ProfileFileStatus::kFailed;  // nothing to read, and no file to replace
  } else if (!S_ISREG(st.st_mode) || st.st_size > kProfileFileLimit) {
    status = ProfileFileStatus::kRefused;
  }
  if (status != ProfileFileStatus::kRead) {
    ::close(fd);
    fd = -1;
  }
  return status;
}

ProfileFileStatus ReadWholeFile(const std::string& path, std::string& content) {
  content.clear();
  int fd = -1;
  const ProfileFileStatus status = OpenRegular(path, fd);
  if (status != ProfileFileStatus::kRead) return status;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return ProfileFileStatus::kFailed;
    }
    content.append(buffer, static_cast<size_t>(n));
    if (content.size() > static_cast<size_t>(kProfileFileLimit)) {
      ::close(fd);  // grew while it was read
      content.clear();
      return ProfileFileStatus::kRefused;
    }
  }
  ::close(fd);
  return ProfileFileStatus::kRead;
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

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write should replace: the end of a chain of symbolic links
// rather than the link itself, so a linked settings file stays linked, also
// when the file the link names does not exist yet. False for a loop.
bool ReplacedPath(const std::string& requested, std::string& path) {
  path = requested;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return false;
    target.resize(static_cast<size_t>(n));
    path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return false;
}

// True when fd is the file that the name stands for.
bool IsNamed(int fd, const std::string& name) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The lock that serialises the saves of every program sharing the file is an
// advisory lock on the settings file itself, held from before the file is
// read until its replacement is in place. A program that got the lock on a
// file another save has meanwhile replaced tries again on the new one, so
// every save reads the file the save before it wrote. A save that cannot get
// the lock in time fails: it never goes ahead alone, so no stalled save can
// later overwrite or undo it. A missing file is created empty for the lock.
// -1 when there is no lock to be had; `created` tells whether this save made
// the file.
int LockSettingsFile(const std::string& path, std::chrono::milliseconds timeout, bool& created) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  created = false;
  for (;;) {
    int fd = -1;
    const ProfileFileStatus status = OpenRegular(path, fd);
    if (status == ProfileFileStatus::kMissing) {
      fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;  // another save made it first
      created = fd >= 0;
    }
    if (fd < 0) return -1;
    bool got = false;
    while (!(got = ::flock(fd, LOCK_EX | LOCK_NB) == 0) && errno == EWOULDBLOCK &&
           std::chrono::steady_clock::now() < deadline) {
      ::usleep(2000);
    }
    if (got && IsNamed(fd, path)) return fd;
    ::close(fd);
    if (!got) return -1;
    created = false;
  }
}

// Our temporary files: "<file>.tmp<pid>-<n>", each made with O_EXCL by one
// save, and the plain "<file>.tmp" of earlier versions.
bool IsTempName(std::string_view name, std::string_view fileName) {
  const std::string prefix = std::string(fileName) + ".tmp";
  if (name.substr(0, prefix.size()) != prefix) return false;
  name.remove_prefix(prefix.size());
  if (name.empty()) return true;
  const size_t dash = name.find('-');
  auto digits = [](std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return dash != std::string_view::npos && digits(name.substr(0, dash)) &&
         digits(name.substr(dash + 1));
}

// Removes the temporary files that killed saves left behind. Called only
// with the lock held, when no other save can be running. Only regular files
// of exactly those names go; none is opened.
void RemoveTemps(const std::string& file) {
  const std::string dir = DirectoryOf(file);
  const std::string fileName = file.substr(file.rfind('/') + 1);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    if (!IsTempName(e->d_name, fileName)) continue;
    const std::string stray = dir + "/" + e->d_name;
    struct stat st {};
    if (::lstat(stray.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stray.c_str());
  }
  ::closedir(d);
}

// A name no other save uses: the process and a count within it.
int CreateTemp(const std::string& file, std::string& temp) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself durable.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Replaces the file by edit(its content) without ever leaving a half-written
// file: the text goes to a fresh temporary file of this save alone, which is
// then renamed over the old one, all under the lock. A file the player may
// not write is refused, although the folder would allow the rename: a
// read-only file is the player's way to keep the settings as they are.
bool ReplaceFile(const std::string& requestedPath,
                 const std::function<std::string(std::string&&)>& edit,
                 std::chrono::milliseconds lockTimeout) {
  std::string path;
  if (!ReplacedPath(requestedPath, path)) return false;
  std::string content;
  // Checked before the lock, so a save that must fail leaves no trace.
  ProfileFileStatus status = ReadWholeFile(path, content);
  if (status == ProfileFileStatus::kFailed || status == ProfileFileStatus::kRefused ||
      (status == ProfileFileStatus::kRead && !WritableByPlayer(path))) {
    return false;
  }
  struct stat dirStat {};
  const std::string dir = DirectoryOf(path);
  if (::stat(dir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) return false;

  bool created = false;
  const int lock = LockSettingsFile(path, lockTimeout, created);
  if (lock < 0) return false;
  RemoveTemps(path);
  // Read again under the lock: another program may just have saved.
  status = ReadWholeFile(path, content);
  bool ok = status == ProfileFileStatus::kRead && (created || WritableByPlayer(path));
  std::string temp;
  const int fd = ok ? CreateTemp(path, temp) : -1;
  ok = ok && fd >= 0;
  struct stat old {};
  if (ok && !created && ::fstat(lock, &old) == 0) {
    // Keep the old file's permissions and, where allowed, its owner.
    (void)::fchmod(fd, old.st_mode & 07777);
    (void)!::fchown(fd, old.st_uid, old.st_gid);
  }
  ok = ok && WriteAll(fd, edit(std::move(content))) && ::fsync(fd) == 0;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (fd >= 0) {
    if (!ok) ::unlink(temp.c_str());
    ok = (::close(fd) == 0) && ok;
  }
  // The empty file made for the lock goes again when nothing came of it.
  if (!ok && created) ::unlink(path.c_str());
  ::close(lock);  // lets the next save go
  if (ok) SyncDirectory(dir);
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

enum class LineKind { kBlank, kComment, kSection, kKey, kOther };

struct Line {
  std::string_view text;    // without its line end
  std::string_view ending;  // "\r\n", "\n", "\r" or "" on a last line without one
  LineKind kind = LineKind::kBlank;
  std::string_view name = {};   // section or key name, trimmed
  std::string_view value = {};  // key value, trimmed
  bool hasValue = false;        // the key line holds '='
};

// A name or value up to its first NUL: a line's bytes are kept whole, but
// names and values are compared and returned as C strings.
std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

// How a line reads: blanks (Ctrl-Z among them) around it, its
// names and its value are trimmed; a header names the section up to its last
// ']' (found past a NUL too), a header with an empty name is no header (its
// lines stay with the section before); a '[' line without ']' is a key line;
// a name or value ends at its first NUL.
Line ClassifyLine(std::string_view text, std::string_view ending) {
  Line line{text, ending};
  const std::string_view t = TrimBlanks(text);
  if (t.empty()) return line;
  if (t.front() == ';') {
    line.kind = LineKind::kComment;
    return line;
  }
  if (t.front() == '\0') {
    line.kind = LineKind::kOther;  // a key without a name
    return line;
  }
  const size_t close = t.front() == '[' ? t.rfind(']') : std::string_view::npos;
  if (close != std::string_view::npos) {
    line.name = UpToNul(TrimBlanks(t.substr(1, close - 1)));
    line.kind = line.name.empty() ? LineKind::kOther : LineKind::kSection;
    return line;
  }
  line.kind = LineKind::kKey;
  const size_t equals = t.find('=');
  line.name = UpToNul(TrimBlanks(t.substr(0, equals)));
  if (equals != std::string_view::npos) {
    line.hasValue = true;
    line.value = UpToNul(TrimBlanks(t.substr(equals + 1)));
  }
  return line;
}

// A profile file cut into lines; the views point into `content`.
struct ParsedFile {
  std::string content;
  std::string_view bom;
  std::vector<Line> lines;
  std::string_view trailer;  // Ctrl-Z marks at the very end, kept there by a write
};

void Parse(ParsedFile& file) {
  std::string_view rest = file.content;
  if (rest.substr(0, kBom.size()) == kBom) {
    file.bom = rest.substr(0, kBom.size());
    rest.remove_prefix(kBom.size());
  }
  const size_t kept = rest.find_last_not_of('\x1A');
  const size_t textSize = kept == std::string_view::npos ? 0 : kept + 1;
  file.trailer = rest.substr(textSize);
  rest = rest.substr(0, textSize);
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
  if (ReadWholeFile(path, file.content) != ProfileFileStatus::kRead) return false;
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

// The length in bytes of the UTF-8 character at the start of s, and its
// width in a double-byte code page: one unit for ASCII and half-width
// katakana, two for any other character. A byte that starts no valid
// character counts as a character of its own.
struct Character {
  size_t bytes;
  int units;
};

Character CharacterAt(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {1, 1};
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > s.size() || lead > 0xF4) return {1, 2};
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (!IsContinuationByte(s[i])) return {1, 2};
    code = (code << 6) | (c & 0x3F);
  }
  const bool halfWidthKatakana = code >= 0xFF61 && code <= 0xFF9F;
  return {length, halfWidthKatakana ? 1 : 2};
}

// The value as the writer puts it in the file: control characters blanked,
// and a value that the reader would unquote wrapped in one more pair of
// quotes so that it reads back as it was.
std::string FileValue(std::string_view value) {
  std::string out = BlankControlCharacters(value);
  if (IsQuoted(TrimBlanks(out))) out = '"' + out + '"';
  return out;
}

// The file's text after key=value is written into the section, changing as
// little as it can: the key's line where it stands, else a new
// line after the section's last non-blank line, else a new section at the
// end. Every other byte stays as it was.
std::string WithKey(std::string content, std::string_view section, std::string_view key,
                    std::string_view value) {
  ParsedFile file;
  file.content = std::move(content);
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
    out += file.trailer;
    return out;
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
  out += file.trailer;
  return out;
}

}  // namespace

std::string BlankControlCharacters(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return out;
}

int16_t ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                       const std::string& path) {
  std::string value;
  if (!FindValue(section, key, path, value) || value.empty()) return Clamp16(defaultValue);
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
  // A character that would cross the limit is left out whole.
  size_t cut = 0;
  int units = 0;
  while (cut < value.size()) {
    const Character c = CharacterAt(std::string_view(value).substr(cut));
    if (units + c.units > kProfileTextLimit) break;
    units += c.units;
    cut += c.bytes;
  }
  value.resize(cut);
  return value;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path) {
  const ProfileEntry entry{key, std::string(value)};
  return WriteProfileStrings(section, std::span(&entry, 1), path);
}

bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         const std::string& path, std::chrono::milliseconds lockTimeout) {
  return ReplaceFile(
      path,
      [&](std::string&& content) {
        for (const ProfileEntry& e : entries)
          content = WithKey(std::move(content), section, e.key, e.value);
        return std::move(content);
      },
      lockTimeout);
}

void RemoveStrayProfileFiles(const std::string& path) {
  std::string file;
  if (!ReplacedPath(path, file)) return;
  // Only while no save runs: a save holds the lock on the file. Without a
  // file no save has begun, and strays wait for the next save.
  int fd = -1;
  if (OpenRegular(file, fd) != ProfileFileStatus::kRead) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsNamed(fd, file)) RemoveTemps(file);
  ::close(fd);
}

ProfileFileStatus ProfileFileState(const std::string& path) {
  std::string file;
  if (!ReplacedPath(path, file)) return ProfileFileStatus::kFailed;
  int fd = -1;
  const ProfileFileStatus status = OpenRegular(file, fd);
  if (fd >= 0) ::close(fd);
  return status;
}

}  // namespace varnelle
