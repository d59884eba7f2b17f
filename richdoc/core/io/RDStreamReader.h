// TRDStreamReader: reads a document stream (RDStreamWriter.h) into a
// document, inserting its items at an index. The stream is outside data
// (the clipboard, drops, files): every count, length and size is checked
// against the bytes that are there, nothing is read outside them, every
// step takes at least one byte, and a stream that is not well formed
// answers false, keeping what was inserted before the fault.
//
// Lines end with CR LF, a lone CR or LF, or a NUL (taken with the line); a
// line before a binary chunk must end with exactly CR LF. Raw UTF-16 lines
// (Unicode text in binary mode) end with U+2029. Records whose kind the
// item factory does not know are passed over.
//
// A control record makes a control only of the class registered under its
// class name, which loads itself from the record's body (RDControl.h); any
// other name, or a body the control refuses, leaves the item without one,
// which the stream options decide about as for an unknown control class.
// For a record without a body the document's owner may supply one.
//
// Style collections are taken into the sheet by the read modes: a whole
// load (Replacing) replaces the sheet's collections; an insertion maps the
// stream's styles to the closest ones (rdf_sInsertMap) or merges them
// (rdf_sInsertMerge), and reads the items' style numbers through that map.
// A collection that would replace the sheet's after items were read is a
// fault. A list-marker state record is checked and passed over.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "richdoc/core/data/CRDData.h"
#include "richdoc/core/io/RDLayoutInfo.h"
#include "richdoc/core/text/RDBackground.h"

namespace richdoc {

// The first-paragraph rule of TRDStreamReadParams: the first item keeps the
// paragraph the stream gives it.
constexpr int32_t kRDFFirstParaAsStored = -2;

struct TRDStreamReadParams {
  // An insertion into an existing document: items whose text style is
  // protected against it are dropped, a pending checkpoint of the document
  // is not continued, paragraphs are not made one again.
  bool Inserting = false;
  // A load of a whole document: the document properties are emptied
  // first, style collections replace the sheet's, the layout and the
  // document properties are taken over (by the stream options).
  bool Replacing = false;
  // The first item: 0 or more makes it a paragraph start of that paragraph
  // style; -1 continues the paragraph before it when there is one;
  // kRDFFirstParaAsStored keeps the stream's.
  int32_t FirstParaNo = kRDFFirstParaAsStored;
  // The owner's background and colour (with rdfoLoadBack) and layout (with
  // rdfoLoadLayout and Replacing); null: not taken.
  TRDBackground* Background = nullptr;
  TColor* Color = nullptr;
  TRDLayoutInfo* Layout = nullptr;
};

class TRDStreamReader : private IRDStreamReader {
 public:
  TRDStreamReader(TCustomRDData& data, const TRDStreamReadParams& params);
  ~TRDStreamReader() override;
  TRDStreamReader(const TRDStreamReader&) = delete;
  TRDStreamReader& operator=(const TRDStreamReader&) = delete;

  // Reads the whole of stream and inserts its items at index (cut to
  // 0..ItemCount). Answers true only when the stream ended after a
  // complete record. On return index is where the first item went in
  // (unchanged when none did) and count the number of items inserted
  // there, in order.
  bool Read(std::string_view stream, int& index, int& count);
  // Whether the read changed the owner's background (a background record
  // taken with rdfoLoadBack), also when it failed after that record.
  bool BackgroundTaken() const { return backgroundTaken_; }

 private:
  enum TLineMode : uint8_t { lmText, lmBinary, lmUTF16 };
  enum TState : uint8_t { stHeader, stLines, stSkip };
  class THeaderFields;

  bool LoadGraphicBody(std::string_view body, bool binary, TGraphic& graphic) override;
  bool LoadComponentBody(std::string_view body, bool binary, IRDControl& control) override;

  // One line of the stream; false when the bytes cannot give one.
  bool TakeLine(TLineMode mode, std::string_view& line, bool& endsWithCRLF);
  // Reads a line in the current state; wantsBinary: the next line is a
  // binary chunk.
  bool ReadLine(std::string_view line, bool& wantsBinary);
  bool ReadHeader(std::string_view line, bool& wantsBinary);
  bool ReadHeaderTail(THeaderFields& fields);
  bool ReadDataLine(std::string_view line, bool& wantsBinary);
  bool ReadTextLine(std::string_view line);
  bool ReadBackgroundLine(std::string_view line);
  bool ReadDocumentData(std::string_view line);
  bool ReadStyles(std::string_view bytes);
  bool EndRecord();
  // The body of a -7 or -9 record: hexadecimal, or a binary chunk.
  bool DecodeBody(std::string_view line, std::string& bytes) const;

  // Style numbers through the maps and against the sheet; false fails the
  // load.
  bool CheckTextStyle(int32_t& styleNo);
  bool CheckParaStyle(int32_t& paraNo);
  bool CheckStyleNo(int32_t& number, const std::optional<TRDIntegerList>& map, int count);
  void MapMarkerList(TCustomRDItemInfo& item);

  // Inserts an item read from the stream at the insertion point.
  void InsertReadItem(std::unique_ptr<TCustomRDItemInfo> item, std::string text);
  void PlaceInParagraph(TCustomRDItemInfo& item, bool first);
  // An empty text item in the paragraph of the marker before the insertion
  // point.
  void InsertMarkerText();
  void Finish(bool ok);

  TCustomRDData& data_;
  TRDStreamReadParams params_;
  TRDStyle* style_;
  std::string_view in_;
  size_t pos_ = 0;
  int major_ = 0;
  int minor_ = 0;

  // The record being read.
  TState state_ = stHeader;
  int32_t kind_ = 0;
  int32_t lineCount_ = 0;
  int32_t lineNo_ = 0;
  int32_t dataMode_ = 0;
  int32_t subKind_ = 0;
  bool rawUnicode_ = false;
  std::unique_ptr<TCustomRDItemInfo> item_;
  std::string itemText_;
  std::unique_ptr<TGraphic> backImage_;
  bool backgroundTaken_ = false;
  TRDTag cpTag_;
  bool cpRaiseEvent_ = false;
  bool cpPersistent_ = false;

  // Maps of the stream's style numbers to the sheet's (made by the first
  // collection of each kind that is merged or mapped).
  std::optional<TRDIntegerList> textMap_;
  std::optional<TRDIntegerList> paraMap_;
  std::optional<TRDIntegerList> listMap_;

  // The checkpoint waiting for the next item; counted when it is the
  // document's own pending checkpoint, continued.
  std::unique_ptr<TRDCPInfo> pendingCP_;
  bool pendingFromData_ = false;

  int insertAt_ = 0;
  int firstIndex_ = -1;
  int inserted_ = 0;
  bool firstRead_ = false;
  TCustomRDItemInfo* lastInserted_ = nullptr;
};

}  // namespace richdoc
