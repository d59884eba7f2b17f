// The input language as the window system reports it to a control: the
// character set of the keyboard's language (the *_CHARSET numbers of
// Graphics.h), and a watch that reports each change of the input method's
// language to a handler.
#pragma once

#include <QLocale>
#include <QObject>
#include <functional>

namespace plat {

// The character set of a language: Cyrillic languages RUSSIAN_CHARSET,
// Greek, Turkish, Hebrew, Arabic, the Baltic and the Central European
// languages, Thai, Vietnamese, Japanese, Korean and Chinese their own;
// every other language ANSI_CHARSET.
int CharsetOfLanguage(const QLocale& locale);

// Calls handler with the new character set whenever the input method's
// language changes, for as long as owner lives (nothing without an
// application object).
void WatchInputLanguage(QObject* owner, std::function<void(int charset)> handler);

}  // namespace plat
