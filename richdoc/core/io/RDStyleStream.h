// The style collections of the document stream (text, paragraph and list
// styles) in the property stream (RDPropertyStream.h): the collection
// marker, then per style the properties that differ from those of a new
// entry of the collection, by their published names ("FontName", "Size",
// "Border.Width", "Border.VisibleBorders.Left", ...). A list style holds its
// levels as the collection "Levels"; a level's format string is stored as
// "FormatStringCode" (hexadecimal, only when it is not the default bullet),
// its picture as "Picture" (the class name's length byte, the name, the
// picture's bytes), its own marker font as "Font.Name" (not "Arial"),
// "Font.Height" (not 8 points) and the font's other attributes, and its
// image list as "ILTag", the list's tag, which the document resolves again
// when reading (TRDItemOwner::DoRDFImageListNeeded).
#pragma once

#include <string>
#include <string_view>

#include "richdoc/core/items/RDItemOwner.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// Appends the collection to out.
void WriteStyleCollection(const TCustomRDInfos& styles, std::string& out);

// Reads a collection into styles (emptied first; its entries are made by its
// own factory). A property that is not known, or whose value is of another
// kind, is passed over; a number outside what the property may hold (an
// enumeration's members, a set's bits, and the bounds of RDStyleBounds.h
// that style files keep too, such as text sizes of 1 to 1638 points)
// gives the property its default. Each sets the load warning
// rdwUnknownStyleProp of owner (when there is one), which also resolves
// image lists. A fault of the framing, or bytes that do not start with the
// collection marker, throws ERichDocError "Invalid RDF format".
void ReadStyleCollection(std::string_view bytes, TCustomRDInfos& styles, TRDItemOwner* owner);

}  // namespace richdoc
