// A string list: the model of every line file, loaded and saved whole.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Files.h"

namespace plat {

// The lines of text as views into it: split at CR LF, LF or CR; a final line
// end makes no empty line.
std::vector<std::string_view> SplitLines(std::string_view text);
// The same into `lines`, which keeps its capacity.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

// Each line (std::string or std::string_view) followed by CR LF, written
// into `text` (its capacity kept) in one piece of the whole size: the text
// of a line file.
template <class Lines>
void JoinLines(const Lines& lines, std::string& text) {
  size_t size = 0;
  for (const auto& line : lines) size += std::string_view(line).size() + 2;
  text.resize(size);
  char* at = text.data();
  for (const auto& line : lines) {
    const std::string_view view(line);
    at = std::copy(view.begin(), view.end(), at);
    *at++ = '\r';
    *at++ = '\n';
  }
}
template <class Lines>
std::string JoinLines(const Lines& lines) {
  std::string text;
  JoinLines(lines, text);
  return text;
}

class TStringList {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  const std::string& operator[](int i) const { return lines_.at(static_cast<size_t>(i)); }
  std::string& operator[](int i) { return lines_.at(static_cast<size_t>(i)); }
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Insert(int index, std::string line);
  void Delete(int index);
  void Move(int from, int to);
  void Clear() { lines_.clear(); }
  // Index of the first line equal to s (case of ASCII letters ignored), or -1.
  int IndexOf(const std::string& s) const;
  // Sorts as text without regard to the case of ASCII letters (stable).
  void Sort();

  // The lines of SplitLines(text).
  void SetText(const std::string& text);
  // Each line followed by CR LF (JoinLines).
  std::string Text() const { return JoinLines(lines_); }

  // Throws EFileError ("Cannot open file ...").
  void LoadFromFile(const std::string& path);
  // Atomic replace; throws EFileError ("Cannot create file ...").
  void SaveToFile(const std::string& path, FileMode mode = FileMode::Shared) const;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string>& Lines() { return lines_; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace plat
