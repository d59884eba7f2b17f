// The style sheet in an INI file: what a save writes, what a load reads back
// (saved and loaded through temporary files), the defaults of missing keys,
// the old files without "Jump" keys, pictures in pieces, marker fonts, and
// the rest of the file kept as it stands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "FifoSupport.h"
#include "platform/core/Files.h"
#include "platform/core/IniFile.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {
namespace {

using plat::TIniFile;

constexpr const char* kSection = "ReportStyles";

class RDStyleIniTest : public ::testing::Test {
 protected:
  std::string Path(const char* name = "rddata") const { return dir.filePath(name).toStdString(); }
  // The keys the section holds, in order.
  std::vector<std::string> Keys(const std::string& path) const {
    std::vector<std::string> keys;
    plat::TStringList lines;
    lines.SetText(TIniFile::Load(path).SectionBytes(kSection));
    for (const std::string& line : lines.Lines())
      if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
    return keys;
  }
  // What the sheet saves, as text.
  static std::string Saved(const TRDStyle& sheet) {
    TIniFile ini;
    sheet.SaveToINI(ini, kSection);
    return ini.Bytes();
  }
  static std::string Saved(const std::string& iniText) {
    TRDStyle sheet;
    sheet.LoadFromINI(TIniFile(iniText), kSection);
    return Saved(sheet);
  }

