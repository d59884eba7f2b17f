#include "platform/core/Registry.h"

#include <QSettings>
#include <mutex>

#include "platform/core/Ansi.h"

namespace plat {
namespace {

std::mutex gMutex;

QString Organisation(const std::string& key) {
  std::string k = key;
  size_t p = k.find_last_of('\\');
  if (p != std::string::npos) k = k.substr(p + 1);
  return AnsiToQString(k);
}

QSettings::Scope ScopeOf(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
}

}  // namespace

std::optional<std::string> RegistryReadString(RegistryHive hive, const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> lock(gMutex);
  QSettings s(QSettings::IniFormat, ScopeOf(hive), Organisation(key));
  s.setFallbacksEnabled(false);
  QString n = AnsiToQString(name);
  if (!s.contains(n)) return std::nullopt;
  return QStringToAnsi(s.value(n).toString());
}

bool RegistryWriteString(RegistryHive hive, const std::string& key, const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> lock(gMutex);
  QSettings s(QSettings::IniFormat, ScopeOf(hive), Organisation(key));
  s.setFallbacksEnabled(false);
  s.setValue(AnsiToQString(name), AnsiToQString(value));
  s.sync();
  return s.status() == QSettings::NoError;
}

void SetRegistryFolders(const std::string& userFolder, const std::string& systemFolder) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (!userFolder.empty())
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(userFolder));
  if (!systemFolder.empty())
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(systemFolder));
}

}  // namespace plat
