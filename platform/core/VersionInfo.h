// The version library: the version information of an executable file (see
// ExecutableImage.h for where it is found, VersionBlock.h for its layout),
// under the names and with the behaviour callers of the Windows functions
// expect.
//
// The information as GetFileVersionInfoA hands it out is the version block
// followed by room in which VerQueryValueA puts the code page 1252 form of
// the text values it is asked for: Align4(block length) bytes of block, then
// block length / 2 + 4 bytes of room. A block is accepted when its root
// length is at least the 6 bytes of a node header and no more than the
// resource holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/ExecutableImage.h"
#include "platform/core/VersionBlock.h"

namespace plat {

// The information of a resource (its bytes as found in the file), laid out
// as above; empty when the resource holds no acceptable block.
std::vector<std::uint8_t> VersionInfoFromResource(std::span<const std::uint8_t> resource);

// The information of an executable; empty when it has none.
std::vector<std::uint8_t> LoadVersionInfo(const TByteSource& file);

// Size of the file's version information in bytes, 0 when the file cannot
// be read or has none. *handle (when given) is set to 0.
std::uint32_t GetFileVersionInfoSizeA(const char* fileName, std::uint32_t* handle);

// Reads the file's version information into data. Fails (false) when the
// file has none any more or when length is smaller than the size that
// GetFileVersionInfoSizeA reports: the information is never cut short, as
// a cut block could not be queried safely. handle is ignored.
bool GetFileVersionInfoA(const char* fileName, std::uint32_t handle, std::uint32_t length, void* data);

// Finds a value in information that GetFileVersionInfoA filled: subBlock is
// "\\" (the fixed record), "\\VarFileInfo\\Translation" or
// "\\StringFileInfo\\<table>\\<name>" (code page 1252; keys match without
// regard to case). A binary value is answered in place with its length in
// bytes; a text value is converted to code page 1252 into the room after
// the block, ends with a zero, and *length counts the characters stored
// for it (normally including the terminating zero). False when the path
// names no node; true with *length 0 for a node without a value.
bool VerQueryValueA(const void* block, const char* subBlock, void** buffer, std::uint32_t* length);

}  // namespace plat