  QTemporaryDir dir;
};

TEST_F(RDStyleIniTest, ASheetOfDefaultsSavesOnlyWhatIsAlwaysWritten) {
  TRDStyle sheet;
  sheet.TextStyles().Clear();
  sheet.TextStyles().Add();
  sheet.TextStyles().Add();
  sheet.ParaStyles().Clear();
  sheet.ParaStyles().Add();
  TRDListInfo* list = sheet.ListStyles().Add();
  list->Levels.Add();
  sheet.SaveINI(Path(), kSection);
  EXPECT_EQ(Keys(Path()),
            (std::vector<std::string>{"ParasCount", "ParaStyleName0", "FontsCount", "FontStyleName0", "FontName0",
                                      "FontJump0", "FontStyleName1", "FontName1", "FontJump1", "ListCount",
                                      "ListStyleName0", "ListLevelsCount0", "List0LvlFormatString0"}));
  EXPECT_EQ(TIniFile::Load(Path()).ReadString(kSection, "FontJump1", ""), "No");
  TRDStyle loaded;
  loaded.LoadINI(Path(), kSection);
  EXPECT_EQ(Saved(loaded), Saved(sheet));
  ASSERT_EQ(loaded.TextStyles().Count(), 2);
  EXPECT_EQ(loaded.TextStyles()[1].StyleName, "Font Style");
  EXPECT_FALSE(loaded.TextStyles()[1].Jump);
  EXPECT_EQ(loaded.ListStyles()[0].Levels[0].FormatString, "\xB7");
}

TEST_F(RDStyleIniTest, EveryPropertyComesBack) {
  TRDStyle sheet;
  sheet.Color = 0x123456;
  sheet.UseSound = false;
  sheet.SelectionMode = rdsmParagraph;
  sheet.SelectionStyle = rdssLines;
  sheet.JumpCursor = -21;
  TFontInfo& f = sheet.TextStyles()[2];
  f.FontName = "Courier New";
  f.Size = 14;
  f.Style = plat::fsItalic | plat::fsStrikeOut;
  f.StyleEx = {rdfsOverline, rdfsAllCaps};
  f.Options = {rdteoRTFCode};
  f.Protection = {rdprDeleteProtect, rdprStickToBottom};
  f.Charset = 204;
  f.CharScale = 80;
  f.CharSpacing = -1;
  f.BiDiMode = rdbdRightToLeft;
  f.VShift = -30;
  f.NextStyleNo = 4;
  f.BaseStyleNo = 0;
  f.Standard = false;
  f.StyleName = "  Spaced name ";  // values are trimmed when read
  TParaInfo& p = sheet.ParaStyles()[1];
  p.SpaceBefore = 3;
  p.FirstIndent = -10;
  p.LineSpacing = 150;
  p.LineSpacingType = rdlsSpaceBetween;
  p.Alignment = rdaJustify;
  p.Options = {rdpaoReadOnly, rdpaoKeepWithNext};
  p.Border.Style = rdbTriple;
  p.Border.Width = 2;
  p.Border.Color = clRed;
  p.Border.BorderOffsets = {1, 2, 3, 4};
  p.Border.VisibleBorders.Top = false;
  p.Background.Color = 0x00FFEE;
  p.Background.BorderOffsets.Bottom = 5;
  p.DefStyleNo = 3;
  TRDListInfo* list = sheet.ListStyles().Add();
  list->StyleName = "Outline";
  list->OneLevelPreview = true;
  TRDListLevel* level = list->Levels.Add();
  level->ListType = rdlstUpperRoman;
  level->FormatString = "%0:s.";
  level->StartFrom = 3;  // not kept in INI files
  level->ImageIndex = 2;
  level->LeftIndent = 24;
  level->FirstIndent = -12;
  level->MarkerIndent = 6;
  level->MarkerAlignment = rdmaRight;
  level->Options = {rdloLevelReset, rdloLegalStyleNumbering};
  level->Font().SetName("Times New Roman");
  level->Font().SetSize(11);
  level->Font().SetStyle(plat::fsBold | plat::fsUnderline);
  level->Font().SetColor(clHighlight);
  level->Font().SetCharset(238);
  level->Font().SetPitch(plat::fpFixed);
  plat::TBitmap pixels(3, 2);
  pixels.SetPixel(1, 1, clRed);
  TBitmapGraphic picture(pixels);
  level->SetPicture(&picture);
  list->Levels.Add()->ListType = rdlstPicture;

  sheet.SaveINI(Path(), kSection);
  const TIniFile file = TIniFile::Load(Path());
  EXPECT_EQ(file.ReadString(kSection, "Color", ""), "1193046");
  EXPECT_EQ(file.ReadString(kSection, "UseSound", ""), "No");
  EXPECT_EQ(file.ReadString(kSection, "List0LvlFont0", ""), "Times New Roman,-15,BU,2,clHighlight,238");
  EXPECT_EQ(file.ReadString(kSection, "List0LvlGraphicClass0", ""), "TBitmap");
  EXPECT_FALSE(file.ValueExists(kSection, "List0LvlGraphicClass1"));
  EXPECT_EQ(file.ReadString(kSection, "FontProtection2", ""), "516");
  EXPECT_EQ(file.ReadString(kSection, "ParaBorderVisibleTop1", ""), "No");
  EXPECT_FALSE(file.ValueExists(kSection, "ParaBorderVisibleLeft1"));
  EXPECT_EQ(file.ReadString(kSection, "List0LvlContinuous0", ""), "No");
  EXPECT_FALSE(file.ValueExists(kSection, "List0LvlLevelReset0"));

  TRDStyle loaded;
  loaded.LoadINI(Path(), kSection);
  EXPECT_EQ(loaded.Color, 0x123456);
  EXPECT_FALSE(loaded.UseSound);
  EXPECT_EQ(loaded.SelectionMode, rdsmParagraph);
  EXPECT_EQ(loaded.SelectionStyle, rdssLines);
  EXPECT_EQ(loaded.JumpCursor, -21);
  const TFontInfo& lf = loaded.TextStyles()[2];
  f.StyleName = "Spaced name";
  EXPECT_TRUE(lf.IsEqual(f, {}));
  EXPECT_EQ(lf.StyleName, "Spaced name");
  EXPECT_FALSE(lf.Standard);
  EXPECT_TRUE(loaded.ParaStyles()[1].IsEqual(p, {}));
  EXPECT_EQ(loaded.TextStyles()[4].JumpCursor, 101);
  const TRDListInfo& ll = loaded.ListStyles()[0];
  EXPECT_EQ(ll.StyleName, "Outline");
  EXPECT_TRUE(ll.OneLevelPreview);
  ASSERT_EQ(ll.Levels.Count(), 2);
  EXPECT_EQ(ll.Levels[0].StartFrom, 1);
  EXPECT_EQ(ll.Levels[0].Options, TRDListLevelOptions{rdloLevelReset});
  level->StartFrom = 1;
  level->Options = {rdloLevelReset};
  EXPECT_TRUE(ll.Levels[0].IsEqual(*level));
  EXPECT_EQ(ll.Levels[0].MarkerFont().Pitch(), plat::fpFixed);
  EXPECT_TRUE(ll.Levels[0].Picture()->Transparent());
  EXPECT_FALSE(ll.Levels[1].HasFont());
  EXPECT_EQ(ll.Levels[1].Picture(), nullptr);
  EXPECT_EQ(Saved(loaded), Saved(sheet));
}

TEST_F(RDStyleIniTest, OldFilesAndTheTextOfBooleans) {
  // No "Jump" keys: styles 4 and 5 are hypertext with the sheet's cursor.
  TRDStyle sheet;
  sheet.LoadFromINI(TIniFile("[ReportStyles]\nJumpCursor=7\nFontsCount=6\nFontBold0=yes\nFontBold1=1\n"
                             "FontJump2=YES\nFontJumpCursor2=9\nFontJumpCursor4=9\nFontSingleSymbols3=Yes\n"),
                    kSection);
  ASSERT_EQ(sheet.TextStyles().Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet.TextStyles()[i].Jump, i == 2 || i >= 4) << i;
  EXPECT_EQ(sheet.TextStyles()[4].JumpCursor, 7);
  EXPECT_EQ(sheet.TextStyles()[5].JumpCursor, 7);
  EXPECT_EQ(sheet.TextStyles()[2].JumpCursor, 9);
  EXPECT_EQ(sheet.TextStyles()[0].Style, plat::fsBold);
  EXPECT_EQ(sheet.TextStyles()[1].Style, 0);
  EXPECT_EQ(sheet.TextStyles()[3].Protection, (TRDProtectOptions{rdprStyleProtect, rdprDoNotAutoSwitch}));
  EXPECT_EQ(sheet.TextStyles()[0].StyleName, "Font Style");
  ASSERT_EQ(sheet.ParaStyles().Count(), 2);
  EXPECT_EQ(sheet.ParaStyles()[1].StyleName, "Paragraph Style");
  EXPECT_EQ(sheet.ListStyles().Count(), 0);

  // A missing section: the defaults of every key.
  sheet.UseSound = false;
  sheet.ListStyles().Add();
  sheet.LoadINI(Path("not-there"), kSection);
  EXPECT_TRUE(sheet.UseSound);
  EXPECT_EQ(sheet.TextStyles().Count(), 6);
  EXPECT_TRUE(sheet.TextStyles()[5].Jump);
  EXPECT_EQ(sheet.ListStyles().Count(), 0);

  // Values that are no numbers, enumerations out of range and colours
  // written as hexadecimal.
  sheet.LoadFromINI(
      TIniFile("[ReportStyles]\nParasCount=1\nParaAlignment0=9\nParaLeftIndent0=x\nParaSpaceBefore0=0x10\n"
               "ParaBorderStyle0=-1\nParaBorderColor0=$FF\nSelectionMode=3\nFontsCount=1\n"),
      kSection);
  const TParaInfo& p = sheet.ParaStyles()[0];
  EXPECT_EQ(p.Alignment, rdaLeft);
  EXPECT_EQ(p.LeftIndent, 0);
  EXPECT_EQ(p.SpaceBefore, 16);
  EXPECT_EQ(p.Border.Style, rdbNone);
  EXPECT_EQ(p.Border.Color, 0xFF);
  EXPECT_EQ(sheet.SelectionMode, rdsmWord);
  EXPECT_EQ(sheet.TextStyles().Count(), 1);
}

TEST_F(RDStyleIniTest, ListsPicturesInPiecesAndMarkerFonts) {
  TRDStyle sheet;
  for (bool preview : {true, false}) {
    TRDListInfo* list = sheet.ListStyles().Add();
    list->OneLevelPreview = preview;
    list->Levels.Add();
  }
  std::string bytes(600, '\x5A');
  bytes[0] = 1;
  bytes[1] = 0;
  bytes[2] = 9;
  bytes[3] = 0;
  TMetafileGraphic metafile;
  metafile.LoadFromBytes(bytes);
  sheet.ListStyles()[1].Levels[0].SetPicture(&metafile);
  sheet.SaveINI(Path(), kSection);
  const TIniFile file = TIniFile::Load(Path());
  EXPECT_EQ(file.ReadString(kSection, "ListOneLevelPreview0", ""), "Yes");
  EXPECT_FALSE(file.ValueExists(kSection, "ListOneLevelPreview1"));
  const std::string hex = BytesToHex(bytes);
  EXPECT_EQ(file.ReadString(kSection, "List1LvlPicture0_0", ""), hex.substr(0, 500));
  EXPECT_EQ(file.ReadString(kSection, "List1LvlPicture0_1", ""), hex.substr(500, 500));
  EXPECT_EQ(file.ReadString(kSection, "List1LvlPicture0_2", ""), hex.substr(1000));
  EXPECT_FALSE(file.ValueExists(kSection, "List1LvlPicture0_3"));

  TRDStyle loaded;
  loaded.LoadINI(Path(), kSection);
  ASSERT_EQ(loaded.ListStyles().Count(), 2);
  EXPECT_TRUE(loaded.ListStyles()[0].OneLevelPreview);
  EXPECT_FALSE(loaded.ListStyles()[1].OneLevelPreview);
  const TGraphic* back = loaded.ListStyles()[1].Levels[0].Picture();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ClassName(), "TMetafile");
  EXPECT_EQ(back->SaveToBytes(), bytes);

