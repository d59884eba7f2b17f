// A clipboard for tests: records what is put on it (each content with its
// formats in order) and installs itself as the service while it lives;
// reading answers the last content, so a test can also fill it for a
// paste.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Clipboard.h"

namespace plat {

class RecordingClipboard : public IClipboard {
 public:
  struct Format {
    std::string MimeType;
    std::string Bytes;  // text: UTF-8; image: empty (see Image)
    bool operator==(const Format&) const = default;
  };

  RecordingClipboard() { SetClipboardService(this); }
  ~RecordingClipboard() override { SetClipboardService(nullptr); }
  RecordingClipboard(const RecordingClipboard&) = delete;
  RecordingClipboard& operator=(const RecordingClipboard&) = delete;

  void Open() override {
    ++Opens;
    open_ = true;
    Formats.clear();
    Image = TBitmap();
  }
  void SetData(std::string_view mimeType, std::string bytes) override { Put(mimeType, std::move(bytes)); }
  void SetText(std::string_view utf8) override { Put(kMimeText, std::string(utf8)); }
  void SetImage(const TBitmap& image) override {
    Put(kMimeImage, {});
    Image = image;
  }
  void Close() override {
    ++Closes;
    open_ = false;
  }

  bool HasFormat(std::string_view mimeType) const override {
    for (const Format& f : Formats)
      if (f.MimeType == mimeType) return true;
    return false;
  }
  std::string GetData(std::string_view mimeType) const override { return Data(mimeType); }
  TBitmap GetImage() const override { return HasFormat(kMimeImage) ? Image : TBitmap(); }

  bool IsOpen() const { return open_; }
  // The MIME types of the last content, in order.
  std::vector<std::string> MimeTypes() const {
    std::vector<std::string> types;
    for (const Format& f : Formats) types.push_back(f.MimeType);
    return types;
  }
  // The bytes of a format of the last content (empty when absent).
  std::string Data(std::string_view mimeType) const {
    for (const Format& f : Formats)
      if (f.MimeType == mimeType) return f.Bytes;
    return {};
  }

  int Opens = 0;
  int Closes = 0;
  std::vector<Format> Formats;
  TBitmap Image;

 private:
  void Put(std::string_view mimeType, std::string bytes) {
    for (Format& f : Formats)
      if (f.MimeType == mimeType) {
        f.Bytes = std::move(bytes);
        return;
      }
    Formats.push_back({std::string(mimeType), std::move(bytes)});
  }
  bool open_ = false;
};

}  // namespace plat
