// Core types shared by every layer of the document engine: colours, colour
// modes and palette actions, item kinds, item option bits, draw states, the
// item query codes, the option sets of a document, the load and save
// formats, the control's layout flags and the data's state bits.
//
// Bit sets are TRDSet<Enum, Word> (RDSet.h): the enumeration names the bit
// ordinals, Word() gives the stored number. The control's layout flags and
// the data's state bits share values (0x0001, 0x0080, ...) but are different
// types, so one cannot be passed for the other.
#pragma once

#include <cstdint>

#include "platform/draw/Graphics.h"
#include "richdoc/core/base/RDSet.h"

namespace richdoc {

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

using plat::TColor;
// The no-colour value: not set, transparent, never painted.
using plat::clNone;
static_assert(clNone == 0x1FFFFFFF);
// System colours (0x80000000 + system colour index) the engine names.
using plat::clBtnFace;
using plat::clBtnHighlight;
using plat::clBtnShadow;
using plat::clHighlight;
using plat::clHighlightText;
using plat::clScrollBar;
using plat::clWindow;
using plat::clWindowText;
// Plain colours.
using plat::clBlack;
using plat::clRed;
using plat::clWhite;

// Colour modes of drawing (printing converts colours by them).
enum TRDColorMode : uint8_t { rdcmColor, rdcmPrinterColor, rdcmGrayScale, rdcmBlackAndWhite, rdcmBlackOnWhite };

// Reading order of text, paragraphs and documents.
enum TRDBiDiMode : uint8_t { rdbdUnspecified, rdbdLeftToRight, rdbdRightToLeft };

// What a document does with the palette of its pictures on a palette
// device.
enum TRDPaletteAction : uint8_t { rdpaDoNothing, rdpaAssignPalette, rdpaCreateCopies, rdpaCreateCopiesEx };

// ---------------------------------------------------------------------------
// Item kinds by StyleNo
// ---------------------------------------------------------------------------

// StyleNo >= 0 is a text item (index into the text styles); negative values
// are the other kinds.
enum TRDItemKind : int32_t {
  rdsBreak = -1,        // horizontal rule
  rdsPicture = -3,      // picture
  rdsHotspot = -4,      // image-list image that is a hyperlink
  rdsComponent = -5,    // embedded control
  rdsBullet = -6,       // image-list image
  rdsHotPicture = -10,  // picture that is a hyperlink
  rdsListMarker = -11,  // list marker
};
// The text item whose style is its paragraph style's default text style.
constexpr int32_t rdsDefStyle = 2147483647;
constexpr bool IsTextStyleNo(int32_t styleNo) { return styleNo >= 0; }

// ---------------------------------------------------------------------------
// Item options (one byte per item)
// ---------------------------------------------------------------------------

// Bits 0 to 2 exclude one another; an item starts a paragraph when neither
// rdioSameLineAsPrevious nor rdioLineBreakBefore is set.
enum TRDItemOption : uint8_t {
  rdioSameLineAsPrevious = 0,  // continues the previous item's line
  rdioPageBreakBefore = 1,
  rdioLineBreakBefore = 2,  // starts a new line inside its paragraph
  rdioUnicodeText = 3,      // the text holds UTF-16 code units
};
using TRDItemOptions = TRDSet<TRDItemOption, uint8_t>;
// The values of the bits as the stored formats write them.
constexpr uint8_t rdioSameLineMask = 0x01;
constexpr uint8_t rdioPageBreakMask = 0x02;
constexpr uint8_t rdioLineBreakMask = 0x04;
constexpr uint8_t rdioUnicodeMask = 0x08;

// ---------------------------------------------------------------------------
// Draw states (a set of bits handed to items and to the style sheet's
// drawing)
// ---------------------------------------------------------------------------

enum TRDDrawStateBit : uint8_t {
  rddsSelected = 0,
  // Hot: the pointer is over this hyperlink; for a non-text item: it is
  // the current item.
  rddsHot = 1,
  // Non-text: the item is the hovered jump. Text: the fragment begins at
  // the item's first character.
  rddsStart = 2,
  rddsEnd = 3,           // text: the fragment ends at the item's last character
  rddsDrawnFromStart = 4,  // text: the drawn part starts at the fragment's start
  rddsDrawnToEnd = 5,      // text: the drawn part reaches the fragment's end
  rddsFocused = 6,         // the control has the focus (active selection colours)
  rddsShowSpecialChars = 7,
};
using TRDDrawStates = TRDSet<TRDDrawStateBit, uint8_t>;
// The item hovered as a jump (non-text items): the same bit as rddsStart.
constexpr TRDDrawStateBit rddsHoveredJump = rddsStart;

// Page-break marks drawn by the style sheet.
enum TRDPageBreakType : uint8_t { rdpbtSoft = 0, rdpbtHard = 1 };

// ---------------------------------------------------------------------------
// Item query codes
// ---------------------------------------------------------------------------

// Questions an item answers without the style sheet (GetBoolValue). Codes
// without a name here answer the base value: false up to 12, true from 13.
enum TRDItemBoolProp : int32_t {
  rdbpFullWidth = 0,               // takes a whole line (rules)
  rdbpValid = 1,                   // the item has its content
  rdbpRequiresRDFLines = 2,        // reads data lines of its stream record
  rdbpDisplayActiveState = 3,      // becomes the current item under the caret
  rdbpDrawingChangesFont = 4,      // forget the last applied text style after it
  rdbpHasTextForm = 6,             // written as text also where only text forms are wanted
  rdbpImmediateControlOwner = 7,   // an embedded control
  rdbpResizable = 8,               // the user may resize it
  rdbpResizeHandlesOutside = 9,    // resized in the control mode
  rdbpFirstTrueByDefault = 13,     // this code and all above answer true
};
// Questions that may depend on the style sheet (GetBoolValueInStyle).
enum TRDItemBoolPropS : int32_t {
  rdbpsCanBeSplit = 0,       // may be split across pages
  rdbpsJump = 1,             // a hyperlink
  rdbpsAllowsFocus = 2,      // a hyperlink or a control that takes focus
  rdbpsHoverSensitive = 3,   // redrawn when the pointer enters or leaves
  rdbpsShowHotCursor = 4,    // shows the jump cursor
  rdbpsListMarkerNumbered = 5,  // answered by list markers
};

// What the document tells its owner about an item (DoItemAction).
enum TRDItemAction : uint8_t {
  rdiaReleased = 0,     // the item leaves the data (ReleaseFromData)
  rdiaTextRequest = 1,  // the item asks for its text
  rdiaRemoving = 3,     // the item is being removed from the list
  rdiaDeleting = 4,     // the item is about to be deleted
};

// What the document tells its owner about an embedded control.
enum TRDControlAction : uint8_t {
  rdcaInserted = 0,
  rdcaRemoved = 1,         // the item holding it was removed
  rdcaBeforeDelete = 2,    // the control leaves its parent before deletion
  rdcaAfterLoad = 3,       // the control was loaded and gets its parent
  rdcaBeforeSaving = 5,    // its component stream is about to be written
  rdcaAfterSaving = 6,     // its component stream was written
};

// ---------------------------------------------------------------------------
// Document option sets
// ---------------------------------------------------------------------------

// Options of a viewer (its document data reads them through the root).
enum TRDOption : uint8_t {
  rdoAllowSelection = 0,
  rdoSingleClick = 1,
  rdoScrollToEnd = 2,
  rdoClientTextWidth = 3,
  rdoShowCheckpoints = 4,
  rdoShowPageBreaks = 5,
  rdoShowSpecialCharacters = 6,
  rdoTagsArePChars = 7,
  rdoAutoCopyText = 8,
  rdoAutoCopyUnicodeText = 9,
  rdoAutoCopyRDF = 10,
  rdoAutoCopyImage = 11,
  rdoAutoCopyRTF = 12,
  rdoFormatInvalidate = 13,
  rdoDblClickSelectsWord = 14,
  rdoRClickDeselects = 15,
  rdoDisallowDrag = 16,
  rdoShowItemHints = 17,
};
using TRDOptions = TRDSet<TRDOption, uint32_t>;
// A viewer's options after creation: 64805.
constexpr TRDOptions kDefaultRDOptions{rdoAllowSelection, rdoScrollToEnd,  rdoShowPageBreaks,
                                       rdoAutoCopyText,   rdoAutoCopyRDF,  rdoAutoCopyImage,
                                       rdoAutoCopyRTF,    rdoFormatInvalidate, rdoDblClickSelectsWord,
                                       rdoRClickDeselects};
static_assert(kDefaultRDOptions.Word() == 64805);

// Options of the document stream (16 bits).
enum TRDFOption : uint8_t {
  rdfoSavePicturesBody = 0,
  rdfoSaveControlsBody = 1,
  rdfoIgnoreUnknownPicFmt = 2,
  rdfoIgnoreUnknownCtrls = 3,
  rdfoConvUnknownStylesToZero = 4,
  rdfoConvLargeImageIdxToZero = 5,
  rdfoSaveBinary = 6,
  rdfoUseStyleNames = 7,
  rdfoSaveBack = 8,
  rdfoLoadBack = 9,
  rdfoSaveTextStyles = 10,
  rdfoSaveParaStyles = 11,
  rdfoSaveLayout = 12,
  rdfoLoadLayout = 13,
  rdfoSaveDocProperties = 14,
  rdfoLoadDocProperties = 15,
};
using TRDFOptions = TRDSet<TRDFOption, uint16_t>;
// A viewer's stream options after creation: 49219.
constexpr TRDFOptions kDefaultRDFOptions{rdfoSavePicturesBody, rdfoSaveControlsBody, rdfoSaveBinary,
                                         rdfoSaveDocProperties, rdfoLoadDocProperties};
static_assert(kDefaultRDFOptions.Word() == 49219);

// Options of the RTF writer.
enum TRDRTFOption : uint8_t {
  rdrtfSaveStyleSheet = 0,
  rdrtfDuplicateUnicode = 1,
  rdrtfSaveEMFAsWMF = 2,
  rdrtfSaveJpegAsJpeg = 3,
  rdrtfSaveBitmapDefault = 4,
  rdrtfSaveEMFDefault = 5,
};
using TRDRTFOptions = TRDSet<TRDRTFOption, uint8_t>;
// A viewer's RTF options after creation: 14.
constexpr TRDRTFOptions kDefaultRTFOptions{rdrtfDuplicateUnicode, rdrtfSaveEMFAsWMF, rdrtfSaveJpegAsJpeg};
static_assert(kDefaultRTFOptions.Word() == 14);
// Where the owner's extra RTF goes (the area of its save event): into the
// character properties of a text style, or after the document's header.
enum TRDRTFSaveArea : uint8_t { rdrtfsTextStyle = 0, rdrtfsDocument = 4 };

// The format an item is loaded from (handed to the items' load hooks).
enum TRDLoadFormat : uint8_t { rdlfText, rdlfHTML, rdlfRTF, rdlfRDF };
// The format an item or a control is saved in (the owner's save hooks).
enum TRDSaveFormat : uint8_t { rdsfText, rdsfHTML, rdsfRTF, rdsfRDF };

// The long operations whose progress the viewer reports (OnProgress), and
// the stage an operation is at.
enum TRDLongOperation : uint8_t { rdloLoading, rdloConverting };
enum TRDProgressStage : uint8_t { rdpstgStarting, rdpstgRunning, rdpstgEnding };

// How the stream reader treats the styles it reads.
enum TRDFReaderStyleMode : uint8_t { rdf_sIgnore, rdf_sInsertMap, rdf_sInsertMerge };

// Warnings of the document-stream reader (a byte).
enum TRDLoadWarning : uint8_t {
  rdwUnknownPicFmt = 0,      // 0x01 unknown picture class
  rdwUnknownCtrls = 1,       // 0x02 unknown control class
  rdwConvertedToZero = 2,    // 0x04 unknown style, paragraph or list number
  rdwLargeImageIdx = 3,      // 0x08 image index past the image list
  rdwInvalidPicture = 6,     // 0x40 a picture could not be read
  rdwUnknownStyleProp = 7,   // 0x80 a style property could not be read
};
using TRDLoadWarnings = TRDSet<TRDLoadWarning, uint8_t>;

// ---------------------------------------------------------------------------
// The control's layout flags and the data's state bits
// ---------------------------------------------------------------------------

// The 16-bit flag word a control gives its document data.
enum TRDControlFlag : uint8_t {
  rdcfHyperlinksActive = 0,  // 0x0001 jump records are built
  rdcfTrimSpaces = 1,        // 0x0002 spaces at line breaks are trimmed
  rdcfPrinting = 2,          // 0x0004 printing (controls are not moved)
  rdcfExternalLeading = 3,   // 0x0008 the font's external leading is added to a line
  rdcfNoClampMouse = 4,      // 0x0010 mouse points are not clamped to the client area
  rdcfPrintMultiPart = 5,    // 0x0020 print items may split (draw items made by the item)
  rdcfFitByExtent = 6,       // 0x0040 fitting by extent (the old 16-bit systems)
  rdcfEditor = 7,            // 0x0080 the document is edited
  rdcfRoot = 8,              // 0x0100 the control's own top-level document
};
using TRDControlFlags = TRDSet<TRDControlFlag, uint16_t>;
constexpr TRDControlFlags kViewerControlFlags{rdcfHyperlinksActive, rdcfTrimSpaces, rdcfRoot};
static_assert(kViewerControlFlags.Word() == 0x0103);
constexpr TRDControlFlags kEditorControlFlags{rdcfTrimSpaces, rdcfEditor, rdcfRoot};
static_assert(kEditorControlFlags.Word() == 0x0182);
constexpr TRDControlFlags kPrintableControlFlags{rdcfTrimSpaces, rdcfPrinting, rdcfPrintMultiPart, rdcfFitByExtent,
                                                 rdcfRoot};
static_assert(kPrintableControlFlags.Word() == 0x0166);

// Which key moves the keyboard focus through the focusable items of a
// viewer (hyperlinks, embedded controls): none, Tab, or Ctrl+Tab.
enum TRDTabNavigationType : uint8_t { rdtnNone, rdtnTab, rdtnCtrlTab };

// Which checkpoint a viewer reports after a vertical scroll (only those
// with the raise-event flag count): none; the one whose section is at the
// top of the view (the last one at or above the view's top); the first one
// that is in view.
enum TRDCPEventKind : uint8_t { rdcpeNone, rdcpeAsSectionStart, rdcpeWhenVisible };

// The 32-bit state word of a document data and its formatting layers.
enum TRDStateBit : uint8_t {
  rdstMouseSelecting = 0,         // 0x01
  rdstLineSelecting = 1,          // 0x02
  rdstJumpHovered = 2,            // 0x04
  rdstFormatting = 3,             // 0x08
  rdstSelectionBlocked = 4,       // 0x10 until the button is released
  rdstPaintingBackground = 5,     // 0x20
  rdstAllSelected = 6,            // 0x40 every item drawn as selected
  rdstClearing = 7,               // 0x80
  rdstControlsFixed = 8,          // 0x100 PlaceControls leaves controls alone
  rdstNeedsReformat = 9,          // 0x200
  rdstSkipTabNavigation = 11,     // 0x800
  rdstDeselecting = 12,           // 0x1000
  rdstNoScroll = 14,              // 0x4000 scrolling is passed over
  rdstNoAfterLoad = 17,           // 0x20000 items read from a stream get no after-load hook
  rdstRangeStartsInPara = 21,     // 0x200000 formatted range starts inside a paragraph
  rdstRangeEndsInPara = 22,       // 0x400000 formatted range ends inside a paragraph
  rdstDragPending = 25,           // 0x2000000
  rdstDragging = 26,              // 0x4000000
  rdstDraggedNotDropped = 27,     // 0x8000000
};
using TRDStateBits = TRDSet<TRDStateBit, uint32_t>;

}  // namespace richdoc