  // Pieces end at the first missing or empty one; hexadecimal at a bad
  // digit; a picture that does not load, or of no known class, is none.
  auto levelOf = [](const std::string& keys) {
    auto sheet = std::make_unique<TRDStyle>();
    sheet->LoadFromINI(TIniFile("[ReportStyles]\nListCount=1\nListLevelsCount0=1\n" + keys), kSection);
    return sheet;
  };
  const std::string cut = "List0LvlGraphicClass0=TMetafile\nList0LvlPicture0_0=" + hex.substr(0, 500) +
                          "\nList0LvlPicture0_1=\nList0LvlPicture0_2=" + hex.substr(500);
  auto one = levelOf(cut);
  ASSERT_NE(one->ListStyles()[0].Levels[0].Picture(), nullptr);
  EXPECT_EQ(one->ListStyles()[0].Levels[0].Picture()->SaveToBytes(), bytes.substr(0, 250));
  EXPECT_EQ(levelOf("List0LvlGraphicClass0=TMetafile\nList0LvlPicture0_0=0100090Z" + hex.substr(8))
                ->ListStyles()[0]
                .Levels[0]
                .Picture(),
            nullptr);
  EXPECT_EQ(
      levelOf("List0LvlGraphicClass0=TNoSuchPicture\nList0LvlPicture0_0=" + hex)->ListStyles()[0].Levels[0].Picture(),
      nullptr);

