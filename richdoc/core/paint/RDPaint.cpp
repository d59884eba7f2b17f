/*
 * Paints the formatted document from outside the layout layer. PaintBuffered renders the screen's
 * clip rectangle into one off-screen bitmap, running the caller's hooks around the data's
 * DrawBackground and Draw. It catches any failure and draws an error page in the document's place,
 * then makes a single copy to the screen. DrawBackgroundBitmap and IsPaintingBackground share the
 * data's rdstPaintingBackground state bit, so code reached while a background picture is prepared
 * can tell that it runs inside that step.
 */
#include "richdoc/core/paint/RDPaint.h"

#include <optional>
#include <string>

#include "platform/core/Messages.h"
#include "platform/draw/Bitmap.h"

namespace richdoc {

using plat::TCanvas;
using plat::TRect;

void DrawBackgroundBitmap(TCustomRDFormattedData& data, TRDBackground& background) {
  // The earlier value is put back at the end instead of cleared, so a call made while the bit is
  // already set leaves it set for the outer caller.
  const bool wasPainting = data.StateBits.Contains(rdstPaintingBackground);
  data.StateBits.Include(rdstPaintingBackground);
  // Under rdpaDoNothing the background prepares its image with a null palette; any other mode
  // hands it the data's palette.
  const TRDLogPalette* palette = data.GetDoInPaletteMode() == rdpaDoNothing ? nullptr : data.GetRDLogPalette();
  background.PrepareImage(background.Style, palette);
  data.StateBits.Set(rdstPaintingBackground, wasPainting);
}

bool IsPaintingBackground(const TCustomRDFormattedData& data) {
  return data.StateBits.Contains(rdstPaintingBackground);
}

namespace {

// The failure of a paint, in place of the document: a white page with
// "Error:" and the text at its top-left corner.
// The canvas is first freed of whatever clip, origin and text state the
// failed painting left behind.
void ShowPaintError(TCanvas& canvas, const TRect& area, const std::string& text) {
  canvas.SelectClipRect(nullptr);
  canvas.SetWindowOrg(0, 0);
  canvas.SetViewportOrg(0, 0);
  canvas.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
  canvas.SetTextCharacterExtra(0);
  canvas.Brush().SetColor(plat::clWhite);
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.FillRect(area);
  plat::TFont& font = canvas.Font();
  font.SetName("Arial");
  font.SetSize(10);
  font.SetColor(plat::clRed);
  font.SetStyle(0);
  canvas.TextOut(0, 0, "Error:" + text);
}

}  // namespace

void PaintBuffered(TCustomRDFormattedData& data, TCanvas& screen, const TRDBufferedPaintHooks& hooks) {
  const TRect r = screen.ClipRect();
  // An empty clip would give a zero-sized bitmap. Nothing is painted, and the XOR hooks do not run
  // either.
  if (r.IsEmpty()) return;
  // XOR drawings are hidden before the copy and shown after it, so the copied bitmap does not
  // paint over them and they are drawn again on top.
  if (hooks.HideXorDrawings) hooks.HideXorDrawings();
  {
    // The bitmap covers only the clip rectangle, and the block ends its life before the XOR
    // drawings come back.
    plat::TBitmap buffer(r.Width(), r.Height());
    TCanvas& canvas = buffer.Canvas();
    const std::optional<std::string> error = plat::CaptureError([&] {
      if (hooks.BeforeBackground) hooks.BeforeBackground(canvas, r);
      data.DrawBackground(canvas, r);
      if (hooks.BeforeDraw) hooks.BeforeDraw(canvas, r);
      data.Draw(canvas, r);
      if (hooks.AfterDraw) hooks.AfterDraw(canvas, r);
    });
    // The error page is in the bitmap's own coordinates: a clip of (100,50)-(300,150) gives
    // (0,0)-(200,100).
    if (error) ShowPaintError(canvas, TRect(0, 0, r.Width(), r.Height()), *error);
    // Copied whether painting succeeded or failed, at the clip's own position on the screen.
    screen.Draw(r.Left, r.Top, buffer);
  }
  if (hooks.ShowXorDrawings) hooks.ShowXorDrawings();
}

}  // namespace richdoc
