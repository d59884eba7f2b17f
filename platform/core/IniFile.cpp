/*
 * Splits the bytes into lines that keep their own line ends. Lines before the first header go to
 * prefix_, and each header starts a TSection that collects the lines up to the next header. Each
 * section maps upper-cased, trimmed keys to the Body index of their first line, and sectionIndex_
 * maps upper-cased section names to positions in sections_. Writers edit or insert single lines
 * and keep both maps current. Bytes joins Text and End of every line in order, so lines nobody
 * touched come back byte for byte.
 */
#include "platform/core/IniFile.h"

#include <cerrno>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"

namespace plat {

namespace {

// The end given to every line the writer adds, and to a last line that had none when something is
// added after it.
constexpr std::string_view kNewLine = "\r\n";

// Only blanks and tabs are trimmed; any other whitespace stays part of a name, key or value.
std::string_view Trim(std::string_view s) {
  size_t first = 0, last = s.size();
  while (first < last && (s[first] == ' ' || s[first] == '\t')) ++first;
  while (last > first && (s[last - 1] == ' ' || s[last - 1] == '\t')) --last;
  return s.substr(first, last - first);
}

// The name of a section header line, or false for any other line.
bool HeaderName(std::string_view line, std::string& name) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  const size_t close = t.find(']');
  // Text between '[' and the first ']', trimmed, or the rest of the line when no ']' follows: "  [
  // Main ] x" gives "Main", "[abc" gives "abc".
  name = std::string(Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
  return true;
}

// Map key for a section or key name, so "  Port " and "PORT" find the same entry.
std::string KeyOf(std::string_view key) { return AnsiUpper(Trim(key)); }

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// The value as one line: each line break in it (CR LF, LF CR, a lone CR or
// LF) becomes one blank, so that what follows it never reads as lines of
// their own.
std::string OneLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += ' ';
    // CR LF or LF CR counts as one break, but two equal ends are two: "a\r\nb" gives "a b",
    // "a\n\nb" gives "a  b".
    const char pair = c == '\r' ? '\n' : '\r';
    if (i + 1 < value.size() && value[i + 1] == pair) ++i;
  }
  return out;
}

}  // namespace

// Lines without '=' are not keys. emplace leaves an existing entry alone, so the first line of a
// key name is the one read and written.
void TIniFile::TSection::IndexLine(size_t index) {
  const std::string& text = Body[index].Text;
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return;
  Keys.emplace(KeyOf(std::string_view(text).substr(0, eq)), index);
  if (static_cast<int>(index) > LastKeyLine) LastKeyLine = static_cast<int>(index);
}

TIniFile::TIniFile(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    // A last line without a break keeps End "", and Bytes writes it back without one.
    TLine line{std::string(bytes.substr(i, end - i)), {}};
    if (end < bytes.size()) {
      // CR LF is one end, and any other CR or LF ends the line on its own. So "a\n\rb" reads as
      // "a", an empty line ending in CR, and "b".
      const size_t endLength = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
      line.End = std::string(bytes.substr(end, endLength));
      end += endLength;
    }
    i = end;
    std::string name;
    // A repeated header still starts a section of its own; Reindex points its name at the first of
    // them.
    if (HeaderName(line.Text, name)) {
      sections_.push_back(TSection{std::move(name), std::move(line), {}, {}, -1});
    } else if (sections_.empty()) {
      prefix_.push_back(std::move(line));
    } else {
      TSection& section = sections_.back();
      section.Body.push_back(std::move(line));
      section.IndexLine(section.Body.size() - 1);
    }
  }
  Reindex();
}

TIniFile TIniFile::Load(const std::string& path, size_t maxBytes) {
  if (!FileExists(path)) return TIniFile();
  // One byte past maxBytes is enough to tell a file that is too large. SIZE_MAX is passed
  // unchanged because adding 1 to it would wrap to 0.
  const std::string bytes = ReadFileBytes(path, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1);
  if (bytes.size() > maxBytes) throw EFileError("Cannot read file \"" + path + "\". " + FileErrorText(EFBIG));
  return TIniFile(bytes);
}

void TIniFile::Save(const std::string& path, size_t maxBytes) const {
  const std::string bytes = Bytes();
  // The size check comes before the write, so a too-large result leaves the file as it was.
  if (bytes.size() > maxBytes) throw EFileError("Cannot create file \"" + path + "\". " + FileErrorText(EFBIG));
  SaveFileAtomically(path, bytes);
}

std::string TIniFile::Bytes() const {
  std::string out;
  auto put = [&out](const TLine& line) {
    out += line.Text;
    out += line.End;
  };
  for (const TLine& line : prefix_) put(line);
  for (const TSection& section : sections_) {
    put(section.Header);
    for (const TLine& line : section.Body) put(line);
  }
  return out;
}

void TIniFile::Reindex() {
  sectionIndex_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(AnsiUpper(sections_[i].Name), i);
}