  // Marker fonts: style letters in either case and any order, colours by
  // name or number; a text that cannot be read means no font of its own,
  // and the load goes on.
  struct Row {
    const char* text;
    bool read;
  };
  const Row rows[] = {{"Symbol,-13,ub,1,clred,2", true},
                      {"Symbol,-13,,0,$00FF0000,2", true},
                      {"A, b,-13,,0,0,0", false},
                      {"Symbol,-13,B,3,clRed,2", false},
                      {"Symbol,x,B,0,clRed,2", false},
                      {"Symbol,-13,B,0,notacolour,2", false},
                      {"Symbol,-13,B,0,clRed,256", false},
                      {"Symbol,-13,B,0,clRed", false},
                      {"Symbol,-13,B,0,clRed,2,extra", false},
                      // Heights of the largest text size either way, and
                      // past them.
                      {"Symbol,-2184,B,0,clRed,2", true},
                      {"Symbol,2184,B,0,clRed,2", true},
                      {"Symbol,-2185,B,0,clRed,2", false},
                      {"Symbol,2147483647,B,0,clRed,2", false},
                      {"Symbol,-2147483648,B,0,clRed,2", false},
                      // Names of the platform's 31 characters at most.
                      {"Thirty-one characters long name,-13,B,0,clRed,2", true},
                      {"Thirty-two characters long name!,-13,B,0,clRed,2", false}};
  for (const Row& row : rows) {
    auto s = levelOf(std::string("List0LvlFont0=") + row.text + "\nList0LvlLeftIndent0=7\nListStyleName0=After");
    const TRDListLevel& level = s->ListStyles()[0].Levels[0];
    EXPECT_EQ(level.HasFont(), row.read) << row.text;
    EXPECT_EQ(level.LeftIndent, 7) << row.text;
    EXPECT_EQ(s->ListStyles()[0].StyleName, "After");
  }
  auto font = levelOf("List0LvlFont0=Symbol,-13,ub,1,clred,2");
  const plat::TFont& f = font->ListStyles()[0].Levels[0].MarkerFont();
  EXPECT_EQ(f.Name(), "Symbol");
  EXPECT_EQ(f.Height(), -13);
  EXPECT_EQ(f.Style(), plat::fsBold | plat::fsUnderline);
  EXPECT_EQ(f.Pitch(), plat::fpVariable);
  EXPECT_EQ(f.Color(), clRed);
  EXPECT_EQ(f.Charset(), 2);
}

// Style names come from pasted documents too and may hold line breaks; the
// file keeps each on its line, so the next load finds every style.
TEST_F(RDStyleIniTest, StyleNamesWithLineBreaksLoadBack) {
  TRDStyle sheet;
  for (int i = 0; i < 3; ++i) sheet.TextStyles().Add()->FontName = "Courier New";
  sheet.TextStyles()[7].StyleName = "Indented\r\n[Other]";
  sheet.TextStyles()[8].Size = 14;
  sheet.ParaStyles()[1].StyleName = "Two\nLines";
  sheet.ListStyles().Add()->StyleName = "\rList";
  sheet.SaveINI(Path(), kSection);

  TRDStyle loaded;
  loaded.LoadINI(Path(), kSection);
  ASSERT_EQ(loaded.TextStyles().Count(), 9);
  EXPECT_EQ(loaded.TextStyles()[7].StyleName, "Indented [Other]");
  EXPECT_EQ(loaded.TextStyles()[8].Size, 14);
  EXPECT_FALSE(loaded.TextStyles()[7].Jump);
  EXPECT_EQ(loaded.ParaStyles()[1].StyleName, "Two Lines");
  ASSERT_EQ(loaded.ListStyles().Count(), 1);
  EXPECT_EQ(loaded.ListStyles()[0].StyleName, "List");
  EXPECT_EQ(TIniFile::Load(Path()).SectionNames(), (std::vector<std::string>{kSection}));
  sheet.TextStyles()[7].StyleName = "Indented [Other]";
  sheet.ParaStyles()[1].StyleName = "Two Lines";
  sheet.ListStyles()[0].StyleName = "List";
  EXPECT_EQ(Saved(loaded), Saved(sheet));
}

