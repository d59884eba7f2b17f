// The style sheet: defaults, substitutes, font selection, the colour rules
// per draw state and colour mode, borders and backgrounds, and the default
// drawings behind the owner-draw hooks, all checked on the recording canvas.
#include <gtest/gtest.h>

#include <vector>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {
namespace {

using plat::RecordingCanvas;
using plat::TPoint;
using Op = RecordingCanvas::Op;

// Keeps only the line records, so the border and mark checks stay valid when fills, text or shapes
// are recorded between the lines.
std::vector<RecordingCanvas::Record> Lines(const RecordingCanvas& c) { return c.RecordsOf(Op::Line); }

TEST(RDStyleDefaults, SheetEntriesAndTheirDefaults) {
  TRDStyle sheet;
  EXPECT_EQ(sheet.SpacesInTab, 8);
  // These two cursor numbers are the ones looked up as screen cursors further down, so the two
  // checks move together.
  EXPECT_EQ(sheet.JumpCursor, 101);
  EXPECT_EQ(sheet.LineSelectCursor, 106);
  EXPECT_FALSE(sheet.FullRedraw);
  EXPECT_TRUE(sheet.UseSound);
  EXPECT_EQ(sheet.Color, clWindow);
  EXPECT_EQ(sheet.HoverColor, clNone);
  EXPECT_EQ(sheet.CurrentItemColor, clNone);
  EXPECT_EQ(sheet.SelColor, clHighlight);
  EXPECT_EQ(sheet.SelTextColor, clHighlightText);
  EXPECT_EQ(sheet.InactiveSelColor, clHighlight);
  EXPECT_EQ(sheet.InactiveSelTextColor, clHighlightText);
  // The checkpoint test further down expects the second colour when DrawCheckpoint's flag is true
  // and the first when it is false.
  EXPECT_EQ(sheet.CheckpointColor, 0x008000);
  EXPECT_EQ(sheet.CheckpointEvColor, 0x00FF00);
  EXPECT_EQ(sheet.PageBreakColor, clBtnShadow);
  EXPECT_EQ(sheet.SoftPageBreakColor, clBtnFace);
  EXPECT_EQ(sheet.SelectionMode, rdsmWord);
  EXPECT_EQ(sheet.SelectionStyle, rdssItems);
  EXPECT_EQ(sheet.DefCodePage, 0u);
  EXPECT_EQ(sheet.ListStyles().Count(), 0);

  // Only the fields that differ among the six default text styles are listed; the loop checks
  // everything they share against fixed values.
  struct TextRow {
    const char* name;
    plat::TFontStyles style;
    TColor color;
    bool jump;
  };
  const TextRow text[] = {
      {"Normal text", 0, clWindowText, false},        {"Heading", plat::fsBold, 0xFF0000, false},
      {"Subheading", plat::fsBold, 0x800000, false},  {"Keywords", plat::fsItalic, 0x000080, false},
      {"Jump 1", plat::fsUnderline, 0x008000, true},  {"Jump 2", plat::fsUnderline, 0x008000, true},
  };
  ASSERT_EQ(sheet.TextStyles().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    const TFontInfo& f = sheet.TextStyles()[i];
    EXPECT_EQ(f.StyleName, text[i].name);
    EXPECT_EQ(f.Style, text[i].style) << i;
    EXPECT_EQ(f.Color, text[i].color) << i;
    EXPECT_EQ(f.Jump, text[i].jump) << i;
    EXPECT_EQ(f.JumpCursor, 101);
    EXPECT_EQ(f.FontName, "Arial");
    EXPECT_EQ(f.Size, 10);
    EXPECT_EQ(f.Charset, 1);
    EXPECT_EQ(f.BackColor, clNone);
    EXPECT_EQ(f.HoverColor, clNone);
    EXPECT_EQ(f.HoverBackColor, clNone);
    EXPECT_EQ(f.CharScale, 100);
    EXPECT_EQ(f.CharSpacing, 0);
    EXPECT_EQ(f.NextStyleNo, -1);
    EXPECT_EQ(f.VShift, 0);
    EXPECT_EQ(f.BiDiMode, rdbdUnspecified);
    EXPECT_TRUE(f.StyleEx.Empty() && f.Protection.Empty() && f.Options.Empty());
    EXPECT_EQ(f.BaseStyleNo, -1);
    EXPECT_TRUE(f.Standard);
    // Each entry reports its own position and owning sheet, which the collection keeps up to date
    // as entries are added.
    EXPECT_EQ(f.Index(), i);
    EXPECT_EQ(f.Sheet(), &sheet);
  }
  ASSERT_EQ(sheet.ParaStyles().Count(), 2);
  const TParaInfo& p0 = sheet.ParaStyles()[0];
  EXPECT_EQ(p0.StyleName, "Paragraph Style");
  EXPECT_EQ(p0.Alignment, rdaLeft);
  EXPECT_EQ(sheet.ParaStyles()[1].StyleName, "Centered");
  EXPECT_EQ(sheet.ParaStyles()[1].Alignment, rdaCenter);
  EXPECT_EQ(p0.FirstIndent + p0.LeftIndent + p0.RightIndent + p0.SpaceBefore + p0.SpaceAfter, 0);
  EXPECT_EQ(p0.NextParaNo, -1);
  EXPECT_EQ(p0.DefStyleNo, -1);
  EXPECT_EQ(p0.LineSpacing, 100);
  EXPECT_EQ(p0.LineSpacingType, rdlsPercent);
  EXPECT_TRUE(p0.Options.Empty());
  // The paragraph border equals a default-built TRDBorder, and the lines after it pin that
  // default: widths 1, window-text colour, no style, all four sides visible and zero offsets.
  EXPECT_EQ(p0.Border, TRDBorder());
  EXPECT_EQ(p0.Border.Width, 1);
  EXPECT_EQ(p0.Border.InternalWidth, 1);
  EXPECT_EQ(p0.Border.Color, clWindowText);
  EXPECT_EQ(p0.Border.Style, rdbNone);
  EXPECT_EQ(p0.Border.VisibleBorders, (TRDBooleanRect{true, true, true, true}));
  EXPECT_EQ(p0.Border.BorderOffsets, TRDRect());
  EXPECT_EQ(p0.Background.Color, clNone);

  // An entry built on its own carries its class's generic name, not one of the sheet's names; the
  // paragraph one happens to match sheet paragraph 0.
  EXPECT_EQ(TFontInfo().StyleName, "Font Style");
  EXPECT_EQ(TParaInfo().StyleName, "Paragraph Style");
  EXPECT_EQ(TRDListInfo().StyleName, "List Style");

  // The cursors are registered on the screen.
  EXPECT_EQ(plat::ScreenCursor(101)->Shape, plat::crHandPoint);
  // Cursor 106 is loaded from a named resource, unlike cursor 101, which gets a stock shape.
  EXPECT_EQ(plat::ScreenCursor(106)->Resource, "RD_FLIPARROW_CURSOR");

  plat::TStringList names;
  // AssignTo fills the string list with the style names in index order.
  sheet.TextStyles().AssignTo(names);
  EXPECT_EQ(names.Lines(), (std::vector<std::string>{"Normal text", "Heading", "Subheading", "Keywords",
                                                     "Jump 1", "Jump 2"}));
}

TEST(RDStyleDefaults, ExtraLineSpacingAndTheObsoleteSingleSymbols) {
  struct Case {
    TRDLineSpacingType type;
    int value;
    bool extra;
  };
  // Percent spacing counts as extra only above 100, so 101 does and 100 and 49 do not;
  // space-between counts only above 0, so 1 does and 0 and -3 do not.
  const Case cases[] = {{rdlsPercent, 100, false}, {rdlsPercent, 101, true},       {rdlsPercent, 49, false},
                        {rdlsSpaceBetween, 0, false}, {rdlsSpaceBetween, 1, true}, {rdlsSpaceBetween, -3, false}};
  for (const Case& c : cases) {
    TParaInfo p;
    p.LineSpacingType = c.type;
    p.LineSpacing = c.value;
    EXPECT_EQ(p.ExtraLineSpacing(), c.extra) << c.type << " " << c.value;
  }
  TFontInfo f;
  f.ReadSingleSymbols(false);
  EXPECT_TRUE(f.Protection.Empty());
  // With true, two protection flags are switched on; with false the protection is left as it was,
  // empty here.
  f.ReadSingleSymbols(true);
  EXPECT_EQ(f.Protection, (TRDProtectOptions{rdprStyleProtect, rdprDoNotAutoSwitch}));
}

TEST(RDStyleSubstitutes, BadIndexesYieldOneSubstituteBuiltAtFirstNeed) {
  TRDStyle sheet;
  sheet.TextStyles()[0].FontName = "Courier New";
  // Both -1 and Count(), one past the end, are out of range and get the same substitute object.
  TFontInfo& low = sheet.TextStyles().GetStyle(-1);
  TFontInfo& high = sheet.TextStyles().GetStyle(sheet.TextStyles().Count());
  EXPECT_EQ(&low, &high);
  // The substitute copies style 0 as it is at the first out-of-range call, then gets white text on
  // a red back so it stands out.
  EXPECT_EQ(low.FontName, "Courier New");  // a copy of style 0 as it was
  EXPECT_EQ(low.StyleName, "Normal text");
  EXPECT_EQ(low.Color, 0xFFFFFF);
  EXPECT_EQ(low.BackColor, 0x0000FF);
  EXPECT_EQ(low.Sheet(), &sheet);
  sheet.TextStyles()[0].FontName = "Times New Roman";
  // Style 0 changed after the substitute was built, so the substitute keeps the older font: it is
  // built once, not rebuilt per call.
  EXPECT_EQ(sheet.TextStyles().GetStyle(99).FontName, "Courier New");
  // An index in range returns the real entry, not a copy.
  EXPECT_EQ(&sheet.TextStyles().GetStyle(2), &sheet.TextStyles()[2]);

  // Only paragraph styles 0 and 1 exist, so 2 and -5 both get the paragraph substitute: a red
  // single border of width 2 with offsets 1, and indents and spaces of 1.
  const TParaInfo& para = sheet.ParaStyles().GetStyle(2);
  EXPECT_EQ(&para, &sheet.ParaStyles().GetStyle(-5));
  EXPECT_EQ(para.SpaceBefore, 1);
  EXPECT_EQ(para.SpaceAfter, 1);
  EXPECT_EQ(para.LeftIndent, 1);
  EXPECT_EQ(para.RightIndent, 1);
  EXPECT_EQ(para.FirstIndent, 0);
  EXPECT_EQ(para.Border.Style, rdbSingle);
  EXPECT_EQ(para.Border.Color, 0x0000FF);
  EXPECT_EQ(para.Border.Width, 2);
  EXPECT_EQ(para.Border.BorderOffsets, (TRDRect{1, 1, 1, 1}));

  // An empty collection's substitute has the defaults, white on red.
  TFontInfos empty(nullptr);
  // With no entries there is no style 0 to copy, so the substitute starts from the entry defaults,
  // Arial, and still gets white text.
  EXPECT_EQ(empty.GetStyle(0).FontName, "Arial");
  EXPECT_EQ(empty.GetStyle(0).Color, 0xFFFFFF);
}

// Entries of the sheet's own classes: new entries, copies and substitutes.
struct TMyFontInfo : TFontInfo {
  int Extra = 7;
};

TEST(RDStyleCollections, EntryClassesAndCopies) {
  // The sheet takes one factory per collection; the first makes text entries of the subclass, and
  // nullptr keeps the standard class for the other two.
  TRDStyle sheet({[] { return std::unique_ptr<TFontInfo>(new TMyFontInfo()); }, nullptr, nullptr});
  // The six default entries, the substitute and added entries all come from the factory.
  EXPECT_NE(dynamic_cast<TMyFontInfo*>(sheet.TextStyles().Items(5)), nullptr);
  EXPECT_NE(dynamic_cast<TMyFontInfo*>(&sheet.TextStyles().GetStyle(-1)), nullptr);
  EXPECT_NE(dynamic_cast<TMyFontInfo*>(sheet.TextStyles().Add()), nullptr);

  TRDStyle other;
  other.TextStyles()[1].Size = 30;
  other.ParaStyles()[0].Border.Style = rdbTriple;
  // Setting the collections copies values into the sheet's own entries, so they keep the subclass,
  // stay independent of other and point back to this sheet.
  sheet.SetTextStyles(other.TextStyles());
  sheet.SetParaStyles(other.ParaStyles());
  EXPECT_EQ(sheet.TextStyles().Count(), 6);
  EXPECT_EQ(sheet.TextStyles()[1].Size, 30);
  EXPECT_NE(dynamic_cast<TMyFontInfo*>(sheet.TextStyles().Items(1)), nullptr);
  other.TextStyles()[1].Size = 8;
  other.ParaStyles()[0].Border.Style = rdbNone;
  EXPECT_EQ(sheet.TextStyles()[1].Size, 30);  // copied, not shared
  EXPECT_EQ(sheet.ParaStyles()[0].Border.Style, rdbTriple);
  EXPECT_EQ(sheet.TextStyles()[1].Sheet(), &sheet);

  plat::TFont font;
  // AssignToFont copies name, size and style into a platform font; AssignFont reads name, colour
  // and size back, so style 2 ends up with size 30 from style 1.
  sheet.TextStyles()[1].AssignToFont(font);
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Size(), 30);
  EXPECT_EQ(font.Style(), plat::fsBold);
  font.SetName("Courier New");
  font.SetColor(clRed);
  sheet.TextStyles()[2].AssignFont(font);
  EXPECT_EQ(sheet.TextStyles()[2].FontName, "Courier New");
  EXPECT_EQ(sheet.TextStyles()[2].Color, clRed);
  EXPECT_EQ(sheet.TextStyles()[2].Size, 30);
}

