/*
 * Maps a locale's language to a font character set, and reports the character set of the input
 * method's locale to a handler whenever that locale changes. CharsetOfLanguage is the plain
 * mapping; WatchInputLanguage ties it to the input method's localeChanged signal for as long as
 * the owner lives.
 */
#include "platform/gui/InputLanguage.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "platform/draw/Graphics.h"

namespace plat {

// Languages not listed fall to ANSI_CHARSET; only Serbian and Chinese also look at the locale's
// script.
int CharsetOfLanguage(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Mongolian:
    case QLocale::Tatar:
      return RUSSIAN_CHARSET;
    case QLocale::Serbian:
      // Serbian in Latin script gets the east European set; any other script gets the Russian one.
      return locale.script() == QLocale::LatinScript ? EASTEUROPE_CHARSET : RUSSIAN_CHARSET;
    case QLocale::Greek:
      return GREEK_CHARSET;
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
      return TURKISH_CHARSET;
    case QLocale::Hebrew:
      return HEBREW_CHARSET;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
      return ARABIC_CHARSET;
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
      return BALTIC_CHARSET;
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Romanian:
    case QLocale::Croatian:
    case QLocale::Slovenian:
    case QLocale::Albanian:
      return EASTEUROPE_CHARSET;
    case QLocale::Thai:
      return THAI_CHARSET;
    case QLocale::Vietnamese:
      return VIETNAMESE_CHARSET;
    case QLocale::Japanese:
      return SHIFTJIS_CHARSET;
    case QLocale::Korean:
      return HANGEUL_CHARSET;
    case QLocale::Chinese:
      // Traditional Han script gives Big5; any other script, simplified or unspecified, gives
      // GB2312.
      return locale.script() == QLocale::TraditionalHanScript ? CHINESEBIG5_CHARSET : GB2312_CHARSET;
    default:
      return ANSI_CHARSET;
  }
}

void WatchInputLanguage(QObject* owner, std::function<void(int charset)> handler) {
  // Without a GUI application there is no input method, so nothing is watched and handler is never
  // called.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QInputMethod* method = QGuiApplication::inputMethod();
  // The handler runs only on a change, not for the current locale; with owner as the context
  // object, the connection ends when owner is destroyed.
  QObject::connect(method, &QInputMethod::localeChanged, owner,
                   [method, handler = std::move(handler)] { handler(CharsetOfLanguage(method->locale())); });
}

}  // namespace plat
