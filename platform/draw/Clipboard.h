// The system clipboard as the engine fills it: a content is opened (which
// empties the clipboard), given its formats one by one, and closed, which
// hands it to the system. Formats are MIME types; text is UTF-8 under
// "text/plain", pictures are image data. What the clipboard holds now, put
// there by this program or another, is read back by format.
//
// Clipboard() is the service in force: the toolkit's clipboard by default
// (it needs a QGuiApplication; without one a closed content goes nowhere),
// a RecordingClipboard (RecordingClipboard.h) in tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/draw/Bitmap.h"

namespace plat {

inline constexpr std::string_view kMimeText = "text/plain";
inline constexpr std::string_view kMimeRTF = "text/rtf";
// Picture data, whatever image type carries it.
inline constexpr std::string_view kMimeImage = "image";

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Starts a new content and empties the clipboard.
  virtual void Open() = 0;
  // Adds a format to the open content (a later one of the same type
  // replaces the earlier).
  virtual void SetData(std::string_view mimeType, std::string bytes) = 0;
  // Adds UTF-8 text ("text/plain").
  virtual void SetText(std::string_view utf8) = 0;
  // Adds a picture as image data.
  virtual void SetImage(const TBitmap& image) = 0;
  // Hands the content to the system.
  virtual void Close() = 0;

  // Reading: whether the clipboard holds a format (kMimeImage: a picture),
  // the bytes of one (text: UTF-8; empty when absent), and the picture (an
  // empty bitmap when there is none).
  virtual bool HasFormat(std::string_view mimeType) const = 0;
  virtual std::string GetData(std::string_view mimeType) const = 0;
  virtual TBitmap GetImage() const = 0;
};

// The service in force.
IClipboard& Clipboard();
// Installs a service (not owned); nullptr restores the default.
void SetClipboardService(IClipboard* service);

// Opens the clipboard of a service for the life of the object and closes it
// however the scope is left.
class TClipboardScope {
 public:
  explicit TClipboardScope(IClipboard& clipboard) : clipboard_(clipboard) { clipboard_.Open(); }
  ~TClipboardScope() { clipboard_.Close(); }
  TClipboardScope(const TClipboardScope&) = delete;
  TClipboardScope& operator=(const TClipboardScope&) = delete;

 private:
  IClipboard& clipboard_;
};

}  // namespace plat