TEST(RDStyleFont, ApplyToCanvasSelectsTheFontAndReadingOrder) {
  TRDStyle sheet;
  TFontInfo& f = sheet.TextStyles()[1];
  f.FontName = "Courier New";
  f.Size = 12;
  f.Charset = 238;
  f.CharSpacing = 3;
  RecordingCanvas canvas;
  sheet.ApplyStyle(canvas, 1, rdbdUnspecified);
  EXPECT_EQ(canvas.Font().Name(), "Courier New");
  // A negative height is the character height in pixels: 12 points at 96 pixels per inch is 12 *
  // 96 / 72 = 16.
  EXPECT_EQ(canvas.Font().Height(), -16);
  EXPECT_EQ(canvas.Font().Style(), plat::fsBold);
  EXPECT_EQ(canvas.Font().Charset(), 238);
  // Width 0 leaves the font at its natural width, since CharScale is 100.
  EXPECT_EQ(canvas.Font().Width(), 0);
  // The style's CharSpacing of 3 becomes the canvas character extra.
  EXPECT_EQ(canvas.TextCharacterExtra(), 3);

  sheet.ApplyStyle(canvas, 1, rdbdRightToLeft);
  // With right-to-left reading the character extra is not applied and the canvas is set to
  // right-to-left reading.
  EXPECT_EQ(canvas.TextCharacterExtra(), 0);
  EXPECT_EQ(canvas.TextAlign(), plat::TA_RTLREADING);
  f.BiDiMode = rdbdLeftToRight;  // the style's own order wins
  sheet.ApplyStyle(canvas, 1, rdbdRightToLeft);
  // The style's own order overrides the argument, giving left alignment with no RTL flag.
  EXPECT_EQ(canvas.TextAlign(), plat::TA_LEFT);

  // The collection's pixels per inch fix the font height.
  sheet.TextStyles().PixelsPerInch = 120;
  sheet.ApplyStyle(canvas, 1, rdbdUnspecified);
  // 12 * 120 / 72 = 20; setting PixelsPerInch back to 0 returns to the canvas resolution, as the
  // -16 below shows.
  EXPECT_EQ(canvas.Font().Height(), -20);
  sheet.TextStyles().PixelsPerInch = 0;

  // A scaled width: the average character width (8 on this canvas) times
  // CharScale percent.
  f.CharScale = 50;
  sheet.ApplyStyle(canvas, 1, rdbdUnspecified);
  // 8 * 50 / 100 = 4; the height is unchanged, so only the width scales.
  EXPECT_EQ(canvas.Font().Width(), 4);
  EXPECT_EQ(canvas.Font().Height(), -16);
  // As in the right-to-left case, no character extra is applied here, since the style now sets a
  // reading order.
  EXPECT_EQ(canvas.TextWidth("ab"), 2 * 4 + 2 * 0);  // left-to-right style: no extra
  f.CharScale = 100;
  sheet.ApplyStyle(canvas, 1, rdbdUnspecified);
  EXPECT_EQ(canvas.Font().Width(), 0);

  // The hook may take over.
  sheet.OnApplyStyle = [](TRDStyle&, plat::TCanvas& c, int styleNo, bool& doDefault) {
    // With doDefault false the sheet's own font selection is skipped, so the name stays as the
    // hook set it.
    c.Font().SetName("Hooked " + std::to_string(styleNo));
    doDefault = false;
  };
  sheet.ApplyStyle(canvas, 0, rdbdUnspecified);
  EXPECT_EQ(canvas.Font().Name(), "Hooked 0");
}

