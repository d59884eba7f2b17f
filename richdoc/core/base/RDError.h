// ERichDocError: misuse of the document classes, raised with one of the
// fixed English messages below (the messages are the system's own texts).
// The two texts of the plain base exception class are here as well; they
// are raised as std::runtime_error.
#pragma once

#include <stdexcept>
#include <string>

namespace richdoc {

class ERichDocError : public std::runtime_error {
 public:
  explicit ERichDocError(const char* message) : std::runtime_error(message) {}
  explicit ERichDocError(const std::string& message) : std::runtime_error(message) {}
};

// Messages of ERichDocError.
inline constexpr const char* errItemIndexOutOfBounds = "Item index is out of bounds";
inline constexpr const char* errWrongItemInfo = "Can't get or set this kind of information for this item";
inline constexpr const char* errInvalidRDFFormat = "Invalid RDF format";
inline constexpr const char* errNoMemory = "No memory";
inline constexpr const char* errCheckpoint = "Checkpoint error";
inline constexpr const char* errModifyEmptyUndoList = "Can't modify empty undo list";
inline constexpr const char* errIncorrectUndoAdding = "Incorrect adding into undo list";
inline constexpr const char* errUndoBufferEmpty = "Undo buffer is empty";
inline constexpr const char* errInvalidCaretPosition =
    "Invalid caret position. Please contact the developer, if you can reproduce this problem";
inline constexpr const char* errNotSupportedInEditor = "Not supported in editor";
inline constexpr const char* errInternalPrinting = "Internal printing error";
inline constexpr const char* errPrintStyleNotAssigned = "Style of printable TRichDoc component is not assigned";
inline constexpr const char* errInvalidPrintPage = "Invalid page number is specified for printing";
inline constexpr const char* errIniNoTextStyle = "The style sheet has no text style";
inline constexpr const char* errIniNoParaStyle = "The style sheet has no paragraph style";
// Followed by ": " and the count's key.
inline constexpr const char* errIniInvalidCount = "The style sheet has an invalid count";

// Messages of the plain exception class (std::runtime_error).
inline constexpr const char* errValueMustNotBeNegative = "Value must not be negative";
inline constexpr const char* errUndo = "Undo error";

}  // namespace richdoc
