#include "platform/core/StringList.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Ansi.h"

namespace plat {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    lines.push_back(text.substr(i, j - i));
    if (j < text.size() && text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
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
  std::stable_sort(lines_.begin(), lines_.end(),
                   [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
}

void TStringList::SetText(const std::string& text) {
  lines_.clear();
  for (std::string_view line : SplitLines(text)) lines_.emplace_back(line);
}

std::string TStringList::Text() const {
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

void TStringList::LoadFromFile(const std::string& path) { SetText(ReadFileBytes(path)); }

void TStringList::SaveToFile(const std::string& path, FileMode mode) const { SaveFileAtomically(path, Text(), mode); }

}  // namespace plat
