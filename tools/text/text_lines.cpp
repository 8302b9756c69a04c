/*
 * Indexes a text's line starts once so that positions are found by binary search. The constructor
 * records offset 0 and the offset after each line end, counting CR LF as one; at, line_start and
 * line_text read that list, while line_end scans the text itself. Only a view of the caller's text
 * is kept, so the text must outlive the object.
 */
#include "tools/text/text_lines.h"

#include <algorithm>

namespace lorvena {

TextLines::TextLines(std::string_view text) : text_(text), starts_{0} {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    // E.g. "a\r\nb\n" gives starts {0, 3, 5}, the last an empty final line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    starts_.push_back(static_cast<int64_t>(i + 1));
  }
}

TextPosition TextLines::at(int64_t offset) const {
  offset = std::clamp<int64_t>(offset, 0, static_cast<int64_t>(text_.size()));
  auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
  int64_t line = next - starts_.begin();
  return {line, offset - starts_[static_cast<size_t>(line - 1)] + 1};
}

int64_t TextLines::line_end(int64_t offset) const {
  size_t end = text_.find_first_of("\r\n", static_cast<size_t>(std::max<int64_t>(offset, 0)));
  return end == std::string_view::npos ? static_cast<int64_t>(text_.size()) : static_cast<int64_t>(end);
}

int64_t TextLines::next_line_start(int64_t offset) const {
  auto next = std::upper_bound(starts_.begin(), starts_.end(), std::max<int64_t>(offset, 0));
  return next == starts_.end() ? static_cast<int64_t>(text_.size()) : *next;
}

int64_t TextLines::line_start(int64_t line) const {
  if (line < 1 || line > static_cast<int64_t>(starts_.size())) return -1;
  return starts_[static_cast<size_t>(line - 1)];
}

std::string_view TextLines::line_text(int64_t line) const {
  int64_t start = line_start(line);
  if (start < 0) return {};
  int64_t next = line_start(line + 1);
  std::string_view text = text_.substr(static_cast<size_t>(start), next < 0 ? std::string_view::npos : static_cast<size_t>(next - start));
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  return text;
}

}  // namespace lorvena
