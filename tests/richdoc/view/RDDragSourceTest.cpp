// Dragging a viewer's selection: a press on the selection starts the drag
// only after Qt's drag distance, the drag offers the document stream, RTF
// and text of the selection and allows a copy only, a plain click on the
// selection collapses it, and rdoDisallowDrag keeps the mouse selecting.
// The drag loop is replaced by a handler that plays the drop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/Clipboard.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RDDragSource.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/core/view/RichDoc.h"
#include "widgets/PointerService.h"

namespace richdoc {
namespace {

// A viewer whose drag loop is the test's handler.
class DragViewer : public TCustomRichDoc {
 public:
  explicit DragViewer(QWidget* parent) : TCustomRichDoc(parent) {}
  std::function<int(const QMimeData& data, int allowed)> OnDrag;
  int drags = 0;

 protected:
  int ExecDrag(std::unique_ptr<QMimeData> data, int allowedEffects) override {
    ++drags;
    return OnDrag ? OnDrag(*data, allowedEffects) : DROPEFFECT_NONE;
  }
};

std::string Bytes(const QByteArray& bytes) { return std::string(bytes.constData(), static_cast<size_t>(bytes.size())); }

class RDDragSourceTest : public ::testing::Test {
 protected:
  RDDragSourceTest() {
    window.resize(320, 120);
    viewer = new DragViewer(&window);
    viewer->SetBounds(0, 0, 300, 100);
    viewer->SetStyle(&style);
    viewer->AddText("Hours worked this week", 0, 0);
    viewer->Format();
    window.show();
    const TRDDrawLineInfo& line = *viewer->RDData().DrawItems()[0];
    x = line.Left + line.Width / 2;
    y = line.Top + line.Height / 2;
  }

  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int px, int py) {
    const QPoint client(px, py);
    QMouseEvent e(type, QPointF(client), QPointF(viewer->Viewport()->mapToGlobal(client)), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(viewer->Viewport(), &e);
  }
  // Presses on the middle of the line and moves the pointer by dx with
  // the button held.
  void PressAndMove(int dx) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x, y);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x + dx, y);
  }
  void Release(int dx) { Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x + dx, y); }

  TRDStyle style;
  QWidget window;
  DragViewer* viewer = nullptr;
  int x = 0, y = 0;
};

TEST_F(RDDragSourceTest, DragOffersTheSelectionInThreeFormatsForCopyOnly) {
  viewer->SetSelectionBounds(0, 1, 0, 23);
  const int distance = QApplication::startDragDistance();
  QStringList formats;
  int allowed = -1;
  std::string stream, rtf, text;
  bool sourceDuringDrag = false;
  viewer->OnDrag = [&](const QMimeData& data, int allowedEffects) {
    formats = data.formats();
    allowed = allowedEffects;
    const std::string block = Bytes(data.data(MimeType(kRDFClipboardMime)));
    std::string_view inner;
    EXPECT_TRUE(DocumentStreamOfBlock(block, inner));
    EXPECT_EQ(inner.size() + 4, block.size());
    stream = std::string(inner);
    rtf = Bytes(data.data(MimeType(plat::kMimeRTF)));
    text = data.text().toStdString();
    sourceDuringDrag =
        viewer->DropSource() != nullptr && viewer->RDData().IsDragging() && !viewer->RDData().DragAllowed();
    return DROPEFFECT_COPY;
  };
  // Within the drag distance the press is still only pending.
  PressAndMove(distance - 1);
  EXPECT_EQ(viewer->drags, 0);
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x + distance, y);
  ASSERT_EQ(viewer->drags, 1);
  Release(distance);
  EXPECT_EQ(formats, (QStringList{MimeType(kRDFClipboardMime), MimeType(plat::kMimeRTF), MimeType(plat::kMimeText)}));
  EXPECT_EQ(allowed, DROPEFFECT_COPY);
  EXPECT_EQ(text, "Hours worked this week");
  EXPECT_NE(rtf.find("Hours worked this week"), std::string::npos) << rtf;
  EXPECT_NE(stream.find("Hours worked this week"), std::string::npos) << stream;
  // The source lived for the drag only; a copy leaves the selection.
  EXPECT_TRUE(sourceDuringDrag);
  EXPECT_EQ(viewer->DropSource(), nullptr);
  EXPECT_FALSE(viewer->RDData().IsDragging());
  EXPECT_TRUE(viewer->RDData().DragAllowed());
  EXPECT_EQ(viewer->RDData().GetSelectedText(false), "Hours worked this week");
}

