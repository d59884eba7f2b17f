/*
 * Holds INI text as ordered sections of raw lines. SetLines parses them, ReadString and
 * WriteString find a section and key by case-blind ASCII comparison, and GetLines writes
 * everything back. Comment and blank lines are dropped on parsing, so they do not survive a round
 * trip.
 */
#include "server/core/OptionsIni.h"

#include "platform/core/Ansi.h"

void TOptionsIni::SetLines(const std::vector<std::string>& lines) {
  sections_.clear();
  Section* current = nullptr;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == ';') continue;
    // "[]" gives a section with an empty name.
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      sections_.push_back({line.substr(1, line.size() - 2), {}});
      current = &sections_.back();
      continue;
    }
    if (current) current->Lines.push_back(line);
  }
}

std::vector<std::string> TOptionsIni::GetLines() const {
  std::vector<std::string> out;
  for (const Section& s : sections_) {
    out.push_back("[" + s.Name + "]");
    out.insert(out.end(), s.Lines.begin(), s.Lines.end());
    // An empty line follows every section, the last one included.
    out.emplace_back();
  }
  return out;
}

const TOptionsIni::Section* TOptionsIni::Find(const std::string& name) const {
  // The first match wins, so a later duplicate section is never read or written.
  for (const Section& s : sections_)
    if (plat::CompareTextAscii(s.Name, name) == 0) return &s;
  return nullptr;
}

int TOptionsIni::FindKey(const Section& s, const std::string& key) {
  for (size_t i = 0; i < s.Lines.size(); ++i) {
    size_t eq = s.Lines[i].find('=');
    if (eq == std::string::npos) continue;
    // The key is the text before the first "=", not trimmed, so "DOT = 8" has the key "DOT " and
    // does not match "DOT".
    if (plat::CompareTextAscii(std::string_view(s.Lines[i]).substr(0, eq), key) == 0) return static_cast<int>(i);
  }
  return -1;
}

std::string TOptionsIni::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Section* s = Find(section);
  if (!s) return def;
  int i = FindKey(*s, key);
  if (i < 0) return def;
  const std::string& line = s->Lines[static_cast<size_t>(i)];
  // The value is everything after the first "=": "a=b=c" reads "b=c".
  return line.substr(line.find('=') + 1);
}

void TOptionsIni::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = const_cast<Section*>(Find(section));
  if (!s) {
    sections_.push_back({section, {}});
    // The pointer into sections_ stays valid because nothing else is added to the vector before it
    // is used.
    s = &sections_.back();
  }
  int i = FindKey(*s, key);
  // A replaced line takes the caller's spelling of the key, whatever case the old line had.
  std::string line = key + "=" + value;
  if (i >= 0)
    s->Lines[static_cast<size_t>(i)] = line;
  else
    s->Lines.push_back(line);
}

void TOptionsIni::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}
