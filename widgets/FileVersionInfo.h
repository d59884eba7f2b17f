// TFileVersionInfo: a non-visual component that reads the version resource
// of an executable file into memory: whether the file has version
// information, its fixed version record and its table of language and
// code-page translations, and the texts of the string table of the current
// translation. Needs no display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/VersionBlock.h"

namespace widgets {

class TFileVersionInfo {
 public:
  // Reads the running program's own version resource.
  TFileVersionInfo();
  virtual ~TFileVersionInfo() = default;

  const std::string& FileName() const { return fileName_; }
  // An empty name stands for the running program's own file; the
  // information is read again.
  void SetFileName(const std::string& name);

  bool HasVersionInfo() const { return haveInfo_; }
  // Zero unless the file's record carries the record's signature.
  const plat::VS_FIXEDFILEINFO& FixedFileInfo() const { return fixedFileInfo_; }

  int TranslationCount() const { return translationCount_; }
  // Entry index (0 .. TranslationCount() - 1) of the translation table.
  plat::VersionTranslation Translation(int index) const { return translations_.at(static_cast<size_t>(index)); }
  int CurrentTranslation() const { return currentTranslation_; }
  // An index outside 0 .. TranslationCount() - 1 gives -1.
  void SetCurrentTranslation(int index);

  // A text of the current translation's string table ("CompanyName",
  // "ProductName", "FileVersion", ...) in code page 1252; empty when there
  // is no current translation or no such text.
  std::string StringValue(const std::string& name) const;

 protected:
  // Called in this order by SetFileName. Being called from the
  // constructor too, overrides take no part in the first read.
  virtual void ClearProperties();
  virtual void ReadVersionInfo();

 private:
  std::string fileName_;
  bool haveInfo_ = false;
  int translationCount_ = 0;
  int currentTranslation_ = -1;
  plat::VS_FIXEDFILEINFO fixedFileInfo_{};
  // Text queries write their code page 1252 form into the block's room.
  mutable std::vector<std::uint8_t> versionBlock_;
  std::vector<plat::VersionTranslation> translations_;
};

}  // namespace widgets
