// INI text held in memory: sections of key=value lines. Keys and section
// names match without regard to the case of ASCII letters.
#pragma once

#include <string>
#include <vector>

class TOptionsIni {
 public:
  // Replaces everything with the sections parsed from the lines: empty
  // lines and lines beginning with ";" are skipped, "[name]" starts a
  // section, any other line belongs to the current section unchanged, and
  // lines before the first section are dropped.
  void SetLines(const std::vector<std::string>& lines);
  // "[name]", the section's lines, one empty line; for each section.
  std::vector<std::string> GetLines() const;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Replaces the key's line or adds one at the end of the section (a new
  // section goes at the end).
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);

 private:
  struct Section {
    std::string Name;
    std::vector<std::string> Lines;
  };
  const Section* Find(const std::string& name) const;
  static int FindKey(const Section& s, const std::string& key);
  std::vector<Section> sections_;
};
