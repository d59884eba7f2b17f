// Fuzz target of the version reader: the input is taken as an executable
// file (Windows or ELF: headers, section table, resource directory or
// section) and as a bare version block, and each result is queried the way
// the file version component and its users do. Every byte a query hands
// back is read, so that a value reaching outside the information shows,
// and every value found must lie inside the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/ExecutableImage.h"
#include "platform/core/VersionBlock.h"
#include "platform/core/VersionInfo.h"

namespace {

volatile std::uint8_t sink;

void Touch(const void* value, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(value);
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < bytes; ++i) sum = std::uint8_t(sum + p[i]);
  sink = sum;
}

// Every value a path finds lies inside the block (a binary value is handed
// out there in place).
void CheckInBlock(const std::vector<std::uint8_t>& info, std::u16string_view path) {
  const std::size_t blockLength = plat::ReadU16LE(info.data());
  if (const std::optional<plat::VersionValue> v = plat::FindVersionValue({info.data(), blockLength}, path))
    fuzz::Check(v->Offset + v->Bytes <= blockLength, "a version value lies outside its block");
}

bool Query(std::vector<std::uint8_t>& info, const std::string& path, std::uint32_t* length) {
  void* value = nullptr;
  if (!plat::VerQueryValueA(info.data(), path.c_str(), &value, length)) return false;
  Touch(value, *length);
  return true;
}

void QueryAll(std::vector<std::uint8_t>& info) {
  if (info.empty()) return;
  std::uint32_t length = 0;
  void* value = nullptr;
  for (std::u16string_view path : {u"\\", u"\\StringFileInfo", u"\\VarFileInfo\\Translation"}) CheckInBlock(info, path);
  if (plat::VerQueryValueA(info.data(), "\\", &value, &length) && length >= sizeof(plat::VS_FIXEDFILEINFO)) {
    plat::VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    sink = std::uint8_t(fixed.dwSignature);
  }
  Query(info, "\\StringFileInfo", &length);
  std::vector<plat::VersionTranslation> translations = {{0x0409, 1252}};
  if (plat::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length)) {
    const auto* entries = static_cast<const std::uint8_t*>(value);
    for (std::uint32_t i = 0; i < length / 4 && i < 8; ++i)
      translations.push_back({plat::ReadU16LE(entries + 4 * i), plat::ReadU16LE(entries + 4 * i + 2)});
  }
  static const char* const kNames[] = {"CompanyName", "FileDescription", "FileVersion", "ProductName",
                                       "ProductVersion"};
  for (plat::VersionTranslation t : translations) {
    const std::string table = std::string("\\StringFileInfo\\") + plat::TranslationKey(t).data() + "\\";
    for (const char* name : kNames) {
      void* text = nullptr;
      if (plat::VerQueryValueA(info.data(), (table + name).c_str(), &text, &length))
        Touch(text, std::strlen(static_cast<const char*>(text)) + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::vector<std::uint8_t> fromFile = plat::LoadVersionInfo(plat::TMemorySource(bytes));
  QueryAll(fromFile);
  std::vector<std::uint8_t> fromBlock = plat::VersionInfoFromResource(bytes);
  QueryAll(fromBlock);
  return 0;
}