// One row of the colour rules: the style's colours, the draw state, the
// output, and the font and brush colours expected (clNone: clear brush).
struct ColorRow {
  const char* name;
  // The first four colours belong to text style 0; sheetHover is the sheet-wide HoverColor.
  TColor color, back, hover, hoverBack, sheetHover;
  TRDDrawStates state;
  bool printing;
  TRDColorMode mode;
  TColor font, brush;
};

TEST(RDStyleColors, RulesPerDrawStateAndColourMode) {
  const TRDDrawStates none;
  const TRDDrawStates sel{rddsSelected};
  const TRDDrawStates selFocused{rddsSelected, rddsFocused};
  const TRDDrawStates hot{rddsHot};
  // Focused selection uses the sheet's selection colours even when printing; unfocused selection
  // uses InactiveSelColor and, with no inactive text colour, the style's own colour. When hot, the
  // style's hover colour beats the sheet's, and the hover back replaces the back colour, so a
  // clNone hover back leaves a clear brush.
  const ColorRow rows[] = {
      {"plain", 0x112233, clNone, clNone, clNone, clNone, none, false, rdcmColor, 0x112233, clNone},
      {"plain back", 0x112233, 0x00FFFF, clNone, clNone, clNone, none, false, rdcmGrayScale, 0x112233, 0x00FFFF},
      {"selected focused", 0x112233, clNone, clNone, clNone, clNone, selFocused, false, rdcmColor, clHighlightText,
       clHighlight},
      {"selected unfocused", 0x112233, clNone, clNone, clNone, clNone, sel, false, rdcmColor, 0x00AA00, 0x00AAAA},
      {"selected printing", 0x112233, clNone, clNone, clNone, clNone, selFocused, true, rdcmBlackOnWhite,
       clHighlightText, clHighlight},
      {"hot: sheet hover", 0x112233, 0x0F0F0F, clNone, clNone, 0x0000FF, hot, false, rdcmColor, 0x0000FF, clNone},
      {"hot: own hover", 0x112233, clNone, 0x00FF00, 0xEEEEEE, 0x0000FF, hot, false, rdcmColor, 0x00FF00, 0xEEEEEE},
      {"hot: no hover", 0x112233, clNone, clNone, clNone, clNone, hot, false, rdcmColor, 0x112233, clNone},
      {"print colour", clWindowText, clBtnFace, clNone, clNone, clNone, none, true, rdcmColor, clWindowText,
       clBtnFace},
      {"print printer colour", clWindowText, clBtnFace, clNone, clNone, clNone, none, true, rdcmPrinterColor,
       0x000000, 0xC0C0C0},
      {"print grey", 0x0000FF, clBtnFace, clNone, clNone, clNone, none, true, rdcmGrayScale, 0x4C4C4C, 0xC0C0C0},
      {"print grey no back", 0x0000FF, clNone, clNone, clNone, clNone, none, true, rdcmGrayScale, 0x4C4C4C, clNone},
      {"b/w white text", clWindow, clNone, clNone, clNone, clNone, none, true, rdcmBlackAndWhite, 0xFFFFFF, clNone},
      {"b/w coloured text", 0x0000FF, clNone, clNone, clNone, clNone, none, true, rdcmBlackAndWhite, 0x000000,
       clNone},
      {"b/w dark on light", 0x000000, 0x00FFFF, clNone, clNone, clNone, none, true, rdcmBlackAndWhite, 0x000000,
       0xFFFFFF},
      {"b/w light on dark", 0xFFFFFF, 0x000080, clNone, clNone, clNone, none, true, rdcmBlackAndWhite, 0xFFFFFF,
       0x000000},
      {"b/w equal grey", 0x808080, clBtnShadow, clNone, clNone, clNone, none, true, rdcmBlackAndWhite, 0xFFFFFF,
       0x000000},
      {"black on white", 0x0000FF, 0x00FFFF, clNone, clNone, clNone, none, true, rdcmBlackOnWhite, 0x000000, clNone},
  };
  // Printing: rdcmColor passes system colours through; printer colour and grey scale turn them
  // into fixed values, and pure red becomes 0x4C4C4C in grey. Black and white makes text and back
  // contrasting black or white; black on white gives black text and drops the back.
  for (const ColorRow& row : rows) {
    TRDStyle sheet;
    sheet.InactiveSelColor = 0x00AAAA;
    sheet.InactiveSelTextColor = clNone;  // falls back to the style's colour...
    sheet.TextStyles()[0].Color = row.color;
    if (row.state == sel) sheet.TextStyles()[0].Color = 0x00AA00;  // ...shown by this row
    sheet.TextStyles()[0].BackColor = row.back;
    sheet.TextStyles()[0].HoverColor = row.hover;
    sheet.TextStyles()[0].HoverBackColor = row.hoverBack;
    sheet.HoverColor = row.sheetHover;
    RecordingCanvas canvas;
    // A distinct brush colour beforehand means a row expecting a clear brush proves
    // ApplyStyleColor cleared it, not that it stayed unset.
    canvas.Brush().SetColor(0x123456);
    sheet.ApplyStyleColor(canvas, 0, row.state, row.printing, row.mode);
    EXPECT_EQ(canvas.Font().Color(), row.font) << row.name;
    if (row.brush == clNone) {
      EXPECT_EQ(canvas.Brush().Style(), plat::bsClear) << row.name;
    } else {
      EXPECT_EQ(canvas.Brush().Style(), plat::bsSolid) << row.name;
      EXPECT_EQ(canvas.Brush().Color(), row.brush) << row.name;
    }
    // The recorded text carries the colours.
    canvas.TextOut(0, 0, "x");
    // The recorded text stores the font colour as RGB, with system colours resolved, and is opaque
    // exactly when a brush colour was expected.
    const auto text = canvas.RecordsOf(Op::Text).at(0);
    EXPECT_EQ(text.Color, plat::ColorToRGB(row.font)) << row.name;
    EXPECT_EQ(text.Opaque, row.brush != clNone) << row.name;
  }
}

