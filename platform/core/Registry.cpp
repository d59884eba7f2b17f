/*
 * Maps registry reads and writes onto QSettings files: the hive picks system or user scope, the
 * key's last backslash-separated part names the file, and the value name is a top-level key. A
 * global mutex guards every call, and the first call fixes the scope folders from the XDG
 * variables before any file is opened; SetRegistryFolders can then override them.
 */
#include "platform/core/Registry.h"

#include <QDir>
#include <QSettings>
#include <mutex>

#include "platform/core/Ansi.h"

namespace plat {
namespace {

std::mutex gMutex;
bool gFoldersSet = false;

// The settings folders: the user's is XDG_CONFIG_HOME (or ~/.config), the
// machine's the first folder of XDG_CONFIG_DIRS (or /etc/xdg). Called with
// gMutex held.
void EnsureFolders() {
  if (gFoldersSet) return;
  // Only the first call reads the environment; later calls keep the paths in force, including
  // redirected ones.
  gFoldersSet = true;
  // Only the first entry of the colon-separated list is used: "/opt/xdg:/etc/xdg" gives
  // "/opt/xdg".
  QString system = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS")).section(QLatin1Char(':'), 0, 0);
  if (system.isEmpty()) system = QStringLiteral("/etc/xdg");
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system);
  QString user = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
  if (user.isEmpty()) user = QDir::homePath() + QStringLiteral("/.config");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user);
}

QString Organisation(const std::string& key) {
  std::string k = key;
  size_t p = k.find_last_of('\\');
  // "SOFTWARE\\App" gives "App"; a key without a backslash names the file whole.
  if (p != std::string::npos) k = k.substr(p + 1);
  return AnsiToQString(k);
}

QSettings::Scope ScopeOf(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
}

}  // namespace

std::optional<std::string> RegistryReadString(RegistryHive hive, const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> lock(gMutex);
  EnsureFolders();
  QSettings s(QSettings::NativeFormat, ScopeOf(hive), Organisation(key));
  // With fallbacks off, a user-scope read never finds a value in the system-scope file.
  s.setFallbacksEnabled(false);
  QString n = AnsiToQString(name);
  if (!s.contains(n)) return std::nullopt;
  // A hand-written value with an unquoted comma reads as a list: it is
  // still one string value.
  const QVariant v = s.value(n);
  if (v.typeId() == QMetaType::QStringList) return QStringToAnsi(v.toStringList().join(QLatin1Char(',')));
  return QStringToAnsi(v.toString());
}

bool RegistryWriteString(RegistryHive hive, const std::string& key, const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> lock(gMutex);
  EnsureFolders();
  QSettings s(QSettings::NativeFormat, ScopeOf(hive), Organisation(key));
  s.setFallbacksEnabled(false);
  s.setValue(AnsiToQString(name), AnsiToQString(value));
  s.sync();
  return s.status() == QSettings::NoError;
}

void SetRegistryFolders(const std::string& userFolder, const std::string& systemFolder) {
  std::lock_guard<std::mutex> lock(gMutex);
  // EnsureFolders runs first, so a later first read cannot replace these folders with the
  // environment's.
  EnsureFolders();
  if (!userFolder.empty())
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(userFolder));
  if (!systemFolder.empty())
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QString::fromStdString(systemFolder));
}

}  // namespace plat
