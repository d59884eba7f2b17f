// The window that had the focus before, as a widget gaining the focus sees
// it: the widget that lost it, none after the focus left every widget, and
// the one passing it on when a focus gain moves the focus on at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

#include "platform/gui/FocusTracker.h"

namespace plat {
namespace {

// An edit that notes the previous focus widget at each focus gain and may
// hand the focus on from there.
class NotingEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::vector<QWidget*> Seen;
  QPointer<QWidget> PassTo;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    Seen.push_back(PreviousFocusWidget());
    QLineEdit::focusInEvent(event);
    if (PassTo) PassTo->setFocus(Qt::OtherFocusReason);
  }
};

TEST(FocusTracker, AFocusGainSeesTheWidgetThatHadTheFocus) {
  QWidget window;
  auto* a = new NotingEdit(&window);
  auto* b = new NotingEdit(&window);
  auto* c = new NotingEdit(&window);
  TrackFocusChanges();
  TrackFocusChanges();  // once only
  window.show();
  QApplication::setActiveWindow(&window);

  a->setFocus();
  b->setFocus();
  EXPECT_EQ(b->Seen, std::vector<QWidget*>{a});
  b->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  a->setFocus();
  EXPECT_EQ(a->Seen.back(), nullptr);
  // b passes the focus on while gaining it: c sees b.
  b->PassTo = c;
  b->setFocus();
  EXPECT_TRUE(c->hasFocus());
  EXPECT_EQ(b->Seen.back(), a);
  EXPECT_EQ(c->Seen, std::vector<QWidget*>{b});
}

}  // namespace
}  // namespace plat