TEST(RDStyleColors, HoverSensitivityAndTheColourHook) {
  TRDStyle sheet;
  // Style 4 with no hover colours anywhere is not sensitive; the sheet's hover colour alone makes
  // it so.
  EXPECT_FALSE(sheet.StyleHoverSensitive(4));
  sheet.HoverColor = clRed;
  EXPECT_TRUE(sheet.StyleHoverSensitive(4));
  sheet.HoverColor = clNone;
  sheet.TextStyles()[4].HoverBackColor = clWhite;
  EXPECT_TRUE(sheet.StyleHoverSensitive(4));
  // A hover back equal to the back colour changes nothing, so sensitivity drops until the style
  // gets its own hover text colour.
  sheet.TextStyles()[4].BackColor = clWhite;
  EXPECT_FALSE(sheet.StyleHoverSensitive(4));
  sheet.TextStyles()[4].HoverColor = clRed;
  EXPECT_TRUE(sheet.StyleHoverSensitive(4));
  // The hook has the last word, so style 2, which has no hover colours, reports true and style 4
  // false.
  sheet.OnStyleHoverSensitive = [](TRDStyle&, int styleNo, bool& sensitive) { sensitive = styleNo == 2; };
  EXPECT_FALSE(sheet.StyleHoverSensitive(4));
  EXPECT_TRUE(sheet.StyleHoverSensitive(2));

  RecordingCanvas canvas;
  std::vector<int> states;
  sheet.OnApplyStyleColor = [&states](TRDStyle&, plat::TCanvas&, int, TRDDrawStates s, bool& doDefault) {
    // Word() of the set holding only rddsHot is 2, as checked below.
    states.push_back(s.Word());
    doDefault = false;
  };
  canvas.Font().SetColor(0x010203);
  sheet.ApplyStyleColor(canvas, 0, TRDDrawStates{rddsHot}, false, rdcmColor);
  EXPECT_EQ(states, std::vector<int>{2});
  // The hook cleared doDefault, so the font colour set before the call is left alone.
  EXPECT_EQ(canvas.Font().Color(), 0x010203);
}

