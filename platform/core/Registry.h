// The registry stands on Qt settings in INI format (Qt's native format here). A key of
// HKEY_LOCAL_MACHINE "SOFTWARE\VantorNet1T" is the system-scope settings file
// of organisation "VantorNet1T" (VantorNet1T.conf in the first folder of
// XDG_CONFIG_DIRS, by default /etc/xdg); one of HKEY_CURRENT_USER is the
// user-scope file of the same name (~/.config/VantorNet1T.conf). Value names
// are keys at the top level of the file.
#pragma once

#include <optional>
#include <string>

namespace plat {

enum class RegistryHive { LocalMachine, CurrentUser };

// Reads a string value; nullopt when the value is missing. Key is the Part's
// key path ("SOFTWARE\\VantorNet1T"); only its last component names the file.
std::optional<std::string> RegistryReadString(RegistryHive hive, const std::string& key, const std::string& name);
// Writes a string value; false when the settings file cannot be written.
bool RegistryWriteString(RegistryHive hive, const std::string& key, const std::string& name, const std::string& value);

// Redirects the folders that hold the settings files (tests and the demo);
// an empty text keeps the default for that scope. Call before any read.
void SetRegistryFolders(const std::string& userFolder, const std::string& systemFolder);

// The machine-wide settings of this system.
inline constexpr const char* kVantorKey = "SOFTWARE\\VantorNet1T";

}  // namespace plat
