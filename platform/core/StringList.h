// A string list: the model of every line file, loaded and saved whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Files.h"

namespace plat {

// The lines of text as views into it: split at CR LF, LF or CR; a final line
// end makes no empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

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
  // Each line followed by CR LF.
  std::string Text() const;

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