// A count larger than the keys of its section: the styles without keys
// take the defaults, as missing keys always do.
TEST_F(RDStyleIniTest, CountsAreTakenAsTheFileGivesThem) {
  TRDStyle sheet;
  sheet.LoadFromINI(TIniFile("[ReportStyles]\nFontsCount=9\nFontName0=Courier New\nFontSize1=12\n"
                             "ParasCount=10\nParaAlignment9=1\nListCount=2\nListLevelsCount1=3\n"),
                    kSection);
  ASSERT_EQ(sheet.TextStyles().Count(), 9);
  EXPECT_EQ(sheet.TextStyles()[0].FontName, "Courier New");
  EXPECT_EQ(sheet.TextStyles()[1].Size, 12);
  for (int i = 2; i < 9; ++i) {
    EXPECT_EQ(sheet.TextStyles()[i].FontName, "Arial") << i;
    EXPECT_EQ(sheet.TextStyles()[i].Size, 10) << i;
    EXPECT_EQ(sheet.TextStyles()[i].Jump, i == 4 || i == 5) << i;
  }
  ASSERT_EQ(sheet.ParaStyles().Count(), 10);
  EXPECT_EQ(sheet.ParaStyles()[9].Alignment, rdaRight);
  EXPECT_EQ(sheet.ParaStyles()[5].StyleName, "Paragraph Style");
  ASSERT_EQ(sheet.ListStyles().Count(), 2);
  EXPECT_EQ(sheet.ListStyles()[0].Levels.Count(), 0);
  EXPECT_EQ(sheet.ListStyles()[1].Levels.Count(), 3);
  // Loaded and saved again, it is the same sheet.
  TRDStyle again;
  again.LoadFromINI(TIniFile(Saved(sheet)), kSection);
  EXPECT_EQ(Saved(again), Saved(sheet));
}

// The section of a sheet at every ceiling, and what counts one past it: 1000
// styles of each kind, 256 levels a list (no format string names more),
// 10000 levels in all (39 lists of 256 and one of 16).
std::string ListsOfLevels(int lists, int lastLevels) {
  std::string keys = "ListCount=" + std::to_string(lists) + "\n";
  for (int i = 0; i < lists; ++i)
    keys += "ListLevelsCount" + std::to_string(i) + "=" + std::to_string(i + 1 < lists ? 256 : lastLevels) + "\n";
  return keys;
}

TEST_F(RDStyleIniTest, CountsUpToTheirCeilingsLoad) {
  TRDStyle sheet;
  sheet.LoadFromINI(TIniFile("[ReportStyles]\nFontsCount=1000\nParasCount=0x3E8\nListCount=1000\n"
                             "ListLevelsCount0=256\nListLevelsCount1=7\n"),
                    kSection);
  EXPECT_EQ(sheet.TextStyles().Count(), kMaxIniStyles);
  EXPECT_EQ(sheet.ParaStyles().Count(), kMaxIniStyles);
  ASSERT_EQ(sheet.ListStyles().Count(), kMaxIniStyles);
  EXPECT_EQ(sheet.ListStyles()[0].Levels.Count(), kMaxListLevels);
  EXPECT_EQ(sheet.ListStyles()[1].Levels.Count(), 7);
  EXPECT_EQ(sheet.ListStyles()[2].Levels.Count(), 0);

  sheet.LoadFromINI(TIniFile("[ReportStyles]\n" + ListsOfLevels(40, 16)), kSection);
  ASSERT_EQ(sheet.ListStyles().Count(), 40);
  int levels = 0;
  for (int i = 0; i < 40; ++i) levels += sheet.ListStyles()[i].Levels.Count();
  EXPECT_EQ(levels, kMaxIniListLevels);
  EXPECT_EQ(sheet.ListStyles()[39].Levels.Count(), 16);
}