TEST(RDBorder, LinesPerStyleAsCallSequences) {
  TRDBorder border;
  RecordingCanvas canvas;
  border.Draw(plat::Rect(10, 20, 110, 60), canvas);
  // With rdbNone nothing is recorded at all.
  EXPECT_TRUE(canvas.Records().empty());  // rdbNone

  border.Style = rdbSingle;
  border.Color = 0x0000FF;
  border.BorderOffsets = TRDRect{2, 4, 3, 5};  // left, right, top, bottom
  // Each offset pushes its side outward: 10 - 2 = 8, 20 - 3 = 17, 110 + 4 = 114, 60 + 5 = 65.
  border.Draw(plat::Rect(10, 20, 110, 60), canvas);
  auto lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 4u);
  // Left 8, top 17, right 114, bottom 65: top, right, bottom, left.
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{8, 17}, {114, 17}}));
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{114, 17}, {114, 65}}));
  EXPECT_EQ(lines[2].Points, (std::vector<TPoint>{{114, 65}, {8, 65}}));
  EXPECT_EQ(lines[3].Points, (std::vector<TPoint>{{8, 65}, {8, 17}}));
  for (const auto& l : lines) {
    EXPECT_EQ(l.PenColor, 0x0000FF);
    EXPECT_EQ(l.PenWidth, 1);
    EXPECT_EQ(l.PenStyle, plat::psInsideFrame);
  }
  // The pen width is left at 1 after drawing.
  EXPECT_EQ(canvas.Pen().Width(), 1);

  // Double: the second line one internal width plus a pixel further out.
  canvas.Clear();
  border.Style = rdbDouble;
  border.InternalWidth = 2;
  border.BorderOffsets = TRDRect();
  border.VisibleBorders.Top = false;
  // The hidden top side is left out of both rectangles, so six lines, the three inner first.
  border.Draw(plat::Rect(10, 20, 110, 60), canvas);
  lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{110, 20}, {110, 60}}));  // right, bottom, left
  // The outer right line lies at 110 + 2 + 1 = 113 and runs from 20 - 3 = 17 to 60 + 3 = 63.
  EXPECT_EQ(lines[3].Points, (std::vector<TPoint>{{113, 17}, {113, 63}}));

  // Thick outside with width 1: the outer line is twice as wide and the
  // rectangle moves one more pixel right and down.
  canvas.Clear();
  border.Style = rdbThickOutside;
  border.InternalWidth = 1;
  border.VisibleBorders = TRDBooleanRect();
  // A default-constructed TRDBooleanRect draws all four sides, as the eight lines show.
  border.Draw(plat::Rect(0, 0, 10, 10), canvas);
  lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].PenWidth, 1);
  EXPECT_EQ(lines[4].PenWidth, 2);
  // The outer rectangle grows by 2 on each side, 0 - 2 = -2, and its right and bottom edges reach
  // 10 + 2 + 1 = 13.
  EXPECT_EQ(lines[4].Points, (std::vector<TPoint>{{-2, -2}, {13, -2}}));
  EXPECT_EQ(lines[5].Points, (std::vector<TPoint>{{13, -2}, {13, 13}}));

  // Thick inside: the inner line is the wide one; the rectangle moves one
  // more pixel left and up.
  canvas.Clear();
  border.Style = rdbThickInside;
  border.Draw(plat::Rect(0, 0, 10, 10), canvas);
  lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].PenWidth, 2);
  EXPECT_EQ(lines[4].PenWidth, 1);
  // Here the outer rectangle reaches 0 - 3 = -3 on the left and top and 10 + 2 = 12 on the right.
  EXPECT_EQ(lines[4].Points, (std::vector<TPoint>{{-3, -3}, {12, -3}}));

  // Triple: three lines; printing in black and white draws black.
  canvas.Clear();
  border.Style = rdbTriple;
  border.Draw(plat::Rect(0, 0, 10, 10), canvas, rdcmBlackAndWhite);
  lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 12u);
  // The last of the twelve lines is the outermost left side, 4 pixels out from each edge.
  EXPECT_EQ(lines[11].Points, (std::vector<TPoint>{{-4, 14}, {-4, -4}}));
  EXPECT_EQ(lines[0].PenColor, 0x000000);
  canvas.Clear();
  border.Color = clBtnShadow;
  border.Style = rdbSingle;
  border.Draw(plat::Rect(0, 0, 10, 10), canvas, rdcmGrayScale);
  // In grey scale clBtnShadow is drawn as 0x808080.
  EXPECT_EQ(Lines(canvas)[0].PenColor, 0x808080);

  // On a 192 pixels per inch device offsets, widths and gaps double.
  canvas.Clear();
  border.Style = rdbDouble;
  border.Width = 1;
  border.BorderOffsets = TRDRect{1, 1, 1, 1};
  border.DrawScaled(plat::Rect(0, 0, 10, 10), canvas, TRDResolution{96, 96, 192, 192});
  lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{-2, -2}, {12, -2}}));
  EXPECT_EQ(lines[0].PenWidth, 2);
  EXPECT_EQ(lines[4].Points, (std::vector<TPoint>{{-6, -6}, {16, -6}}));
}

