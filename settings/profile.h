#pragma once
// Private-profile (INI) files: our own reader and writer of the settings
// file's text form, with one fixed reading of every damaged line, so that
// both editions and every release agree on what a file says and a save
// writes into the section a read finds instead of adding a second one.
//
// Reading: section and key names match ignoring ASCII case; blanks around
// names, around '=' and around the value are ignored; the first matching
// section and the first matching key in it win; a line starting with ';' is a
// comment; one pair of matching quotes around a value is removed. CR LF, LF
// and a lone CR each end a line, and a UTF-8 byte-order mark is skipped.
// Damaged files read like this: Ctrl-Z is trimmed like a
// blank, a name or value ends at its first NUL (so "[Ostrel\0x]" is the
// section Ostrel), a header names the section up to its last ']', a header
// with an empty name ("[]") is dropped and its keys stay with the section
// before, a '[' line without ']' is a key line, and Ctrl-Z marks at the end
// of the file are ignored.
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
// it gives up and fails.
inline constexpr std::chrono::milliseconds kProfileLockTimeout{2000};

// The largest settings file that is read or replaced, in bytes. The game's
// own file stays under 1 KB; a larger one is not the game's, and reading it
// would only slow the start.
inline constexpr long kProfileFileLimit = 64 * 1024;

enum class ProfileFileStatus {
  kRead,     // a regular file within kProfileFileLimit
  kMissing,  // no such file (a missing file reads as all defaults)
  kRefused,  // not a regular file (a FIFO, a device), or larger than the limit
  kFailed,   // there but unreadable, or a folder
};

// What a read of path (through its symbolic links) would find, asked without
// waiting on a FIFO or reading a device. Reads treat every status but kRead as
// a missing file; writes fail on kRefused and kFailed.
ProfileFileStatus ProfileFileState(const std::string& path);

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
// file (the folder synced after it). An advisory lock on the file serialises
// the saves of the same file by all processes; each save reads the file under
// the lock and writes a temporary file of its own ("<file>.tmp<pid>-<n>",
// made with O_EXCL), which lives only until it is renamed over the file. A
// save that cannot get the lock within lockTimeout fails. A symbolic link is
// followed to the file it names, which a write creates when it is missing.
// False, with the file as it was, when nothing could be written; true only
// when the file holds this save's text.
bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         const std::string& path,
                         std::chrono::milliseconds lockTimeout = kProfileLockTimeout);

// Removes the temporary files a killed save left beside the file (ours and
// the "<file>.tmp" of earlier versions), unless a save is running.
void RemoveStrayProfileFiles(const std::string& path);

// Whether the player may write path, asked with the effective user as
// opening it for writing would be, and, for a file, whether any of its write
// bits is set (root passes every access check, but a 0444 file is meant to
// stay). Both the save and the choice of where the settings file lives ask
// it, so they never disagree.
bool WritableByPlayer(const std::string& path);

// text with every control character (below 0x20, and 0x7F) as a blank.
std::string BlankControlCharacters(std::string_view text);

}  // namespace varnelle
