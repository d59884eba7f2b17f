/*
 * Reads a file's version resource into one block, then picks the fixed record and the translation
 * table out of it. SetFileName runs ClearProperties and then ReadVersionInfo; each read first
 * resets every result, so a failed read leaves no info and no current translation. StringValue
 * builds a query path from the current translation's key and reads the text from the same block.
 */
#include "widgets/FileVersionInfo.h"

#include <bit>
#include <cstring>

#include "platform/core/ByteOrder.h"
#include "platform/core/Files.h"
#include "platform/core/VersionInfo.h"

namespace widgets {

// The fixed record is copied as stored: little-endian words.
static_assert(std::endian::native == std::endian::little);

TFileVersionInfo::TFileVersionInfo() { SetFileName(std::string()); }

void TFileVersionInfo::SetFileName(const std::string& name) {
  fileName_ = name.empty() ? plat::ProgramPath() : name;
  ClearProperties();
  ReadVersionInfo();
}

void TFileVersionInfo::ClearProperties() { haveInfo_ = false; }

void TFileVersionInfo::ReadVersionInfo() {
  // Nothing of an earlier read survives one that ends early.
  haveInfo_ = false;
  fixedFileInfo_ = {};
  translationCount_ = 0;
  translations_.clear();
  currentTranslation_ = -1;

  std::uint32_t handle = 0;
  // A size of zero means the file has no version resource or could not be read, so HasVersionInfo
  // stays false.
  const std::uint32_t size = plat::GetFileVersionInfoSizeA(fileName_.c_str(), &handle);
  if (size == 0) return;
  versionBlock_.assign(size, 0);
  if (!plat::GetFileVersionInfoA(fileName_.c_str(), handle, size, versionBlock_.data())) return;
  haveInfo_ = true;

  void* value = nullptr;
  std::uint32_t length = 0;
  // The fixed record only with its size and signature.
  if (plat::VerQueryValueA(versionBlock_.data(), "\\", &value, &length) && length >= sizeof(plat::VS_FIXEDFILEINFO) &&
      plat::ReadU32LE(static_cast<const std::uint8_t*>(value)) == plat::VS_FFI_SIGNATURE)
    std::memcpy(&fixedFileInfo_, value, sizeof fixedFileInfo_);

  if (plat::VerQueryValueA(versionBlock_.data(), "\\VarFileInfo\\Translation", &value, &length)) {
    // Each entry is four bytes holding two little-endian 16-bit words. For example, a length of 10
    // gives 2 entries, and the 2 leftover bytes are ignored.
    translationCount_ = static_cast<int>(length / 4);
    const auto* entries = static_cast<const std::uint8_t*>(value);
    translations_.resize(static_cast<size_t>(translationCount_));
    for (int i = 0; i < translationCount_; ++i)
      translations_[static_cast<size_t>(i)] = {plat::ReadU16LE(entries + 4 * i), plat::ReadU16LE(entries + 4 * i + 2)};
  }
  // The first translation becomes current when there is one; with none, StringValue answers empty.
  currentTranslation_ = translationCount_ > 0 ? 0 : -1;
}

void TFileVersionInfo::SetCurrentTranslation(int index) {
  currentTranslation_ = index >= 0 && index < translationCount_ ? index : -1;
}

std::string TFileVersionInfo::StringValue(const std::string& name) const {
  if (!haveInfo_ || currentTranslation_ < 0) return std::string();
  const std::string path =
      "\\StringFileInfo\\" + std::string(plat::TranslationKey(Translation(currentTranslation_)).data()) + "\\" + name;
  void* value = nullptr;
  std::uint32_t length = 0;
  // A found name of zero length counts as absent.
  if (!plat::VerQueryValueA(versionBlock_.data(), path.c_str(), &value, &length) || length == 0) return std::string();
  // The text runs up to its first null byte.
  return std::string(static_cast<const char*>(value));
}

}  // namespace widgets
