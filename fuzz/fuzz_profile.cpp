// The profile functions on any file: a read never fails, and a write reads
// back as written (or as the writer mends it) while no other key of the
// file changes; a batch of writes gives the bytes of the same writes one by
// one.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "settings/profile.h"

namespace {

using varnelle::ProfileEntry;

constexpr std::string_view kBlanks = " \t\v\f";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool Quoted(std::string_view v) {
  return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

// Names the game could use: letters and digits only.
std::string Name(FuzzedDataProvider& in, const std::vector<std::string>& known) {
  if (!known.empty() && in.ConsumeBool()) {
    return known[in.ConsumeIntegralInRange<size_t>(0, known.size() - 1)];
  }
  std::string name = in.ConsumeRandomLengthString(12);
  name.erase(std::remove_if(name.begin(), name.end(),
                            [](char c) {
                              return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                       (c >= '0' && c <= '9'));
                            }),
             name.end());
  return name.empty() ? "Ostrel" : name;
}

// What the value reads back as: control characters blanked, the blanks
// around it trimmed unless the writer had to quote it, at most 80 units.
std::string Expected(const std::string& value, const std::string& path) {
  std::string blanked = value;
  for (char& c : blanked) c = (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
  const std::string_view trimmed = Trim(blanked);
  std::string out(Quoted(trimmed) ? std::string_view(blanked) : trimmed);
  // The limit itself is the reader's; a read of a file holding just this
  // value gives it.
  const std::string probe = path + ".probe";
  varnelle::fuzz::WriteFile(probe, "[s]\nk=\"" + out + "\"\n");
  std::string limited = varnelle::ReadProfileString("s", "k", "", probe);
  ::unlink(probe.c_str());
  FUZZ_EXPECT(out.compare(0, limited.size(), limited) == 0, out);
  return limited;
}

// Every section and key name that the file's lines could stand for.
void Names(std::string_view file, std::vector<std::string>& sections,
           std::vector<std::string>& keys) {
  while (!file.empty() && sections.size() + keys.size() < 64) {
    const size_t end = std::min(file.find_first_of("\r\n"), file.size());
    std::string_view line = Trim(file.substr(0, end));
    file.remove_prefix(std::min(end + 1, file.size()));
    if (line.empty()) continue;
    const size_t close = line.rfind(']');
    if (line.front() == '[' && close != std::string_view::npos) {
      sections.emplace_back(Trim(line.substr(1, close - 1)));
    } else {
      keys.emplace_back(Trim(line.substr(0, line.find('='))));
    }
  }
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string path = varnelle::fuzz::WorkDir() + "/Ostrel.INI";
  const std::string copy = varnelle::fuzz::WorkDir() + "/copy.ini";
  std::vector<std::string> sections = {"Ostrel"};
  std::vector<std::string> keys = {"Height", "Name1"};
  const std::string section = Name(in, sections);
  std::vector<std::pair<std::string, std::string>> writes;
  for (int i = in.ConsumeIntegralInRange(1, 3); i > 0; --i) {
    writes.emplace_back(Name(in, keys), in.ConsumeRandomLengthString(120));
  }
  const std::string file = in.ConsumeRemainingBytesAsString();
  Names(file, sections, keys);
  varnelle::fuzz::WriteFile(path, file);

  // Reads of any name never fail and stay within the limit.
  std::vector<std::pair<std::pair<std::string, std::string>, std::string>> before;
  for (const std::string& s : sections) {
    for (const std::string& k : keys) {
      std::string v = varnelle::ReadProfileString(s, k, "\x01missing", path);
      (void)varnelle::ReadProfileInt(s, k, -1, path);
      FUZZ_EXPECT(v.size() <= 320, v);
      before.push_back({{s, k}, std::move(v)});
    }
  }

  varnelle::fuzz::WriteFile(copy, file);
  std::vector<ProfileEntry> entries;
  for (const auto& [key, value] : writes) {
    FUZZ_EXPECT(varnelle::WriteProfileString(section, key, value, path), key);
    FUZZ_EXPECT(
        varnelle::ReadProfileString(section, key, "\x01missing", path) == Expected(value, path),
        value);
    entries.push_back({key, value});
  }
  FUZZ_EXPECT(varnelle::WriteProfileStrings(section, entries, copy), section);
  FUZZ_EXPECT(varnelle::fuzz::ReadFile(copy) == varnelle::fuzz::ReadFile(path), file);

  for (const auto& [name, value] : before) {
    bool written = false;
    for (const auto& w : writes) {
      written = written || (SameName(name.first, section) && SameName(name.second, w.first));
    }
    if (written) continue;
    FUZZ_EXPECT(varnelle::ReadProfileString(name.first, name.second, "\x01missing", path) == value,
                name.first + "/" + name.second);
  }
  return 0;
}
