/*
 * Builds a std::filesystem::path from a name's bytes. On Windows the bytes are widened to UTF-16,
 * as strict UTF-8 first and otherwise as Windows-1252; elsewhere they are taken unchanged.
 */
#include "disk/text_path.h"

#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace lorvena {

#ifdef _WIN32
namespace {

constexpr UINT kWindows1252 = 1252;

// Empty when `text` is not in the code page's form (MB_ERR_INVALID_CHARS).
std::wstring wide(UINT code_page, DWORD flags, std::string_view text) {
  if (text.empty()) return {};
  // Called twice: once to size the output and once to fill it. A failed sizing call, such as
  // invalid UTF-8 under MB_ERR_INVALID_CHARS, gives an empty result.
  int size = MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

}  // namespace

std::filesystem::path text_path(std::string_view text) {
  std::wstring name = wide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  // Empty input stays empty. Only non-empty text that failed as UTF-8 is read again as
  // Windows-1252.
  if (name.empty() && !text.empty()) name = wide(kWindows1252, 0, text);
  return std::filesystem::path(name);
}
#else
std::filesystem::path text_path(std::string_view text) { return std::filesystem::path(std::string(text)); }
#endif

}  // namespace lorvena
