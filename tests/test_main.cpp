// The one test main of every test program. It selects Qt's offscreen
// platform before any application object can exist, so no test ever needs a
// display. GUI test programs get a QApplication; GUIAPP programs (drawing
// with real fonts, no widgets) a QGuiApplication; all others none.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#if defined(VANTOR_TEST_GUI)
#include <QApplication>
#elif defined(VANTOR_TEST_GUIAPP)
#include <QGuiApplication>
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
#if defined(VANTOR_TEST_GUI)
  QApplication app(argc, argv);
#elif defined(VANTOR_TEST_GUIAPP)
  QGuiApplication app(argc, argv);
#endif
  return RUN_ALL_TESTS();
}
