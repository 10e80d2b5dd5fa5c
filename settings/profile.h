#pragma once
// Private-profile (INI) files: our own reader and writer of the text form the
// settings file uses, readable by and from the platform's profile functions.
//
// Reading: section and key names match ignoring ASCII case; blanks around
// names, around '=' and around the value are ignored; the first matching
// section and the first matching key in it win; a line starting with ';' is a
// comment; one pair of matching quotes around a value is removed. CR LF, LF
// and a lone CR each end a line, and a UTF-8 byte-order mark is skipped.
//
// Writing replaces the key's line where it stands, else adds the key after
// the section's last non-blank line, else adds the section at the end of the
// file; every other byte of the file stays as it was. New lines end in CR LF.

#include <cstdint>
#include <string>
#include <string_view>

namespace varnelle {

// Longest text a read gives, in bytes; a longer value is cut before the
// character that would cross it.
inline constexpr int kProfileTextLimit = 80;

// A byte inside a UTF-8 character, never its first: cuts fall before it.
inline bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The value's optional sign and leading decimal digits, clamped to 16 bits.
// An empty value or one without digits reads as 0; a missing key, a key
// without '=' or a missing file reads as defaultValue (clamped likewise).
int16_t ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                       const std::string& path);

// The value, at most kProfileTextLimit bytes of it; defaultValue when the key,
// its '=' or the file is missing. An empty value reads as "".
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, const std::string& path);

// Writes key=value into the section, creating section and file as needed.
// Control characters in the value are written as blanks, so a value can never
// add lines of its own. The file is replaced as a whole by renaming a finished
// temporary file over it: a failure leaves the old file as it was. False when
// the file could not be read or written.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path);

}  // namespace varnelle