// Numbers that the layout cannot take (its sums would overflow, or the
// value means nothing: no size, a negative width) load as their keys'
// defaults; the bounds themselves load as they are.
TEST_F(RDStyleIniTest, ValuesOutsideWhatTheLayoutTakesLoadTheirDefaults) {
  using TGet = int (*)(const TRDStyle&);
  const TGet size = [](const TRDStyle& s) { return s.TextStyles()[1].Size; };
  const TGet vshift = [](const TRDStyle& s) { return s.TextStyles()[1].VShift; };
  const TGet scale = [](const TRDStyle& s) { return s.TextStyles()[1].CharScale; };
  const TGet spacing = [](const TRDStyle& s) { return s.TextStyles()[1].CharSpacing; };
  const TGet before = [](const TRDStyle& s) { return s.ParaStyles()[1].SpaceBefore; };
  const TGet after = [](const TRDStyle& s) { return s.ParaStyles()[1].SpaceAfter; };
  const TGet left = [](const TRDStyle& s) { return s.ParaStyles()[1].LeftIndent; };
  const TGet right = [](const TRDStyle& s) { return s.ParaStyles()[1].RightIndent; };
  const TGet first = [](const TRDStyle& s) { return s.ParaStyles()[1].FirstIndent; };
  const TGet lineSpacing = [](const TRDStyle& s) { return s.ParaStyles()[1].LineSpacing; };
  const TGet borderWidth = [](const TRDStyle& s) { return s.ParaStyles()[1].Border.Width; };
  const TGet internalWidth = [](const TRDStyle& s) { return s.ParaStyles()[1].Border.InternalWidth; };
  const TGet borderTop = [](const TRDStyle& s) { return s.ParaStyles()[1].Border.BorderOffsets.Top; };
  const TGet backRight = [](const TRDStyle& s) { return s.ParaStyles()[1].Background.BorderOffsets.Right; };
  const TGet levelLeft = [](const TRDStyle& s) { return s.ListStyles()[0].Levels[0].LeftIndent; };
  const TGet levelFirst = [](const TRDStyle& s) { return s.ListStyles()[0].Levels[0].FirstIndent; };
  const TGet levelMarker = [](const TRDStyle& s) { return s.ListStyles()[0].Levels[0].MarkerIndent; };
  struct Row {
    const char* key;
    const char* value;
    TGet get;
    int loaded;
  };
  const Row rows[] = {
      // Text size in points: 1 to 1638.
      {"FontSize1", "1", size, 1},
      {"FontSize1", "1638", size, 1638},
      {"FontSize1", "1639", size, 10},
      {"FontSize1", "0", size, 10},
      {"FontSize1", "-12", size, 10},
      {"FontSize1", "2147483647", size, 10},
      // Vertical shift in percent of the text height: -1000 to 1000.
      {"FontVShift1", "-1000", vshift, -1000},
      {"FontVShift1", "1000", vshift, 1000},
      {"FontVShift1", "1001", vshift, 0},
      {"FontVShift1", "-2147483648", vshift, 0},
      // Character scale in percent: 1 to 1000.
      {"FontCharScale1", "1", scale, 1},
      {"FontCharScale1", "1000", scale, 1000},
      {"FontCharScale1", "0", scale, 100},
      {"FontCharScale1", "-50", scale, 100},
      {"FontCharScale1", "1001", scale, 100},
      // Character spacing in pixels: -1000 to 1000.
      {"FontCharSpacing1", "-1000", spacing, -1000},
      {"FontCharSpacing1", "1000", spacing, 1000},
      {"FontCharSpacing1", "1001", spacing, 0},
      {"FontCharSpacing1", "-2147483648", spacing, 0},
      // Space before and after and line spacing: 0 to 10000.
      {"ParaSpaceBefore1", "10000", before, 10000},
      {"ParaSpaceBefore1", "10001", before, 0},
      {"ParaSpaceBefore1", "-1", before, 0},
      {"ParaSpaceAfter1", "2147483647", after, 0},
      {"ParaLineSpacing1", "0", lineSpacing, 0},
      {"ParaLineSpacing1", "10000", lineSpacing, 10000},
      {"ParaLineSpacing1", "-1", lineSpacing, 100},
      {"ParaLineSpacing1", "2147483647", lineSpacing, 100},
      // Indents and offsets: -10000 to 10000.
      {"ParaLeftIndent1", "-10000", left, -10000},
      {"ParaLeftIndent1", "10001", left, 0},
      {"ParaRightIndent1", "-2147483648", right, 0},
      {"ParaFirstIndent1", "-10", first, -10},
      {"ParaFirstIndent1", "-10001", first, 0},
      {"ParaBorderOffsetsTop1", "-10000", borderTop, -10000},
      {"ParaBorderOffsetsTop1", "2147483647", borderTop, 0},
      {"ParaBackgroundOffsetsRight1", "10001", backRight, 0},
      {"List0LvlLeftIndent0", "10000", levelLeft, 10000},
      {"List0LvlLeftIndent0", "2147483647", levelLeft, 0},
      {"List0LvlFirstIndent0", "-10001", levelFirst, 10},
      {"List0LvlMarkerIndent0", "-10000", levelMarker, -10000},
      {"List0LvlMarkerIndent0", "-2147483648", levelMarker, 0},
      // Border widths: 0 to 100 pixels.
      {"ParaBorderWidth1", "0", borderWidth, 0},
      {"ParaBorderWidth1", "100", borderWidth, 100},
      {"ParaBorderWidth1", "101", borderWidth, 1},
      {"ParaBorderWidth1", "-1", borderWidth, 1},
      {"ParaBorderInternalWidth1", "-2147483648", internalWidth, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + "=" + row.value);
    TRDStyle sheet;
    sheet.LoadFromINI(TIniFile(std::string("[ReportStyles]\nListCount=1\nListLevelsCount0=1\nFontSize2=12\n") +
                               row.key + "=" + row.value + "\n"),
                      kSection);
    EXPECT_EQ(row.get(sheet), row.loaded);
    EXPECT_EQ(sheet.TextStyles()[2].Size, 12);  // the other keys load as they are
  }
  // Font names: the platform's are at most 31 characters; a longer one
  // loads as "Arial".
  const std::pair<std::string, std::string> names[] = {{"Courier New", "Courier New"},
                                                       {std::string(31, 'N'), std::string(31, 'N')},
                                                       {std::string(32, 'N'), "Arial"},
                                                       {std::string(1 << 20, 'N'), "Arial"}};
  for (const auto& [name, loaded] : names) {
    SCOPED_TRACE(name.size());
    TRDStyle sheet;
    sheet.LoadFromINI(TIniFile("[ReportStyles]\nFontName1=" + name + "\nFontSize1=12\n"), kSection);
    EXPECT_EQ(sheet.TextStyles()[1].FontName, loaded);
    EXPECT_EQ(sheet.TextStyles()[1].Size, 12);
  }
}

