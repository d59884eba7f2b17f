/*
 * Splits text into line views and keeps a list of owned lines with bounds-checked editing, search
 * and sort that ignore ASCII case, and whole-file load and save. SetText copies each view from
 * SplitLines into a string, so the list never refers to the source text. LoadFromFile and
 * SaveToFile go through ReadFileBytes and SaveFileAtomically, saving the CR LF text that JoinLines
 * builds.
 */
#include "platform/core/StringList.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/core/Ansi.h"

namespace plat {

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  lines.clear();
  // Empty text gives no lines at all, not one empty line.
  if (text.empty()) return;
  const char* p = text.data();
  const char* const end = p + text.size();
  auto next = [end](const char* from, char c) {
    const void* at = std::memchr(from, c, static_cast<size_t>(end - from));
    return at ? static_cast<const char*>(at) : end;
  };
  // The next CR and the next LF (end for none), each searched for again
  // only once a line has passed it: a file of LF or CR alone costs one
  // search for the other.
  const char* cr = next(p, '\r');
  const char* lf = next(p, '\n');
  for (;;) {
    // For "a\r\nb", cr is at 1 and lf at 2, so the line ends at the CR and the LF is skipped
    // below, giving "a" and "b".
    const char* eol = std::min(cr, lf);
    lines.emplace_back(p, static_cast<size_t>(eol - p));
    if (eol == end) break;
    p = eol + 1;
    if (*eol == '\r' && p < end && *p == '\n') ++p;
    // A line end as the last character stops here, so a final line end adds no empty line.
    if (p == end) break;
    if (cr < p) cr = next(p, '\r');
    if (lf < p) lf = next(p, '\n');
  }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  SplitLines(text, lines);
  return lines;
}

void TStringList::Insert(int index, std::string line) {
  if (index < 0 || index > Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  lines_.erase(lines_.begin() + index);
}

void TStringList::Move(int from, int to) {
  // The line is copied before Delete shifts the list, and `to` counts positions after the removal:
  // Move(0, 2) on a b c gives b c a.
  if (from == to) return;
  std::string s = lines_.at(static_cast<size_t>(from));
  Delete(from);
  Insert(to, std::move(s));
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareTextAscii(lines_[static_cast<size_t>(i)], s) == 0) return i;
  return -1;
}

void TStringList::Sort() {
  // Lines that differ only in ASCII case keep their previous order.
  std::stable_sort(lines_.begin(), lines_.end(),
                   [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
}

void TStringList::SetText(const std::string& text) {
  lines_.clear();
  for (std::string_view line : SplitLines(text)) lines_.emplace_back(line);
}

void TStringList::LoadFromFile(const std::string& path) { SetText(ReadFileBytes(path)); }

void TStringList::SaveToFile(const std::string& path, FileMode mode) const { SaveFileAtomically(path, Text(), mode); }

}  // namespace plat