TEST(RDBackgroundRect, FillsGrownRectangleUnlessNoColourOrBlackAndWhite) {
  TRDBackgroundRect back;
  RecordingCanvas canvas;
  // With no colour nothing is recorded.
  back.Draw(plat::Rect(10, 10, 20, 20), canvas, false, rdcmColor);
  EXPECT_TRUE(canvas.Records().empty());
  back.Color = 0x0000FF;
  back.BorderOffsets = TRDRect{1, 2, 3, 4};
  back.Draw(plat::Rect(10, 10, 20, 20), canvas, false, rdcmColor);
  // Black and white and black on white fill nothing, so only the colour, grey and scaled calls
  // leave fills.
  back.Draw(plat::Rect(10, 10, 20, 20), canvas, true, rdcmBlackAndWhite);
  back.Draw(plat::Rect(10, 10, 20, 20), canvas, true, rdcmBlackOnWhite);
  back.Draw(plat::Rect(10, 10, 20, 20), canvas, true, rdcmGrayScale);
  back.DrawScaled(plat::Rect(10, 10, 20, 20), canvas, false, rdcmColor, TRDResolution{96, 96, 192, 96});
  auto fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 3u);
  // Left 10 - 1 = 9 and top 10 - 3 = 7; right and bottom get one extra pixel, 20 + 2 + 1 = 23 and
  // 20 + 4 + 1 = 25.
  EXPECT_EQ(fills[0].Box, plat::Rect(9, 7, 23, 25));
  EXPECT_EQ(fills[0].Color, 0x0000FF);
  EXPECT_EQ(fills[1].Color, 0x4C4C4C);
  // Only the horizontal resolution doubles, so left 10 - 2 = 8 and right 20 + 4 + 1 = 25 while top
  // and bottom stay as before.
  EXPECT_EQ(fills[2].Box, plat::Rect(8, 7, 25, 25));
  EXPECT_EQ(canvas.Pen().Style(), plat::psClear);  // filled with no pen
}

TEST(RDStyleOwnerDraw, CheckpointPageBreakAndParagraphBackground) {
  TRDStyle sheet;
  RecordingCanvas canvas;
  TRDFixedHostControl control(300, 280, 100);
  // With the flag true the circle and line use CheckpointEvColor; the circle is 2 pixels around
  // (50, 40).
  sheet.DrawCheckpoint(canvas, 50, 40, 3, 5, true, &control);
  auto ellipses = canvas.RecordsOf(Op::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0].Box, plat::Rect(48, 38, 52, 42));
  EXPECT_EQ(ellipses[0].PenColor, 0x00FF00);
  EXPECT_EQ(ellipses[0].BrushColor, clNone);
  auto lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 1u);
  // The dotted line starts at minus the call's last number, 5 here; the pen returns to solid and
  // the brush is left clear.
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{-5, 40}, {300, 40}}));
  EXPECT_EQ(lines[0].PenStyle, plat::psDot);
  EXPECT_EQ(canvas.Pen().Style(), plat::psSolid);
  EXPECT_EQ(canvas.Brush().Style(), plat::bsClear);

  canvas.Clear();
  sheet.DrawCheckpoint(canvas, 50, 40, -1, 0, false, &control);  // the end checkpoint: no circle
  EXPECT_TRUE(canvas.RecordsOf(Op::Ellipse).empty());
  // With the flag false the line uses CheckpointColor.
  EXPECT_EQ(Lines(canvas)[0].PenColor, 0x008000);

  canvas.Clear();
  sheet.DrawPageBreak(canvas, 70, 10, rdpbtHard, &control);
  lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 1u);
  // A hard break uses PageBreakColor and starts at minus the call's last number, 10; the triangle
  // below fills an 8-pixel corner with the sheet's Color.
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{-10, 70}, {262, 70}}));
  EXPECT_EQ(lines[0].PenColor, plat::ColorToRGB(clBtnShadow));
  auto polygons = canvas.RecordsOf(Op::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].Points, (std::vector<TPoint>{{262, 70}, {270, 78}, {262, 78}}));
  EXPECT_EQ(polygons[0].BrushColor, plat::ColorToRGB(clWindow));
  canvas.Clear();
  sheet.DrawPageBreak(canvas, 70, 10, rdpbtSoft, &control);
  // A soft break uses SoftPageBreakColor and leaves the brush clear.
  EXPECT_EQ(Lines(canvas)[0].PenColor, plat::ColorToRGB(clBtnFace));
  EXPECT_EQ(canvas.Brush().Style(), plat::bsClear);

  // Paragraph background: the hook first; the default only when it agrees.
  canvas.Clear();
  sheet.ParaStyles()[1].Background.Color = 0x00FFFF;
  std::vector<int> asked;
  bool allow = false;
  sheet.OnDrawParaBack = [&](TRDStyle&, plat::TCanvas&, int paraNo, const plat::TRect&, bool& doDefault) {
    asked.push_back(paraNo);
    doDefault = allow;
  };
  // The hook runs before any drawing and its doDefault decides; with false nothing is filled
  // despite the colour.
  sheet.DrawParaBack(canvas, 1, plat::Rect(0, 0, 10, 10), false, rdcmColor);
  EXPECT_TRUE(canvas.RecordsOf(Op::FillRect).empty());
  allow = true;
  sheet.DrawParaBack(canvas, 1, plat::Rect(0, 0, 10, 10), false, rdcmColor);
  sheet.DrawParaBack(canvas, 0, plat::Rect(0, 0, 10, 10), false, rdcmColor);  // no colour: nothing
  // The hook is asked on every call, including paragraph 0, which then draws nothing for lack of a
  // colour.
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 0}));
  auto fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // As for TRDBackgroundRect, the right and bottom edges get one extra pixel.
  EXPECT_EQ(fills[0].Box, plat::Rect(0, 0, 11, 11));

  // Text backgrounds: only the hook draws; it sees the item being drawn.
  int seenItem = -1;
  sheet.OnDrawTextBack = [&](TRDStyle& s, plat::TCanvas&, int, int, int, int, int, TRDDrawStates, bool&) {
    seenItem = s.ItemNo();
  };
  canvas.Clear();
  // While the hook runs, ItemNo() reports the item passed in, and no default drawing follows.
  sheet.DrawTextBack(canvas, 12, 0, nullptr, 0, 0, 5, 5, {});
  EXPECT_EQ(seenItem, 12);
  EXPECT_TRUE(canvas.Records().empty());
}