// A section that counts no text style, or no paragraph style, would show
// every item in the stand-in style; one with a count that is no number or
// lies outside its bounds is damaged, and a sheet loaded from it would lose
// the styles it counts when saved back. Such a section is refused, and the
// sheet stays as it was.
TEST_F(RDStyleIniTest, ASheetWithoutTextOrParagraphStylesOrWithADamagedCountIsRefused) {
  const std::string invalid = std::string(errIniInvalidCount) + ": ";
  const std::pair<std::string, std::string> cases[] = {
      {"FontsCount=0", errIniNoTextStyle},
      {"ParasCount=0", errIniNoParaStyle},
      {"ParasCount=0\nFontsCount=0", errIniNoTextStyle},
      // Counts that are no number.
      {"FontsCount=9" + std::string(40, '\0'), invalid + "FontsCount"},
      {"FontsCount=99999999999999999999", invalid + "FontsCount"},
      {"ParasCount=two", invalid + "ParasCount"},
      {"ParasCount=", invalid + "ParasCount"},
      {"ListCount=1.5", invalid + "ListCount"},
      {"ListCount=2\nListLevelsCount1=x", invalid + "ListLevelsCount1"},
      // Counts outside their bounds: 0 to 1000 styles, 0 to 256 levels a
      // list, 10000 levels in all.
      {"FontsCount=-3", invalid + "FontsCount"},
      {"FontsCount=1001", invalid + "FontsCount"},
      {"ParasCount=-1\nFontsCount=0", invalid + "ParasCount"},
      {"ParasCount=2000000000", invalid + "ParasCount"},
      {"ListCount=-1", invalid + "ListCount"},
      {"ListCount=1001", invalid + "ListCount"},
      {"ListCount=1\nListLevelsCount0=257", invalid + "ListLevelsCount0"},
      {"ListCount=1\nListLevelsCount0=-1", invalid + "ListLevelsCount0"},
      {ListsOfLevels(40, 17), invalid + "ListLevelsCount39"},
  };
  for (const auto& [keys, message] : cases) {
    SCOPED_TRACE(keys.substr(0, 40));
    TRDStyle sheet;
    sheet.Color = 0x123456;
    sheet.TextStyles()[1].Size = 30;
    sheet.ListStyles().Add()->Levels.Add();
    const std::string before = Saved(sheet);
    try {
      sheet.LoadFromINI(TIniFile("[ReportStyles]\nColor=255\nFontSize1=8\nListStyleName0=L\n" + keys + "\n"), kSection);
      ADD_FAILURE() << "loaded";
    } catch (const ERichDocError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(Saved(sheet), before);
  }
  // A list alone is refused the same way, before it changes.
  TRDListInfo list;
  list.StyleName = "Kept";
  EXPECT_THROW(list.LoadFromINI(TIniFile("[ReportStyles]\nListStyleName0=L\nListLevelsCount0=257\n"),
                                {kSection, "List", "0", 0}),
               ERichDocError);
  EXPECT_EQ(list.StyleName, "Kept");
}

TEST_F(RDStyleIniTest, SavingReplacesOnlyItsSection) {
  const std::string before = "; the report window's file\n[Layout]\nLeft = 10\n\n";
  const std::string after = "[ZLast]\r\nkey=value with  spaces  \r\n";
  plat::SaveFileAtomically(Path(),
                           before + "[reportstyles]\r\nFontsCount=9\r\nFont8Old=1\r\nParaStyleName5=x\r\n\r\n" + after);
  TRDStyle sheet;
  sheet.SaveINI(Path(), kSection);
  const std::string text = plat::ReadFileBytes(Path());
  EXPECT_EQ(text.substr(0, before.size()), before);
  EXPECT_EQ(text.substr(text.size() - after.size() - 2), "\r\n" + after);
  const std::vector<std::string> keys = Keys(Path());
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "FontsCount"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Font8Old"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "ParaStyleName5"), 0);
  // Fewer styles next time: the keys of the ones gone are gone too.
  sheet.TextStyles().Delete(5);
  sheet.SaveINI(Path(), kSection);
  EXPECT_FALSE(TIniFile::Load(Path()).ValueExists(kSection, "FontStyleName5"));
  EXPECT_EQ(TIniFile::Load(Path()).ReadString("zlast", "KEY", ""), "value with  spaces");
  TRDStyle loaded;
  loaded.LoadINI(Path(), kSection);
  EXPECT_EQ(loaded.TextStyles().Count(), 5);
  EXPECT_EQ(Saved(loaded), Saved(sheet));

  // A file that is there but cannot be read is neither loaded nor
  // overwritten: a named pipe.
  const std::string pipe = Path("pipe");
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  testsupport::FifoWatchdog watchdog(pipe);
  EXPECT_THROW(loaded.LoadINI(pipe, kSection), plat::EFileError);
  EXPECT_THROW(sheet.SaveINI(pipe, kSection), plat::EFileError);
  EXPECT_FALSE(watchdog.Fired());

  // The ceiling: a file larger is not read, and a save that would make the
  // file larger is not written. Sparse files: the section as the sheet
  // saves it, with CR LF or LF ends, then a section whose value is NULs up
  // to the size. Saved back (with CR LF ends), a section of LF ends grows.
  const std::string large = Path("large");
  TRDStyle two;
  two.TextStyles()[1].Size = 14;
  const std::string section = Saved(two);
  std::string lfSection;
  for (char c : section)
    if (c != '\r') lfSection += c;
  const size_t growth = section.size() - lfSection.size();
  const struct {
    bool lf;
    size_t size;
    bool loads, saves;
  } files[] = {
      {false, kMaxStyleFileSize + 1, false, false},         // past the ceiling
      {false, kMaxStyleFileSize, true, true},               // at it, saved back the same
      {true, kMaxStyleFileSize, true, false},               // saved back past it
      {true, kMaxStyleFileSize - growth + 1, true, false},  // saved back one byte past it
      {true, kMaxStyleFileSize - growth, true, true},       // saved back at it
  };
  auto error = [](const std::function<void()>& step) {
    try {
      step();
      return std::string();
    } catch (const plat::EFileError& e) {
      return std::string(e.what());
    }
  };
  const std::string tooLarge = " file \"" + large + "\". File too large";
  for (const auto& file : files) {
    SCOPED_TRACE(std::to_string(file.size) + (file.lf ? " LF" : " CR LF"));
    const std::string head = file.lf ? lfSection + "[Pad]\nPad=" : section + "[Pad]\r\nPad=";
    plat::SaveFileAtomically(large, head);
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(file.size)), 0);
    TRDStyle read;
    EXPECT_EQ(error([&] { read.LoadINI(large, kSection); }), file.loads ? "" : "Cannot read" + tooLarge);
    EXPECT_EQ(read.TextStyles()[1].Size, file.loads ? 14 : 10);
    EXPECT_EQ(error([&] { read.SaveINI(large, kSection); }),
              file.saves ? "" : (file.loads ? "Cannot create" : "Cannot read") + tooLarge);
    struct stat st {};
    ASSERT_EQ(::stat(large.c_str(), &st), 0);
    if (file.saves) {
      EXPECT_EQ(static_cast<size_t>(st.st_size), kMaxStyleFileSize);
      EXPECT_EQ(plat::ReadFileBytes(large, section.size()), section);
    } else {
      EXPECT_EQ(static_cast<size_t>(st.st_size), file.size);
      EXPECT_EQ(plat::ReadFileBytes(large, head.size()), head);
    }
  }
}

}  // namespace
}  // namespace richdoc
