// The keyboard operations of the editor's document data: caret movement on
// the caret line's table, typing, Enter and Shift+Enter, Backspace and
// Delete, and the insertion of text and of text files at the caret. The
// editor control maps its keys to them; every change goes through the
// undoable primitives of TRDEditRDData and is laid out again only where it
// touched the document.
//
// Each operation first needs a style sheet and no active nested document;
// a refused operation beeps (when the style sheet's UseSound is on) and
// leaves the document and the undo lists as they were.
//
// Who opens the undo group and announces the change:
// - TypeChar and TypeText do both themselves (typing keeps its own groups:
//   a run of single characters is one group that undo takes back one
//   character at a time);
// - InsertNewParagraph opens a group of kind rdutPara, DeleteBackward and
//   DeleteForward a group of kind rdutDelete; the editor control announces
//   the change after them (its Change);
// - InsertText records into the group the caller has opened (the editor
//   control opens one of kind rdutInsert around the deletion of the
//   selection and the insertion); InsertTextFile and InsertTextFileBytes
//   open a group of kind rdutInsert once there is text to insert (inside
//   the editor control's group it joins that one). All three leave the
//   announcement to the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "richdoc/edit/editing/RDEditRDData.h"

namespace richdoc {

// ---------------------------------------------------------------------------
// Caret movement (the editor control extends or removes the selection
// around them). Each answers true when the caret could not move (it stands
// at the document's edge), which the control reports as the caret getting
// out.
// ---------------------------------------------------------------------------

// One caret stop left or right; at a line's edge onto the previous
// (next) line. Ctrl: to the previous (next) word start. Shift in a style
// sheet that selects whole paragraphs: to the start (end) of the paragraph.
bool CaretLeft(TRDEditRDData& data, bool shift, bool ctrl);
bool CaretRight(TRDEditRDData& data, bool shift, bool ctrl);
// To the caret stop nearest the caret's x on the line above (below). On
// the first (last) line the view scrolls to the top (bottom) instead, or,
// with Shift inside the line, the caret goes to the line's first (last)
// stop.
bool CaretUp(TRDEditRDData& data, bool shift, bool ctrl);
bool CaretDown(TRDEditRDData& data, bool shift, bool ctrl);
// The line's first (last) stop; with Ctrl the document's start (end).
bool CaretHome(TRDEditRDData& data, bool ctrl);
bool CaretEnd(TRDEditRDData& data, bool ctrl);
// A page up (down): the first line above (below) the caret's line met
// going up (down) from two thirds of the client height away, in steps of
// half the client height (at least one pixel); none: the document's start
// (end).
void CaretPageUp(TRDEditRDData& data);
void CaretPageDown(TRDEditRDData& data);

// ---------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------

// Types one character (code page 1252) at the caret; the editor control
// deletes the selection first. False when refused.
bool TypeChar(TRDEditRDData& data, char ch);
// Types several characters at once (one group of kind rdutPara; one
// character is TypeChar).
bool TypeText(TRDEditRDData& data, std::string_view text);

// ---------------------------------------------------------------------------
// Enter, Backspace, Delete
// ---------------------------------------------------------------------------

// Enter: a new paragraph at the caret; with shift a line break inside the
// paragraph. repeated: the call that Enter on an empty list item makes
// after it removed the marker. False when refused.
bool InsertNewParagraph(TRDEditRDData& data, bool shift, bool repeated = false);
// Backspace (ctrl: back to the previous word start) and Delete (ctrl makes
// no difference). False when refused or when nothing was there to delete.
bool DeleteBackward(TRDEditRDData& data, bool ctrl);
bool DeleteForward(TRDEditRDData& data, bool ctrl);

// ---------------------------------------------------------------------------
// Inserting text
// ---------------------------------------------------------------------------

// Inserts text at the caret: every line end (CR LF, LF CR, a lone CR or
// LF) starts a new paragraph, tabs become the style sheet's SpacesInTab
// blanks. The caret goes after the text, or before it when caretBefore.
// False (with a beep) when the caret's place refuses the text.
bool InsertText(TRDEditRDData& data, std::string_view text, bool caretBefore = false);
// Inserts a text file (code page 1252, or the OEM code page when oem) as
// InsertText does; a form feed starts a new paragraph on a new page. A
// file that cannot be read answers false; what was inserted stays.
bool InsertTextFile(TRDEditRDData& data, const std::string& fileName, bool oem);
// The same for the bytes of a text file already read.
bool InsertTextFileBytes(TRDEditRDData& data, std::string_view bytes, bool oem);

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

// The blanks a tab becomes (SpacesInTab; a negative number counts as 0).
// ExpandTabs (RDFuncs.h) replaces them.
int TabSpaces(const TRDStyle& style);
// The lines of text: split at every CR LF, LF CR, lone CR and lone LF; a
// text that ends with a line end has an empty last line.
std::vector<std::string_view> SplitTextLines(std::string_view text);

}  // namespace richdoc