// The text run drawing behind DrawStyleText.
class RDStyleText : public ::testing::Test {
 protected:
  RDStyleText() {
    plat::RecordingMetrics m;
    // Every character is 10 wide on this canvas, so the text widths below are 10 per character.
    m.CharWidth = 10;
    canvas.SetMetrics(m);
  }
  TRDStyle sheet;
  RecordingCanvas canvas;
  std::vector<RecordingCanvas::Record> Texts() const { return canvas.RecordsOf(Op::Text); }
};

TEST_F(RDStyleText, SpreadingHandsTheSlackOutFromTheFirstCharacter) {
  sheet.ApplyStyle(canvas, 0, rdbdUnspecified);
  sheet.ApplyStyleColor(canvas, 0, {}, true, rdcmColor);
  sheet.DrawStyleText("abc", canvas, 0, 1, 0, nullptr, 0, 5, 7, 35, 13, {}, true, true, rdcmColor, rdbdUnspecified);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Points[0], TPoint(5, 7));
  // Text 30 wide in 35 leaves 5 pixels; the boundaries fall at the rounded-down shares 1, 3 and 5
  // after one, two and three characters, giving 11, 12, 12.
  EXPECT_EQ(texts[0].Advances, (std::vector<int>{11, 12, 12}));

  // Negative slack shrinks the same way; a character extra is kept.
  canvas.Clear();
  canvas.SetTextCharacterExtra(2);
  // The space before, 4, moves the text start to 4 and leaves 40 - 4 = 36 of room.
  sheet.DrawStyleText("abcd", canvas, 0, 1, 0, nullptr, 4, 0, 0, 40, 13, {}, true, true, rdcmColor,
                      rdbdUnspecified);
  EXPECT_EQ(Texts()[0].Points[0], TPoint(4, 0));
  // Text width 48, room 36: -12 over four characters, then the extra.
  EXPECT_EQ(Texts()[0].Advances, (std::vector<int>{9, 9, 9, 9}));
  EXPECT_EQ(canvas.TextCharacterExtra(), 2);

  // One character is drawn plainly; printing fills the background first.
  canvas.Clear();
  canvas.SetTextCharacterExtra(0);
  canvas.Brush().SetColor(0x00FFFF);
  sheet.DrawStyleText("a", canvas, 0, 1, 0, nullptr, 0, 5, 7, 35, 13, {}, true, true, rdcmColor, rdbdUnspecified);
  auto fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // The box is left 5, top 7, left plus width 40, top plus height 20, filled with the brush colour
  // before the text.
  EXPECT_EQ(fills[0].Box, plat::Rect(5, 7, 40, 20));
  EXPECT_TRUE(Texts()[0].Advances == std::vector<int>{10});
  EXPECT_FALSE(Texts()[0].Opaque);
}

TEST_F(RDStyleText, PrintingWithCharacterExtraUsesExplicitAdvances) {
  sheet.TextStyles()[0].CharSpacing = 3;
  sheet.ApplyStyle(canvas, 0, rdbdUnspecified);
  // Not spread: each advance is the 10-pixel character plus the spacing of 3, and the extra stays
  // set on the canvas.
  sheet.DrawStyleText("ab", canvas, 0, 1, 0, nullptr, 0, 0, 0, 26, 13, {}, true, false, rdcmColor, rdbdUnspecified);
  EXPECT_EQ(Texts()[0].Advances, (std::vector<int>{13, 13}));
  EXPECT_EQ(canvas.TextCharacterExtra(), 3);
}

TEST_F(RDStyleText, SpaceBeforeTakesTheSelectionOrTheNormalBackground) {
  sheet.TextStyles()[0].BackColor = 0x00FFFF;
  const TRDDrawStates selected{rddsSelected, rddsFocused};
  sheet.ApplyStyle(canvas, 0, rdbdUnspecified);
  sheet.ApplyStyleColor(canvas, 0, selected, false, rdcmColor);
  sheet.DrawStyleText("ab", canvas, 0, 1, 0, nullptr, 4, 10, 0, 24, 13, selected, false, false, rdcmColor,
                      rdbdUnspecified);
  auto fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // The strip is the space before, from left 10 to 14, filled in the selection colour; the text
  // starts at 14 and the brush ends up clear.
  EXPECT_EQ(fills[0].Box, plat::Rect(10, 0, 14, 13));
  EXPECT_EQ(fills[0].Color, plat::ColorToRGB(clHighlight));
  EXPECT_EQ(Texts()[0].Points[0], TPoint(14, 0));
  EXPECT_EQ(canvas.Brush().Style(), plat::bsClear);

  canvas.Clear();
  sheet.ApplyStyleColor(canvas, 0, selected, false, rdcmColor);
  sheet.DrawStyleText("", canvas, 0, 1, 0, nullptr, 4, 10, 0, 4, 13, selected, false, false, rdcmColor,
                      rdbdUnspecified);
  fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // With no characters the strip takes the style's own back colour even though the selected states
  // are passed.
  EXPECT_EQ(fills[0].Color, 0x00FFFF);
}

