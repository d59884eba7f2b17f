// The RTF that the non-text items write for themselves.
#include <algorithm>

#include "platform/core/MathUtil.h"
#include "richdoc/core/base/RDPictureRTF.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"

namespace richdoc {

namespace {

// The table nesting of a paragraph: nothing in the body, "\intbl\itap1" in
// a table, "\itapN" deeper.
std::string TableNesting(int level) {
  if (level <= 0) return {};
  if (level == 1) return "\\intbl\\itap1";
  return "\\itap" + std::to_string(level);
}

}  // namespace

void TRDGraphicItemInfo::SaveRTF(std::string& stream, TRDItemOwner* /*rdData*/, int /*itemNo*/,
                                 const TRDRTFSaveInfo& info) {
  if (Image) WriteRTFPicture(stream, *Image, width, height, info.Options, info.TwipsPerPixel);
}

void TRDBulletItemInfo::SaveRTF(std::string& stream, TRDItemOwner* /*rdData*/, int /*itemNo*/,
                                const TRDRTFSaveInfo& info) {
  if (const TCustomImageList* list = ImageList()) WriteRTFImageListPicture(stream, *list, ImageIndex, info.Options);
}

void TRDControlItemInfo::SaveRTF(std::string& stream, TRDItemOwner* rdData, int /*itemNo*/,
                                 const TRDRTFSaveInfo& info) {
  if (Control && rdData) stream += rdData->DoSaveComponentToFile(info.Path, Control.get(), rdsfRTF);
}

void TRDBreakItemInfo::SaveRTF(std::string& stream, TRDItemOwner* /*rdData*/, int /*itemNo*/,
                               const TRDRTFSaveInfo& info) {
  const std::string nesting = TableNesting(info.Level);
  // The automatic colour (index 0) for clNone.
  const int colorIndex = Color != clNone && info.Colors ? std::max(info.Colors->IndexOf(Color), 0) : 0;
  stream += "\\pard" + nesting + "\\plain\\fs6\\brdrb\\brdrs\\brdrw" +
            std::to_string(plat::RoundToInt(LineWidth * info.TwipsPerPixel)) + "\\brdrcf" + std::to_string(colorIndex) +
            "\\par\\pard" + nesting;
}

}  // namespace richdoc
