#include "tools/lsp/document_uri.h"

#include "disk/text_path.h"

namespace lorvena {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

#ifdef _WIN32
// "/c:/x" or "c:/x": a path that starts with a drive letter (after the
// slash a file: URI puts before it).
bool has_drive(std::string_view path) {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}
#endif

bool kept(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

std::filesystem::path uri_path(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return std::filesystem::path(std::string(uri));
  uri.remove_prefix(kScheme.size());
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    int hi = 0, lo = 0;
    if (uri[i] == '%' && i + 2 < uri.size() && (hi = hex_value(uri[i + 1])) >= 0 && (lo = hex_value(uri[i + 2])) >= 0) {
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
      continue;
    }
    out.push_back(uri[i]);
  }
#ifdef _WIN32
  // file:///c%3A/x is C:\x; file://host/share/x is the share \\host\share\x.
  if (has_drive(out)) out.erase(0, 1);
  else if (!out.empty() && out[0] != '/') out = "//" + out;
#endif
  return text_path(out).lexically_normal();
}

std::string path_uri(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  // On Windows a drive letter as editors write it, lower case after a slash
  // (file:///c%3A/x); a share's host takes the place of the authority.
  std::string text = path.generic_string();
#ifdef _WIN32
  if (has_drive(text)) {
    text[0] = static_cast<char>(text[0] | 0x20);
    text.insert(0, "/");
  } else if (text.rfind("//", 0) == 0) {
    text.erase(0, 2);
  }
#endif
  for (unsigned char c : text) {
    if (kept(c)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    out += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return out;
}

}  // namespace lorvena