TEST_F(RDStyleText, MarksUnderlineOverlineAndAllCaps) {
  TFontInfo& f = sheet.TextStyles()[0];
  f.Style = plat::fsUnderline;
  f.StyleEx = TRDFontStyles{rdfsOverline, rdfsAllCaps};
  sheet.ApplyStyle(canvas, 0, rdbdUnspecified);
  sheet.ApplyStyleColor(canvas, 0, {}, false, rdcmColor);
  std::string seen;
  void* seenData = nullptr;
  sheet.OnDrawStyleText = [&](TRDStyle& s, const std::string& text, plat::TCanvas&, int, int, int, int, int, int,
                              TRDDrawStates, bool&) {
    seen = text;
    seenData = s.RDData();
    EXPECT_EQ(s.ItemNo(), 9);
    EXPECT_EQ(s.OffsetInItem(), 3);
  };
  auto* data = reinterpret_cast<TCustomRDData*>(&canvas);  // only passed through
  // Item 9 and offset 3 are visible to the hook through ItemNo() and OffsetInItem() while it runs.
  sheet.DrawStyleText("a b\xE9", canvas, 9, 3, 0, data, 5, 0, 20, 45, 13, TRDDrawStates{rddsShowSpecialChars}, false,
                      false, rdcmColor, rdbdUnspecified);
  // The hook already sees the upper-cased text, and since it leaves doDefault alone the default
  // drawing follows.
  EXPECT_EQ(seen, "A B\xC9");
  EXPECT_EQ(seenData, data);
  std::vector<std::string> texts;
  for (const auto& t : Texts()) texts.push_back(t.AnsiText());
  // The blank is marked with a separate \xB7, drawn transparent, only while special characters are
  // shown.
  EXPECT_EQ(texts, (std::vector<std::string>{"A B\xC9", "\xB7"}));
  EXPECT_EQ(Texts()[1].Points[0], TPoint(15, 20));  // left + space before + one character
  EXPECT_FALSE(Texts()[1].Opaque);
  auto lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 2u);
  // Underline under the space before: top + ascent + size div 2 - position.
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{0, 31}, {6, 31}}));
  // The overline runs along the top over the whole width, 0 to 45.
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{0, 20}, {45, 20}}));  // overline
  EXPECT_EQ(canvas.Pen().Style(), plat::psSolid);

  // Printing shows no marks; a hook that says no draws nothing.
  sheet.OnDrawStyleText = nullptr;
  canvas.Clear();
  // Printing draws only the run, with no special-character marks.
  sheet.DrawStyleText("a b", canvas, 0, 1, 0, nullptr, 0, 0, 0, 30, 13, TRDDrawStates{rddsShowSpecialChars}, true,
                      false, rdcmColor, rdbdUnspecified);
  EXPECT_EQ(Texts().size(), 1u);
  canvas.Clear();
  sheet.OnDrawStyleText = [](TRDStyle&, const std::string&, plat::TCanvas&, int, int, int, int, int, int,
                             TRDDrawStates, bool& doDefault) { doDefault = false; };
  // A hook that clears doDefault suppresses the run, the marks and the lines alike.
  sheet.DrawStyleText("a b", canvas, 0, 1, 0, nullptr, 0, 0, 0, 30, 13, {}, false, false, rdcmColor,
                      rdbdUnspecified);
  EXPECT_TRUE(canvas.Records().empty());
}

TEST(RDStyleInvalidPicture, MadeOnFirstReadAndCopiedOnAssignment) {
  TRDStyle sheet;
  // The bitmap is made on the first read and the same object is returned afterwards.
  TGraphic& bad = sheet.InvalidPicture();
  EXPECT_EQ(bad.ClassName(), "TBitmap");
  EXPECT_EQ(bad.Width(), BadPictureBitmap().Width());
  EXPECT_EQ(&sheet.InvalidPicture(), &bad);
  TMetafileGraphic meta;
  // After assignment the sheet reports a metafile; nullptr brings back the default bitmap.
  sheet.SetInvalidPicture(&meta);
  EXPECT_EQ(sheet.InvalidPicture().ClassName(), "TMetafile");
  sheet.SetInvalidPicture(nullptr);
  EXPECT_EQ(sheet.InvalidPicture().ClassName(), "TBitmap");
}

TEST(RDStyleCaps, UpperCaseOneCharacterForOne) {
  TFontInfo f;
  // Without rdfsAllCaps the text is returned as it is.
  EXPECT_EQ(ApplyCapsStyle("stra\xDF" "e \xE9", f), "stra\xDF" "e \xE9");
  f.StyleEx.Include(rdfsAllCaps);
  // Each byte maps to one byte: \xDF keeps its code, while \xE9 and \xFF take their upper-case
  // codes in the code page.
  EXPECT_EQ(ApplyCapsStyle("stra\xDF" "e \xE9\xFF", f), "STRA\xDF" "E \xC9\x9F");
  // A Unicode item: its characters of the code page as in a plain item,
  // others as they are (an omega, a shin), whatever their bytes look like.
  const TRDItemOptions unicode{rdioUnicodeText};
  // The six UTF-16 units: 'a' and U+00E9 change, U+00DF and U+03C9 stay, U+05E9 stays though its
  // low byte matches U+00E9, and U+0161 becomes U+0160.
  EXPECT_EQ(ApplyCapsStyle(std::string("a\0\xDF\0\xE9\0\xC9\x03\xE9\x05\x61\x01", 12), f, unicode),
            std::string("A\0\xDF\0\xC9\0\xC9\x03\xE9\x05\x60\x01", 12));
}

// A Unicode item's run is drawn as its characters: the blanks marked, the
// spreading by characters.
TEST_F(RDStyleText, AUnicodeRunIsDrawnByItsCharacters) {
  const TRDItemOptions unicode{rdioUnicodeText};
  sheet.ApplyStyle(canvas, 0, rdbdUnspecified);
  sheet.ApplyStyleColor(canvas, 0, {}, false, rdcmColor);
  // Three UTF-16 units, six bytes.
  const std::string run("a\0 \0\xA9\x03", 6);  // "a", a blank, an omega
  sheet.DrawStyleText(run, canvas, 0, 1, 0, nullptr, 0, 0, 0, 30, 13, TRDDrawStates{rddsShowSpecialChars}, false, false,
                      rdcmColor, rdbdUnspecified, unicode);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // The run is drawn as one wide-character text record rather than as bytes.
  EXPECT_EQ(texts[0].Text, u"a \u03A9");
  EXPECT_EQ(texts[1].AnsiText(), "\xB7");
  // The blank's mark sits after one 10-pixel character.
  EXPECT_EQ(texts[1].Points[0], TPoint(10, 0));
  canvas.Clear();
  sheet.DrawStyleText(run, canvas, 0, 1, 0, nullptr, 0, 0, 0, 36, 13, {}, true, true, rdcmColor, rdbdUnspecified,
                      unicode);
  ASSERT_EQ(Texts().size(), 1u);
  // The 6 pixels of slack are shared over the three characters, not over the six bytes, giving 12
  // each.
  EXPECT_EQ(Texts()[0].Advances, (std::vector<int>{12, 12, 12}));
}

}  // namespace
}  // namespace richdoc
