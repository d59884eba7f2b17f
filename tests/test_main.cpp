// The one test main of every test program. It selects Qt's offscreen
// platform before any application object can exist, so no test ever needs a
// display, and for GUI test programs it creates the QApplication.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#ifdef VANTOR_TEST_GUI
#include <QApplication>
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
#ifdef VANTOR_TEST_GUI
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
#else
  return RUN_ALL_TESTS();
#endif
}