const TIniFile::TSection* TIniFile::Find(std::string_view section) const {
  auto it = sectionIndex_.find(KeyOf(section));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TIniFile::TSection* TIniFile::Find(std::string_view section) {
  return const_cast<TSection*>(static_cast<const TIniFile*>(this)->Find(section));
}

void TIniFile::EndLastLine() {
  TLine* last = nullptr;
  // The file's last line is the last body line of the last section, its header when the body is
  // empty, or else the last prefix line.
  if (!sections_.empty())
    last = sections_.back().Body.empty() ? &sections_.back().Header : &sections_.back().Body.back();
  else if (!prefix_.empty())
    last = &prefix_.back();
  if (last && last->End.empty()) last->End = kNewLine;
}

TIniFile::TSection& TIniFile::FindOrAdd(std::string_view section) {
  if (TSection* found = Find(section)) return *found;
  EndLastLine();
  const std::string name(Trim(section));
  // Appending shifts no other section, so one new entry in sectionIndex_ is enough; Find has just
  // shown that the name is not in the map.
  sections_.push_back(TSection{name, TLine{"[" + name + "]", std::string(kNewLine)}, {}, {}, -1});
  sectionIndex_.emplace(AnsiUpper(name), sections_.size() - 1);
  return sections_.back();
}

bool TIniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const TSection* s = Find(section);
  return s && s->Keys.count(KeyOf(key)) > 0;
}

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const TSection& section : sections_) names.push_back(section.Name);
  return names;
}

int TIniFile::KeyCount(std::string_view section) const {
  const TSection* s = Find(section);
  return s ? static_cast<int>(s->Keys.size()) : 0;
}

std::string TIniFile::SectionBytes(std::string_view section) const {
  const TSection* s = Find(section);
  if (!s) return {};
  std::string out = s->Header.Text + s->Header.End;
  for (const TLine& line : s->Body) out += line.Text + line.End;
  return out;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, const std::string& def) const {
  const TSection* s = Find(section);
  if (!s) return def;
  auto it = s->Keys.find(KeyOf(key));
  if (it == s->Keys.end()) return def;
  const std::string& text = s->Body[it->second].Text;
  // Everything after the first '=', trimmed: "key = a=b " reads "a=b".
  return std::string(Trim(std::string_view(text).substr(text.find('=') + 1)));
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  int value = 0;
  // An empty default makes a missing key fail TryStrToInt and return def.
  return TryStrToInt(ReadString(section, key, std::string()), value) ? value : def;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  TSection& s = FindOrAdd(section);
  std::string text = std::string(Trim(key)) + "=" + OneLine(value);
  auto it = s.Keys.find(KeyOf(key));
  if (it != s.Keys.end()) {
    // The whole line is replaced, key spelling included, but its line end stays.
    s.Body[it->second].Text = std::move(text);
    return;
  }
  // After the last line of the section that is not blank: only blank lines
  // (no keys) move down.
  size_t at = s.Body.size();
  while (at > 0 && IsBlank(s.Body[at - 1].Text)) --at;
  TLine& before = at > 0 ? s.Body[at - 1] : s.Header;
  if (before.End.empty()) before.End = kNewLine;
  // Only blank lines, which hold no keys, sit after the insertion point, so the indexes in Keys
  // stay valid. Body ["a=1", "", ""] gets the new line at index 1.
  s.Body.insert(s.Body.begin() + static_cast<std::ptrdiff_t>(at), TLine{std::move(text), std::string(kNewLine)});
  s.IndexLine(at);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::EraseSection(std::string_view section) {
  const TSection* s = Find(section);
  if (!s) return;
  // Sections after the erased one move down by one, so every index is rebuilt. A later section of
  // the same name becomes the one found.
  sections_.erase(sections_.begin() + (s - sections_.data()));
  Reindex();
}

void TIniFile::ReplaceSection(std::string_view section, const TIniFile& source) {
  const TSection* from = source.Find(section);
  if (!from) {
    EraseSection(section);
    return;
  }
  TSection replacement = *from;
  TSection* old = Find(section);
  if (!old) {
    EndLastLine();
    sections_.push_back(std::move(replacement));
    Reindex();
    return;
  }
  // The blank lines that ended the old section keep it apart from what
  // follows.
  size_t blanks = old->Body.size();
  while (blanks > 0 && IsBlank(old->Body[blanks - 1].Text)) --blanks;
  TLine& last = replacement.Body.empty() ? replacement.Header : replacement.Body.back();
  // A line end is needed when the kept blank lines or a following header will come after the
  // replacement's last line.
  const bool more = blanks < old->Body.size() || old != &sections_.back();
  if (more && last.End.empty()) last.End = kNewLine;
  replacement.Body.insert(replacement.Body.end(), old->Body.begin() + static_cast<std::ptrdiff_t>(blanks),
                          old->Body.end());
  *old = std::move(replacement);
  Reindex();
}

}  // namespace plat