TEST_F(RDDragSourceTest, DraggedTextKeepsTheCharactersOfUnicodeItems) {
  viewer->AddText(std::string("\xA9\x03z\0", 4), 0, 0);  // Omega, z
  viewer->RDData().GetItem(1)->ItemOptions.Include(rdioUnicodeText);
  viewer->Format();
  viewer->SetSelectionBounds(1, 1, 1, 3);
  std::string text;
  viewer->OnDrag = [&](const QMimeData& data, int) {
    text = Bytes(data.data(MimeType(plat::kMimeText)));
    return DROPEFFECT_COPY;
  };
  const TRDDrawLineInfo& line = *viewer->RDData().DrawItems()[1];
  x = line.Left + line.Width / 2;
  y = line.Top + line.Height / 2;
  PressAndMove(QApplication::startDragDistance());
  Release(QApplication::startDragDistance());
  ASSERT_EQ(viewer->drags, 1);
  EXPECT_EQ(text, "\xCE\xA9z");
}

TEST_F(RDDragSourceTest, AClickOnTheSelectionCollapsesIt) {
  viewer->SetSelectionBounds(0, 1, 0, 23);
  PressAndMove(0);
  Release(0);
  EXPECT_EQ(viewer->drags, 0);
  EXPECT_FALSE(viewer->SelectionExists());
  // A drag that ends with no drop while the button was never seen held
  // collapses the selection at the pointer; one the loop saw held keeps it.
  widgets::RecordingPointerService pointer;
  widgets::ScopedPointerService usePointer(&pointer);
  pointer.SetPos(viewer->Viewport()->mapToGlobal(QPoint(x, y)));
  viewer->SetSelectionBounds(0, 1, 0, 23);
  viewer->OnDrag = [&](const QMimeData&, int) {
    viewer->DropSource()->QueryContinueDrag(false, plat::ssLeft);
    return DROPEFFECT_NONE;
  };
  EXPECT_EQ(viewer->DoOleDragDrop(), DROPEFFECT_NONE);
  EXPECT_TRUE(viewer->SelectionExists());
  viewer->OnDrag = nullptr;
  EXPECT_EQ(viewer->DoOleDragDrop(), DROPEFFECT_NONE);
  EXPECT_FALSE(viewer->SelectionExists());
}

TEST_F(RDDragSourceTest, DisallowDragKeepsTheMouseSelecting) {
  viewer->SetOptions(viewer->Options() + rdoDisallowDrag);
  viewer->SetSelectionBounds(0, 1, 0, 23);
  bool created = true;
  EXPECT_EQ(viewer->RDData().GetDropSource(created), nullptr);
  EXPECT_FALSE(created);
  EXPECT_FALSE(viewer->RDData().DragAllowed());
  EXPECT_EQ(viewer->DoOleDragDrop(), DROPEFFECT_NONE);
  // The press selects from the middle of the line instead.
  PressAndMove(QApplication::startDragDistance() + 20);
  Release(QApplication::startDragDistance() + 20);
  EXPECT_EQ(viewer->drags, 0);
  EXPECT_TRUE(viewer->SelectionExists());
  EXPECT_NE(viewer->RDData().GetSelectedText(false), "Hours worked this week");
  EXPECT_EQ(viewer->DropSource(), nullptr);
}

}  // namespace
}  // namespace richdoc
