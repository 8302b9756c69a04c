/*
 * Converts between Windows-1252 bytes and UTF-8 and escapes UTF-8 text for JSON, terminals and
 * XML. One table for bytes 0x80..0x9F serves both directions, and bytes below 0x80 or in
 * 0xA0..0xFF equal their code points. next_code_point is the strict decoder shared by
 * exact_1252_from_utf8, first_without_1252 and is_utf8, while cp1252_from_utf8 decodes without
 * checks. The escapers scan bytes with control_at, which finds C0, DEL and the two-byte C1
 * controls.
 */
#include "tools/text/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace lorvena {
namespace {

// Code points of bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte unused.
constexpr std::array<uint16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t code_point(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  uint16_t mapped = kHigh[byte - 0x80];
  // An unmapped byte 0x8n or 0x9n decodes to the C1 control U+008n or U+009n.
  return mapped != 0 ? mapped : byte;  // unused bytes keep their value
}

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The byte for a code point, or -1 when Windows-1252 has none.
int exact_byte_for(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

// Decodes one well-formed UTF-8 sequence at `at`, advancing it; -1 when
// the bytes there are not one.
int64_t next_code_point(std::string_view text, size_t& at) {
  // `at` must be below text.size(); it moves only on success, so callers stop at the first bad
  // sequence.
  unsigned char lead = static_cast<unsigned char>(text[at]);
  // Leads 0x80..0xC1 (continuation bytes and the overlong-only 0xC0, 0xC1) and 0xF5 upward give 4,
  // which marks them invalid.
  size_t extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                 : lead >= 0xF0 && lead < 0xF5                 ? 3
                                                               : 4;
  // size - at <= extra means the sequence is cut short, e.g. a lone 0xC3 at the end.
  if (extra == 4 || text.size() - at <= extra) return -1;
  // The mask keeps the lead's payload bits; e.g. C3 80: 0xC3 & 0x1F = 3, then (3 << 6) | 0 = 0xC0.
  uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    unsigned char next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and
  // surrogates.
  if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  at += extra + 1;
  return cp;
}

char byte_for(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  if (cp >= 0x80 && cp < 0xA0) return static_cast<char>(cp);
  return '?';
}

}  // namespace

std::string utf8_from_1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) append_utf8(out, code_point(static_cast<unsigned char>(c)));
  return out;
}

std::string cp1252_from_utf8(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // No validation here: the lead alone fixes the length, continuation bits are taken unchecked,
    // and a sequence cut at the end uses only the bytes present.
    size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(byte_for(cp));
    i += extra + 1;
  }
  return out;
}

std::optional<std::string> exact_1252_from_utf8(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    int64_t cp = next_code_point(text, at);
    int byte = cp < 0 ? -1 : exact_byte_for(static_cast<uint32_t>(cp));
    if (byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

std::optional<Unconvertible> first_without_1252(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t start = at;
    int64_t cp = next_code_point(text, at);
    // Malformed text also yields nothing, so only is_utf8 tells it apart from text that converts
    // fully.
    if (cp < 0) return std::nullopt;
    if (exact_byte_for(static_cast<uint32_t>(cp)) < 0) return Unconvertible{start, static_cast<uint32_t>(cp)};
  }
  return std::nullopt;
}

bool is_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();)
    if (next_code_point(text, at) < 0) return false;
  return true;
}

namespace {

// The code point of the control character at `at` (C0, DEL, or a C1 one in
// its two UTF-8 bytes), or -1; `length` its bytes.
int control_at(std::string_view utf8, size_t at, size_t& length) {
  unsigned char u = static_cast<unsigned char>(utf8[at]);
  length = 1;
  if (u < 0x20 || u == 0x7F) return u;
  // C1 controls U+0080..U+009F are encoded as C2 80..C2 9F; a lone C2 at the end is no control and
  // is copied as a byte.
  if (u != 0xC2 || at + 1 >= utf8.size()) return -1;
  unsigned char next = static_cast<unsigned char>(utf8[at + 1]);
  if (next < 0x80 || next > 0x9F) return -1;
  length = 2;
  return next;
}

// Each control character through `escape`, the rest copied.
template <typename Escape>
std::string controls_escaped(std::string_view utf8, Escape escape) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0, length = 1; at < utf8.size(); at += length) {
    int control = control_at(utf8, at, length);
    if (control < 0) out.push_back(utf8[at]);
    else out += escape(control);
  }
  return out;
}

std::string hex_escape(const char* format, int code) {
  // Eight bytes hold the longest result, a backslash, u, four hex digits and the terminator.
  char buf[8];
  std::snprintf(buf, sizeof buf, format, code);
  return buf;
}

}  // namespace

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (size_t at = 0, length = 1; at < utf8.size(); at += length) {
    int control = control_at(utf8, at, length);
    if (control >= 0) out += hex_escape("\\u%04x", control);
    else if (utf8[at] == '"' || utf8[at] == '\\') out += {'\\', utf8[at]};
    else out.push_back(utf8[at]);
  }
  return out + "\"";
}

std::string visible_controls(std::string_view utf8) {
  return controls_escaped(utf8, [](int control) { return hex_escape("\\x%02x", control); });
}

std::string xml_escape(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters are not allowed in XML text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') out.push_back(' ');
        else out.push_back(c);
    }
  }
  return out;
}

}  // namespace lorvena
