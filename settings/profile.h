#pragma once
// Private-profile (INI) files: our own reader and writer of the text form the
// settings file uses, readable by and from the platform's profile functions.
//
// Reading: section and key names match ignoring ASCII case; blanks around
// names, around '=' and around the value are ignored; the first matching
// section and the first matching key in it win; a line starting with ';' is a
// comment; one pair of matching quotes around a value is removed. CR LF, LF
// and a lone CR each end a line, and a UTF-8 byte-order mark is skipped.
// Damaged files read as the platform reads them: a NUL ends a line's text, a
// header names the section up to its last ']', a header with an empty name
// ("[]") is dropped and its keys stay with the section before, a '[' line
// without ']' is a key line, and Ctrl-Z marks at the end of the file are
// ignored.
//
// Writing replaces the key's line where it stands, else adds the key after
// the section's last non-blank line, else adds the section at the end of the
// file; every other byte of the file stays as it was. New lines end in CR LF.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varnelle {

// Longest text a read gives, counted as a double-byte code page counts it:
// one unit for ASCII and half-width katakana, two for any other character.
// A longer value is cut before the character that would cross the limit, so
// a 40-character name always reads back whole.
inline constexpr int kProfileTextLimit = 80;

// How long a save waits for another program's save of the same file before
// it goes ahead on its own.
inline constexpr std::chrono::milliseconds kProfileLockTimeout{2000};

// A byte inside a UTF-8 character, never its first: cuts fall before it.
inline bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The value's optional sign and leading decimal digits, clamped to 16 bits.
// A value without digits reads as 0; a missing key, a key without '=', an
// empty value or a missing file reads as defaultValue (clamped likewise).
int16_t ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                       const std::string& path);

// The value, at most kProfileTextLimit units of it; defaultValue when the key,
// its '=' or the file is missing. An empty value reads as "".
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, const std::string& path);

// Writes key=value into the section, creating section and file as needed.
// Control characters in the value are written as blanks, so a value can never
// add lines of its own. The file is replaced as a whole by renaming a finished
// temporary file over it: a failure leaves the old file as it was. False when
// the file could not be read or written, also when the file is read-only.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path);

struct ProfileEntry {
  std::string_view key;
  std::string value;
};

// Writes the entries in their order, giving the bytes that as many
// WriteProfileString calls in a row would give, with one replacement of the
// file (the folder synced after it). The one temporary file, "<file>.tmp",
// lives only during the save; an advisory lock on it serialises the saves of
// the same file by all processes, and after lockTimeout a save goes ahead
// without it. A symbolic link is followed to the file it names, which a write
// creates when it is missing. False, with the file as it was, when nothing
// could be written.
bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         const std::string& path,
                         std::chrono::milliseconds lockTimeout = kProfileLockTimeout);

// Removes the temporary files a killed save left beside the file (ours and
// the "<file>.tmp<pid>-<n>" of earlier versions), unless a save is running.
void RemoveStrayProfileFiles(const std::string& path);

// Whether the player may write path, asked with the effective user as
// opening it for writing would be. Both the save and the choice of where the
// settings file lives ask it, so they never disagree.
bool WritableByPlayer(const std::string& path);

// text with every control character (below 0x20, and 0x7F) as a blank.
std::string BlankControlCharacters(std::string_view text);

}  // namespace varnelle
