// The clipboard port over the toolkit's clipboard, and the recording double.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Clipboard.h"
#include "platform/draw/RecordingClipboard.h"

namespace plat {
namespace {

// Content set inside a TClipboardScope reaches the toolkit's clipboard once the scope ends. All
// formats set in one scope arrive together: raw bytes, UTF-8 text, an image and RTF.
TEST(Clipboard, AContentReachesTheToolkitsClipboardWhenClosed) {
  IClipboard& clipboard = Clipboard();
  {
    TClipboardScope scope(clipboard);
    // The explicit length 3 keeps the embedded NUL byte in the data.
    clipboard.SetData("application/x-test", std::string("\x01\0\x02", 3));
    clipboard.SetText("caf\xC3\xA9");
    TBitmap image(5, 2);
    clipboard.SetImage(image);
    clipboard.SetData("text/rtf", "{\\rtf1}");
  }
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data("application/x-test"), QByteArray("\x01\0\x02", 3));
  EXPECT_EQ(data->text(), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(data->data("text/rtf"), QByteArray("{\\rtf1}"));
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(5, 2));
  // A new content replaces the old one whole.
  {
    // The second scope sets only text, and the RTF set earlier must be gone afterwards.
    TClipboardScope scope(clipboard);
    clipboard.SetText("x");
  }
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "x");
}

// While a RecordingClipboard lives, Clipboard() returns it, and a scope opens and closes it. Each
// MIME type is listed once, and the later SetText overwrites the earlier value. Once the recording
// clipboard is destroyed, Clipboard() returns something else again.
TEST(Clipboard, TheRecordingDoubleStandsInWhileItLives) {
  {
    RecordingClipboard recording;
    EXPECT_EQ(&Clipboard(), &recording);
    {
      TClipboardScope scope(Clipboard());
      EXPECT_TRUE(recording.IsOpen());
      Clipboard().SetText("a");
      Clipboard().SetData("text/rtf", "r");
      Clipboard().SetText("b");
    }
    EXPECT_FALSE(recording.IsOpen());
    EXPECT_EQ(recording.MimeTypes(), (std::vector<std::string>{"text/plain", "text/rtf"}));
    EXPECT_EQ(recording.Data("text/plain"), "b");
  }
  EXPECT_EQ(dynamic_cast<RecordingClipboard*>(&Clipboard()), nullptr) << "the default again";
}

}  // namespace
}  // namespace plat
