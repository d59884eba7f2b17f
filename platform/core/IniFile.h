// TIniFile: an INI file held in memory the way the old profile-file
// functions treat it. Sections ("[name]") and keys ("key=value") are found
// without regard to case (code page 1252 letters); names and values are
// trimmed of blanks and tabs; the first section and the first key of a
// name count; text is code page 1252 bytes, taken as it is. Every line the
// reader does not change stays as it stands, line ends included, so that
// a file written back differs only where values were written. Lines the
// writer adds end in CR LF.
//
// Files are read whole and saved whole (atomically).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class TIniFile {
 public:
  TIniFile() = default;
  // The file of these bytes.
  explicit TIniFile(std::string_view bytes);

  // The named file; one that is not there is empty. Throws EFileError when
  // it is there but cannot be read, or is larger than maxBytes ("... File
  // too large"; no more than one byte past maxBytes is read).
  static TIniFile Load(const std::string& path, size_t maxBytes = SIZE_MAX);
  // Replaces the named file atomically with Bytes(); throws EFileError.
  // Bytes() larger than maxBytes are not written ("... File too large"):
  // the file stays as it was.
  void Save(const std::string& path, size_t maxBytes = SIZE_MAX) const;
  // The file as it would be written.
  std::string Bytes() const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Names of the sections, in file order.
  std::vector<std::string> SectionNames() const;
  // The number of key lines of the section (0 when there is none).
  int KeyCount(std::string_view section) const;
  // The section's lines as they stand, header to the last line before the
  // next header ("" when there is none).
  std::string SectionBytes(std::string_view section) const;

  // The trimmed value, or def when the section or key is not there.
  std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;
  // A decimal integer ("0x" or "$" before hexadecimal digits), or def when
  // the key is not there or its value is no 32-bit integer.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;

  // Replaces the value of the key where it stands, or adds the key after
  // the last key of the section; a section that is not there is added at
  // the end. A line break in the value (CR LF, LF CR, a lone CR or LF) is
  // written as one blank: the value stays on its line, and reads back as
  // written but for that (and the blanks trimmed at its ends).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // In decimal.
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  // Removes the section with its lines.
  void EraseSection(std::string_view section);
  // Puts the section of that name in source in place of this file's
  // section (blank lines that ended the old one stay after it), or adds it
  // at the end; nothing else of this file changes.
  void ReplaceSection(std::string_view section, const TIniFile& source);

 private:
  struct TLine {
    std::string Text;  // without its line end
    std::string End;   // "\r\n", "\n", "\r", or "" for a last line without one
  };
  struct TSection {
    std::string Name;  // as written, trimmed
    TLine Header;
    std::vector<TLine> Body;
    // Upper-cased key -> index in Body of its first line.
    std::unordered_map<std::string, size_t> Keys;
    int LastKeyLine = -1;
    void IndexLine(size_t index);
  };

  const TSection* Find(std::string_view section) const;
  TSection* Find(std::string_view section);
  TSection& FindOrAdd(std::string_view section);
  // Makes the last line of the file end, before a line is added after it.
  void EndLastLine();
  void Reindex();

  std::vector<TLine> prefix_;  // lines before the first section
  std::vector<TSection> sections_;
  std::unordered_map<std::string, size_t> sectionIndex_;  // upper-cased name -> first section
};

}  // namespace plat
