// The style sheet in one section of an INI file: the view's colours and
// settings, then every paragraph, text and list style as numbered keys.
// A key is written only when its value differs from its default (a few are
// always written), and read with that default, so a missing key means the
// default. Numbers are written and read locale-free.
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/IniFile.h"
#include "platform/core/Locale.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/style/RDStyleBounds.h"

namespace richdoc {

using plat::TIniFile;

namespace {

// --- Values ------------------------------------------------------------------------

std::string BoolText(bool value) { return value ? "Yes" : "No"; }

// Returns def only when the key is absent. A key that is present reads true only when its text
// matches "Yes" by SameText, so an empty value, "1" or "True" reads as false rather than as def.
bool ReadBool(const TIniFile& ini, const TRDIniKeys& keys, std::string_view name, bool def) {
  const std::string key = keys.Key(name);
  if (!ini.ValueExists(keys.Section, key)) return def;
  return SameText(ini.ReadString(keys.Section, key, std::string()), "Yes");
}

// A property kept as an integer or a Yes/No key: its key name, default,
// the range a read value must lie in (else the default is taken; for the
// numbers the layout works with, the bounds of RDStyleBounds.h, which the
// document stream keeps too), and how it is taken from and given to its
// object. One table serves saving and loading, in key order.
template <typename T>
struct TIniProperty {
  // Kind chooses both how a value is written (BoolText or WriteInteger) and how it is read back
  // (ReadBool or ReadInteger).
  enum TKind { Int, Bool };
  const char* Name;
  TKind Kind;
  // Default does two jobs. On save, a value equal to it writes no key. On load, it is taken for an
  // absent key and for a value outside Min..Max.
  int32_t Default;
  // Get and Set are plain function pointers, so the tables can be built from captureless lambdas.
  // Each property reaches one field of T through them.
  int32_t (*Get)(const T&);
  void (*Set)(T&, int32_t);
  // Min and Max default to the whole int32_t range, so a property given no bounds takes any
  // integer read. Bool properties keep these, since ReadBool only gives 0 or 1.
  int32_t Min = std::numeric_limits<int32_t>::min();
  int32_t Max = std::numeric_limits<int32_t>::max();
};

// Walks the table in order, writing one key per property whose value differs from its default. It
// removes no existing key. TRDStyle::SaveToINI writes into an empty TIniFile, so a value that
// returned to its default leaves no stale key behind.
template <typename T, size_t N>
void SaveProperties(const T& object, const TIniProperty<T> (&table)[N], TIniFile& ini, const TRDIniKeys& keys) {
  for (const TIniProperty<T>& p : table) {
    const int32_t value = p.Get(object);
    if (value == p.Default) continue;
    // Any nonzero value is written as "Yes".
    if (p.Kind == TIniProperty<T>::Bool)
      ini.WriteString(keys.Section, keys.Key(p.Name), BoolText(value != 0));
    else
      ini.WriteInteger(keys.Section, keys.Key(p.Name), value);
  }
}

// Sets every property in the table, present in the file or not. None of the object's earlier
// values for these fields survives a load; an absent key yields Default.
template <typename T, size_t N>
void LoadProperties(T& object, const TIniProperty<T> (&table)[N], const TIniFile& ini, const TRDIniKeys& keys) {
  for (const TIniProperty<T>& p : table) {
    // For a Bool property the default handed to ReadBool is Default != 0, and the bool result
    // becomes 0 or 1.
    int32_t value = p.Kind == TIniProperty<T>::Bool ? ReadBool(ini, keys, p.Name, p.Default != 0)
                                                    : ini.ReadInteger(keys.Section, keys.Key(p.Name), p.Default);
    // An out-of-range value falls back to Default rather than being clamped. For example, a text
    // Size of 5000 lies above kFontSizeBounds.Max (1638), so the style loads with size 10.
    if (value < p.Min || value > p.Max) value = p.Default;
    p.Set(object, value);
  }
}

// --- The sheet's own keys ----------------------------------------------------------

const TIniProperty<TRDStyle> kSheetProperties[] = {
    {"Color", TIniProperty<TRDStyle>::Int, clWindow, [](const TRDStyle& s) { return s.Color; },
     [](TRDStyle& s, int32_t v) { s.Color = v; }},
    {"HoverColor", TIniProperty<TRDStyle>::Int, clNone, [](const TRDStyle& s) { return s.HoverColor; },
     [](TRDStyle& s, int32_t v) { s.HoverColor = v; }},
    {"CurItemColor", TIniProperty<TRDStyle>::Int, clNone, [](const TRDStyle& s) { return s.CurrentItemColor; },
     [](TRDStyle& s, int32_t v) { s.CurrentItemColor = v; }},
    {"SelColor", TIniProperty<TRDStyle>::Int, clHighlight, [](const TRDStyle& s) { return s.SelColor; },
     [](TRDStyle& s, int32_t v) { s.SelColor = v; }},
    {"SelTextColor", TIniProperty<TRDStyle>::Int, clHighlightText, [](const TRDStyle& s) { return s.SelTextColor; },
     [](TRDStyle& s, int32_t v) { s.SelTextColor = v; }},
    {"ISelColor", TIniProperty<TRDStyle>::Int, clHighlight, [](const TRDStyle& s) { return s.InactiveSelColor; },
     [](TRDStyle& s, int32_t v) { s.InactiveSelColor = v; }},
    {"ISelTextColor", TIniProperty<TRDStyle>::Int, clHighlightText,
     [](const TRDStyle& s) { return s.InactiveSelTextColor; },
     [](TRDStyle& s, int32_t v) { s.InactiveSelTextColor = v; }},
    {"CheckpointColor", TIniProperty<TRDStyle>::Int, 0x008000, [](const TRDStyle& s) { return s.CheckpointColor; },
     [](TRDStyle& s, int32_t v) { s.CheckpointColor = v; }},
    {"CheckpointEvColor", TIniProperty<TRDStyle>::Int, 0x00FF00, [](const TRDStyle& s) { return s.CheckpointEvColor; },
     [](TRDStyle& s, int32_t v) { s.CheckpointEvColor = v; }},
    {"PageBreakColor", TIniProperty<TRDStyle>::Int, clBtnShadow, [](const TRDStyle& s) { return s.PageBreakColor; },
     [](TRDStyle& s, int32_t v) { s.PageBreakColor = v; }},
    {"SoftPageBreakColor", TIniProperty<TRDStyle>::Int, clBtnFace,
     [](const TRDStyle& s) { return s.SoftPageBreakColor; }, [](TRDStyle& s, int32_t v) { s.SoftPageBreakColor = v; }},
    {"JumpCursor", TIniProperty<TRDStyle>::Int, crJump, [](const TRDStyle& s) { return int32_t{s.JumpCursor}; },
     [](TRDStyle& s, int32_t v) { s.JumpCursor = static_cast<TCursor>(v); }, INT16_MIN, INT16_MAX},
    {"UseSound", TIniProperty<TRDStyle>::Bool, 1, [](const TRDStyle& s) { return int32_t{s.UseSound}; },
     [](TRDStyle& s, int32_t v) { s.UseSound = v != 0; }},
    {"SelectionMode", TIniProperty<TRDStyle>::Int, rdsmWord, [](const TRDStyle& s) { return int32_t{s.SelectionMode}; },
     [](TRDStyle& s, int32_t v) { s.SelectionMode = static_cast<TRDSelectionMode>(v); }, 0, rdsmParagraph},
    {"SelectionStyle", TIniProperty<TRDStyle>::Int, rdssItems,
     [](const TRDStyle& s) { return int32_t{s.SelectionStyle}; },
     [](TRDStyle& s, int32_t v) { s.SelectionStyle = static_cast<TRDSelectionStyle>(v); }, 0, rdssLines},
};

// --- Common keys of every entry ----------------------------------------------------

const TIniProperty<TCustomRDInfo> kCommonProperties[] = {
    {"BaseStyleNo", TIniProperty<TCustomRDInfo>::Int, -1, [](const TCustomRDInfo& i) { return i.BaseStyleNo; },
     [](TCustomRDInfo& i, int32_t v) { i.BaseStyleNo = v; }},
    {"Standard", TIniProperty<TCustomRDInfo>::Int, 1, [](const TCustomRDInfo& i) { return int32_t{i.Standard}; },
     [](TCustomRDInfo& i, int32_t v) { i.Standard = v != 0; }},
};

// --- Text styles ------------------------------------------------------------------------

using TFontProperty = TIniProperty<TFontInfo>;

// Builds a Bool property for one bit of TFontInfo::Style, defaulting to off. Set changes only that
// bit and keeps the others. TFontInfo::LoadFromINI clears Style first, so bits without a key of
// their own do not carry over.
template <plat::TFontStyles Bit>
TFontProperty FontStyleBit(const char* name) {
  return {
      name, TFontProperty::Bool, 0, [](const TFontInfo& f) { return int32_t{(f.Style & Bit) != 0}; },
      [](TFontInfo& f, int32_t v) { f.Style = static_cast<plat::TFontStyles>(v ? f.Style | Bit : f.Style & ~Bit); }};
}

// Same as FontStyleBit, but for one member of a set field reached through a pointer to member. One
// template thus serves both StyleEx and Options.
template <typename SetT, typename SetT::Enum Member, SetT TFontInfo::*Field>
TFontProperty FontSetMember(const char* name) {
  return {name, TFontProperty::Bool, 0, [](const TFontInfo& f) { return int32_t{(f.*Field).Contains(Member)}; },
          [](TFontInfo& f, int32_t v) { (f.*Field).Set(Member, v != 0); }};
}

// Table order is key order in the file. Charset is bounded to 0..255 before its narrowing to
// uint8_t, so the cast never wraps. Protection has no bounds but keeps only the low ten bits
// before FromWord; for example 0x1401 becomes 0x001. The braces in int32_t{...} make a field whose
// type cannot convert without narrowing fail to compile.
const TFontProperty kFontProperties[] = {
    {"Size", TFontProperty::Int, 10, [](const TFontInfo& f) { return f.Size; },
     [](TFontInfo& f, int32_t v) { f.Size = v; }, kFontSizeBounds.Min, kFontSizeBounds.Max},
    {"Color", TFontProperty::Int, clWindowText, [](const TFontInfo& f) { return f.Color; },
     [](TFontInfo& f, int32_t v) { f.Color = v; }},
    {"BackColor", TFontProperty::Int, clNone, [](const TFontInfo& f) { return f.BackColor; },
     [](TFontInfo& f, int32_t v) { f.BackColor = v; }},
    {"HoverBackColor", TFontProperty::Int, clNone, [](const TFontInfo& f) { return f.HoverBackColor; },
     [](TFontInfo& f, int32_t v) { f.HoverBackColor = v; }},
    {"HoverColor", TFontProperty::Int, clNone, [](const TFontInfo& f) { return f.HoverColor; },
     [](TFontInfo& f, int32_t v) { f.HoverColor = v; }},
    {"JumpCursor", TFontProperty::Int, crJump, [](const TFontInfo& f) { return int32_t{f.JumpCursor}; },
     [](TFontInfo& f, int32_t v) { f.JumpCursor = static_cast<TCursor>(v); }, INT16_MIN, INT16_MAX},
    {"Charset", TFontProperty::Int, plat::DEFAULT_CHARSET, [](const TFontInfo& f) { return int32_t{f.Charset}; },
     [](TFontInfo& f, int32_t v) { f.Charset = static_cast<uint8_t>(v); }, 0, 255},
    {"CharScale", TFontProperty::Int, 100, [](const TFontInfo& f) { return f.CharScale; },
     [](TFontInfo& f, int32_t v) { f.CharScale = v; }, kCharScaleBounds.Min, kCharScaleBounds.Max},
    {"CharSpacing", TFontProperty::Int, 0, [](const TFontInfo& f) { return f.CharSpacing; },
     [](TFontInfo& f, int32_t v) { f.CharSpacing = v; }, kCharSpacingBounds.Min, kCharSpacingBounds.Max},
    {"BiDiMode", TFontProperty::Int, rdbdUnspecified, [](const TFontInfo& f) { return int32_t{f.BiDiMode}; },
     [](TFontInfo& f, int32_t v) { f.BiDiMode = static_cast<TRDBiDiMode>(v); }, 0, rdbdRightToLeft},
    FontStyleBit<plat::fsBold>("Bold"),
    FontStyleBit<plat::fsUnderline>("Underline"),
    FontStyleBit<plat::fsStrikeOut>("StrikeOut"),
    FontStyleBit<plat::fsItalic>("Italic"),
    FontSetMember<TRDFontStyles, rdfsOverline, &TFontInfo::StyleEx>("Overline"),
    FontSetMember<TRDFontStyles, rdfsAllCaps, &TFontInfo::StyleEx>("Caps"),
    {"Protection", TFontProperty::Int, 0, [](const TFontInfo& f) { return int32_t{f.Protection.Word()}; },
     [](TFontInfo& f, int32_t v) { f.Protection = TRDProtectOptions::FromWord(static_cast<uint16_t>(v & 0x3FF)); }},
    FontSetMember<TRDTextOptions, rdteoRTFCode, &TFontInfo::Options>("RTFCode"),
    FontSetMember<TRDTextOptions, rdteoHTMLCode, &TFontInfo::Options>("HTMLCode"),
    {"VShift", TFontProperty::Int, 0, [](const TFontInfo& f) { return f.VShift; },
     [](TFontInfo& f, int32_t v) { f.VShift = v; }, kVShiftBounds.Min, kVShiftBounds.Max},
    {"NextStyleNo", TFontProperty::Int, -1, [](const TFontInfo& f) { return f.NextStyleNo; },
     [](TFontInfo& f, int32_t v) { f.NextStyleNo = v; }},
};

// --- Paragraph styles ---------------------------------------------------------------

using TParaProperty = TIniProperty<TParaInfo>;

// An unbounded integer field. The braces in int32_t{p.field} turn a field type that would narrow
// into a compile error rather than a silent truncation.
#define VANTOR_PARA_INT(name, def, field)                                               \
  TParaProperty {                                                                       \
    name, TParaProperty::Int, def, [](const TParaInfo& p) { return int32_t{p.field}; }, \
        [](TParaInfo& p, int32_t v) { p.field = v; }                                    \
  }
// An integer field whose read value must lie in the given TRDValueBounds, else it takes def.
#define VANTOR_PARA_BOUNDED(name, def, field, bounds)                                   \
  TParaProperty {                                                                       \
    name, TParaProperty::Int, def, [](const TParaInfo& p) { return int32_t{p.field}; }, \
        [](TParaInfo& p, int32_t v) { p.field = v; }, bounds.Min, bounds.Max            \
  }
// A Yes/No field whose default is 1. For the border sides this means a missing key leaves that
// side visible.
#define VANTOR_PARA_BOOL(name, field)                                                  \
  TParaProperty {                                                                      \
    name, TParaProperty::Bool, 1, [](const TParaInfo& p) { return int32_t{p.field}; }, \
        [](TParaInfo& p, int32_t v) { p.field = v != 0; }                              \
  }

// One paragraph option as a Yes/No key, default off. TParaInfo::LoadFromINI clears Options first,
// so an option is on after a load only when its key reads Yes.
template <TRDParaOption Option>
TParaProperty ParaOption(const char* name) {
  return {name, TParaProperty::Bool, 0, [](const TParaInfo& p) { return int32_t{p.Options.Contains(Option)}; },
          [](TParaInfo& p, int32_t v) { p.Options.Set(Option, v != 0); }};
}

// An enumerated field with default 0 and bounds 0..Last. A stored number above Last or below 0
// loads as 0, so the cast to E only sees values from 0 to Last.
template <typename E, E Last, E TParaInfo::*Field>
TParaProperty ParaEnum(const char* name) {
  return {name,
          TParaProperty::Int,
          0,
          [](const TParaInfo& p) { return static_cast<int32_t>(p.*Field); },
          [](TParaInfo& p, int32_t v) { p.*Field = static_cast<E>(v); },
          0,
          Last};
}

// LineSpacing defaults to 100; BorderWidth and BorderInternalWidth default to 1. BorderStyle is
// written out in full so that it can carry rdbNone as its default, where ParaEnum would give 0.
const TParaProperty kParaProperties[] = {
    VANTOR_PARA_BOUNDED("SpaceBefore", 0, SpaceBefore, kSpacingBounds),
    VANTOR_PARA_BOUNDED("SpaceAfter", 0, SpaceAfter, kSpacingBounds),
    VANTOR_PARA_BOUNDED("LeftIndent", 0, LeftIndent, kIndentBounds),
    VANTOR_PARA_BOUNDED("RightIndent", 0, RightIndent, kIndentBounds),
    VANTOR_PARA_BOUNDED("FirstIndent", 0, FirstIndent, kIndentBounds),
    VANTOR_PARA_BOUNDED("LineSpacing", 100, LineSpacing, kSpacingBounds),
    ParaEnum<TRDLineSpacingType, rdlsSpaceBetween, &TParaInfo::LineSpacingType>("LSType"),
    VANTOR_PARA_INT("NextParaNo", -1, NextParaNo),
    VANTOR_PARA_INT("DefStyleNo", -1, DefStyleNo),
    ParaEnum<TRDAlignment, rdaJustify, &TParaInfo::Alignment>("Alignment"),
    ParaEnum<TRDBiDiMode, rdbdRightToLeft, &TParaInfo::BiDiMode>("BiDiMode"),
    ParaOption<rdpaoNoWrap>("NoWrap"),
    ParaOption<rdpaoReadOnly>("ReadOnly"),
    ParaOption<rdpaoStyleProtect>("StyleProtect"),
    ParaOption<rdpaoDoNotWantReturns>("DoNotWantReturns"),
    ParaOption<rdpaoKeepLinesTogether>("KeepLinesTogether"),
    ParaOption<rdpaoKeepWithNext>("KeepWithNext"),
    VANTOR_PARA_BOUNDED("BorderWidth", 1, Border.Width, kBorderWidthBounds),
    TParaProperty{"BorderStyle", TParaProperty::Int, rdbNone,
                  [](const TParaInfo& p) { return static_cast<int32_t>(p.Border.Style); },
                  [](TParaInfo& p, int32_t v) { p.Border.Style = static_cast<TRDBorderStyle>(v); }, 0, rdbThickOutside},
    VANTOR_PARA_INT("BorderColor", clWindowText, Border.Color),
    VANTOR_PARA_BOUNDED("BorderInternalWidth", 1, Border.InternalWidth, kBorderWidthBounds),
    VANTOR_PARA_BOUNDED("BorderOffsetsLeft", 0, Border.BorderOffsets.Left, kIndentBounds),
    VANTOR_PARA_BOUNDED("BorderOffsetsRight", 0, Border.BorderOffsets.Right, kIndentBounds),
    VANTOR_PARA_BOUNDED("BorderOffsetsTop", 0, Border.BorderOffsets.Top, kIndentBounds),
    VANTOR_PARA_BOUNDED("BorderOffsetsBottom", 0, Border.BorderOffsets.Bottom, kIndentBounds),
    VANTOR_PARA_BOOL("BorderVisibleLeft", Border.VisibleBorders.Left),
    VANTOR_PARA_BOOL("BorderVisibleRight", Border.VisibleBorders.Right),
    VANTOR_PARA_BOOL("BorderVisibleTop", Border.VisibleBorders.Top),
    VANTOR_PARA_BOOL("BorderVisibleBottom", Border.VisibleBorders.Bottom),
    VANTOR_PARA_INT("BackgroundColor", clNone, Background.Color),
    VANTOR_PARA_BOUNDED("BackgroundOffsetsLeft", 0, Background.BorderOffsets.Left, kIndentBounds),
    VANTOR_PARA_BOUNDED("BackgroundOffsetsRight", 0, Background.BorderOffsets.Right, kIndentBounds),
    VANTOR_PARA_BOUNDED("BackgroundOffsetsTop", 0, Background.BorderOffsets.Top, kIndentBounds),
    VANTOR_PARA_BOUNDED("BackgroundOffsetsBottom", 0, Background.BorderOffsets.Bottom, kIndentBounds),
};

#undef VANTOR_PARA_INT
#undef VANTOR_PARA_BOUNDED
#undef VANTOR_PARA_BOOL

// --- List styles and levels ------------------------------------------------------------

using TLevelProperty = TIniProperty<TRDListLevel>;

// The level's keys are split over three tables so that SaveToINI can write them in a fixed order.
// First come these, then FormatString, then the indents, picture and font, then the options.
const TLevelProperty kLevelHead[] = {
    {"ListType", TLevelProperty::Int, rdlstBullet, [](const TRDListLevel& l) { return int32_t{l.ListType}; },
     [](TRDListLevel& l, int32_t v) { l.ListType = static_cast<TRDListType>(v); }, 0, rdlstImageListCounter},
    {"ImageIndex", TLevelProperty::Int, 0, [](const TRDListLevel& l) { return l.ImageIndex; },
     [](TRDListLevel& l, int32_t v) { l.ImageIndex = v; }},
};

// Every indent of a level is bounded by kIndentBounds, like a paragraph's. FirstIndent defaults to
// 10.
const TLevelProperty kLevelIndents[] = {
    {"LeftIndent", TLevelProperty::Int, 0, [](const TRDListLevel& l) { return l.LeftIndent; },
     [](TRDListLevel& l, int32_t v) { l.LeftIndent = v; }, kIndentBounds.Min, kIndentBounds.Max},
    {"FirstIndent", TLevelProperty::Int, 10, [](const TRDListLevel& l) { return l.FirstIndent; },
     [](TRDListLevel& l, int32_t v) { l.FirstIndent = v; }, kIndentBounds.Min, kIndentBounds.Max},
    {"MarkerIndent", TLevelProperty::Int, 0, [](const TRDListLevel& l) { return l.MarkerIndent; },
     [](TRDListLevel& l, int32_t v) { l.MarkerIndent = v; }, kIndentBounds.Min, kIndentBounds.Max},
    {"MarkerAlignment", TLevelProperty::Int, rdmaLeft, [](const TRDListLevel& l) { return int32_t{l.MarkerAlignment}; },
     [](TRDListLevel& l, int32_t v) { l.MarkerAlignment = static_cast<TRDMarkerAlignment>(v); }, 0, rdmaCenter},
};

// One level option as a Yes/No key defaulting to on. After TRDListLevel::LoadFromINI clears
// Options, a missing key therefore sets the option again; only an explicit No leaves it off.
template <TRDListLevelOption Option>
TLevelProperty LevelOption(const char* name) {
  return {name, TLevelProperty::Bool, 1, [](const TRDListLevel& l) { return int32_t{l.Options.Contains(Option)}; },
          [](TRDListLevel& l, int32_t v) { l.Options.Set(Option, v != 0); }};
}

const TLevelProperty kLevelOptions[] = {LevelOption<rdloContinuous>("Continuous"),
                                        LevelOption<rdloLevelReset>("LevelReset")};

const TIniProperty<TRDListInfo> kListProperties[] = {
    {"OneLevelPreview", TIniProperty<TRDListInfo>::Bool, 0,
     [](const TRDListInfo& l) { return int32_t{l.OneLevelPreview}; },
     [](TRDListInfo& l, int32_t v) { l.OneLevelPreview = v != 0; }},
};

// Picture data goes in pieces of this many hexadecimal digits.
constexpr size_t kPicturePiece = 500;

// The n-th piece of picture data goes under the level's "Picture" key followed by "_" and n, so
// pieces are numbered from 0.
std::string PieceKey(const TRDIniKeys& keys, size_t n) { return keys.Key("Picture") + "_" + plat::IntToStr(n); }

// The letters of the font styles in a marker font text, in their order.
constexpr std::pair<plat::TFontStyles, char> kStyleLetters[] = {
    {plat::fsBold, 'B'}, {plat::fsItalic, 'I'}, {plat::fsUnderline, 'U'}, {plat::fsStrikeOut, 'S'}};

// The marker font as "name,height,styles,pitch,colour,charset".
std::string FontText(const plat::TFont& font) {
  // Collects the letters of the set style bits in kStyleLetters order; a bold italic font gives
  // "BI".
  std::string styles;
  for (auto [bit, letter] : kStyleLetters)
    if (font.Style() & bit) styles += letter;
  // The name is written as it stands, then height, style letters, pitch, colour text and charset,
  // each separated by one comma.
  return font.Name() + "," + plat::IntToStr(font.Height()) + "," + styles + "," + plat::IntToStr(font.Pitch()) +
         "," + plat::ColorToString(font.Color()) + "," + plat::IntToStr(font.Charset());
}

// Reads a marker font text into font; false when a field is missing or
// is not what it must be (a name longer than kMaxStyleFontNameLength and a
// height outside kMarkerFontHeightBounds among them). Style letters count
// in either case and any order.
bool ReadFontText(std::string_view text, plat::TFont& font) {
  // Splits at the first five commas. Whatever follows the fifth, commas included, becomes the
  // charset field and must parse as one number. For example, "Arial,-16,BI,0,…" gives name
  // "Arial", height "-16" and styles "BI".
  std::string_view fields[6];
  for (size_t i = 0; i < 5; ++i) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    fields[i] = text.substr(0, comma);
    text.remove_prefix(comma + 1);
  }
  fields[5] = text;
  int height = 0, pitch = 0, charset = 0;
  plat::TColor color = 0;
  // Every field is checked before font is touched, so a rejected text leaves font unchanged.
  // Height must lie in kMarkerFontHeightBounds (±2184 at 96 pixels an inch for the largest size of
  // 1638 points). Pitch must lie from fpDefault to fpFixed, and charset from 0 to 255.
  if (fields[0].size() > kMaxStyleFontNameLength || !plat::TryStrToInt(std::string(fields[1]), height) ||
      !kMarkerFontHeightBounds.Contain(height) || !plat::TryStrToInt(std::string(fields[3]), pitch) ||
      pitch < plat::fpDefault || pitch > plat::fpFixed || !plat::TryStringToColor(fields[4], color) ||
      !plat::TryStrToInt(std::string(fields[5]), charset) || charset < 0 || charset > 255)
    return false;
  // Letters are upper-cased before matching, so "bi" equals "BI". Letters outside B, I, U and S
  // are ignored, repeats change nothing, and an empty field gives no styles.
  plat::TFontStyles styles = 0;
  for (char c : plat::AsciiUpper(fields[2]))
    for (auto [bit, letter] : kStyleLetters)
      if (c == letter) styles |= bit;
  // Reached only after all checks have passed.
  font.SetName(std::string(fields[0]));
  font.SetHeight(height);
  font.SetStyle(styles);
  font.SetPitch(static_cast<plat::TFontPitch>(pitch));
  font.SetColor(color);
  font.SetCharset(static_cast<uint8_t>(charset));
  return true;
}

// Keys of entry index of a collection ("Font", "3").
TRDIniKeys EntryKeys(const std::string& section, const char* prefix, int index) {
  // The index serves both as the key suffix text and as keys.Index. TFontInfo::LoadFromINI relies
  // on the latter to pick the defaults of files that lack the Jump key.
  return {section, prefix, plat::IntToStr(index), index};
}

// A count of the section (styles of a kind, levels of a list): def when
// its key is not there, else the file's number, which must lie in 0..max.
// A count that is no number or lies outside its bounds is damage, and the
// section is refused: taken as the default or cut to its bound, it would
// load another number of styles than the file holds, and the sheet saved
// back would lose the keys of the others. Styles and levels whose keys are
// missing take the defaults.
int IniCount(const TIniFile& ini, const std::string& section, const std::string& key, int def, int max) {
  // An absent count gives def. For a sheet this means 2 paragraph styles, 6 text styles and no
  // lists.
  if (!ini.ValueExists(section, key)) return def;
  int count = 0;
  // The text is parsed here rather than through ReadInteger so that a non-number can be told from
  // a number. "ParasCount=abc" or "ParasCount=-1" throws ERichDocError naming the key.
  if (!plat::TryStrToInt(ini.ReadString(section, key, std::string()), count) || count < 0 || count > max)
    throw ERichDocError(std::string(errIniInvalidCount) + ": " + key);
  return count;
}

// A list's level count, read from its LevelsCount key. It is 0 when absent and may be at most max.
int IniLevelCount(const TIniFile& ini, const TRDIniKeys& keys, int max) {
  return IniCount(ini, keys.Section, keys.Key("LevelsCount"), 0, max);
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

void TCustomRDInfo::SaveToINI(TIniFile& ini, const TRDIniKeys& keys) const {
  // StyleName is written unconditionally, even when empty; it is one of the keys always written.
  ini.WriteString(keys.Section, keys.Key("StyleName"), StyleName);
  SaveProperties(*this, kCommonProperties, ini, keys);
}

void TCustomRDInfo::LoadFromINI(const TIniFile& ini, const TRDIniKeys& keys) {
  // The current StyleName is the default, so a missing key keeps the name the entry already had.
  StyleName = ini.ReadString(keys.Section, keys.Key("StyleName"), StyleName);
  LoadProperties(*this, kCommonProperties, ini, keys);
}

void TFontInfo::SaveToINI(TIniFile& ini, const TRDIniKeys& keys) const {
  TCustomRDInfo::SaveToINI(ini, keys);
  // Name and Jump are always written. A present Jump key is what lets LoadFromINI tell a current
  // file from one written before hypertext styles were stored.
  ini.WriteString(keys.Section, keys.Key("Name"), FontName);
  ini.WriteString(keys.Section, keys.Key("Jump"), BoolText(Jump));
  SaveProperties(*this, kFontProperties, ini, keys);
}

void TFontInfo::LoadFromINI(const TIniFile& ini, const TRDIniKeys& keys) {
  TCustomRDInfo::LoadFromINI(ini, keys);
  // A missing name, and one longer than kMaxStyleFontNameLength (31), both give "Arial".
  FontName = ini.ReadString(keys.Section, keys.Key("Name"), "Arial");
  if (FontName.size() > kMaxStyleFontNameLength) FontName = "Arial";
  // The table sets only the four style bits, two StyleEx members and two Options members that have
  // keys. Clearing first keeps any other bits or members from an earlier value out of the loaded
  // style.
  Style = 0;
  StyleEx.Clear();
  Options.Clear();
  LoadProperties(*this, kFontProperties, ini, keys);
  // Calls ReadSingleSymbols(true) only when the key reads Yes; an absent key or any other value
  // calls nothing.
  if (ReadBool(ini, keys, "SingleSymbols", false)) ReadSingleSymbols(true);
  // BoolText never writes "?", so it marks a missing Jump key. A present value other than "Yes"
  // (by SameText) gives false.
  const std::string jump = ini.ReadString(keys.Section, keys.Key("Jump"), "?");
  if (jump != "?") {
    Jump = SameText(jump, "Yes");
  } else {
    // Written before hypertext styles were stored: the default sheet's.
    Jump = keys.Index == 4 || keys.Index == 5;
    JumpCursor = Sheet() ? Sheet()->JumpCursor : crJump;
  }
}

void TParaInfo::SaveToINI(TIniFile& ini, const TRDIniKeys& keys) const {
  TCustomRDInfo::SaveToINI(ini, keys);
  SaveProperties(*this, kParaProperties, ini, keys);
}

void TParaInfo::LoadFromINI(const TIniFile& ini, const TRDIniKeys& keys) {
  TCustomRDInfo::LoadFromINI(ini, keys);
  // Clears the options first so that only options with a Yes key are on after the load.
  Options.Clear();
  LoadProperties(*this, kParaProperties, ini, keys);
}

void TRDListInfo::SaveToINI(TIniFile& ini, const TRDIniKeys& keys) const {
  TCustomRDInfo::SaveToINI(ini, keys);
  // LevelsCount is written only when nonzero. A missing key reads back as 0 through IniLevelCount,
  // so a list without levels round-trips.
  if (Levels.Count() != 0) ini.WriteInteger(keys.Section, keys.Key("LevelsCount"), Levels.Count());
  SaveProperties(*this, kListProperties, ini, keys);
  // Level keys carry the entry's prefix and suffix plus "Lvl" as their prefix, and the level
  // number as their suffix; list 3's second level uses "List3Lvl" and "1".
  for (int m = 0; m < Levels.Count(); ++m)
    Levels[m].SaveToINI(ini, {keys.Section, keys.Prefix + keys.Suffix + "Lvl", plat::IntToStr(m)});
}

void TRDListInfo::LoadFromINI(const TIniFile& ini, const TRDIniKeys& keys) {
  // On its own, one list entry checks its level count against kMaxListLevels only.
  // TRDStyle::LoadFromINI instead passes counts it has checked against a budget for the whole
  // sheet.
  LoadFromINI(ini, keys, IniLevelCount(ini, keys, kMaxListLevels));
}

// levels is used as given; callers pass a count already checked. The levels are cleared and
// rebuilt, so none from before the load remains.
void TRDListInfo::LoadFromINI(const TIniFile& ini, const TRDIniKeys& keys, int levels) {
  TCustomRDInfo::LoadFromINI(ini, keys);
  LoadProperties(*this, kListProperties, ini, keys);
  Levels.Clear();
  for (int m = 0; m < levels; ++m)
    Levels.Add()->LoadFromINI(ini, {keys.Section, keys.Prefix + keys.Suffix + "Lvl", plat::IntToStr(m)});
}

void TRDListLevel::SaveToINI(TIniFile& ini, const TRDIniKeys& keys) const {
  SaveProperties(*this, kLevelHead, ini, keys);
  ini.WriteString(keys.Section, keys.Key("FormatString"), FormatString);
  SaveProperties(*this, kLevelIndents, ini, keys);
  // The picture is saved as its class name plus its bytes in hexadecimal, cut into pieces of
  // kPicturePiece digits. For example, 1200 bytes give 2400 digits in five keys: _0 to _3 of 500
  // digits each and _4 of 400. No data writes no piece.
  if (picture_) {
    ini.WriteString(keys.Section, keys.Key("GraphicClass"), picture_->ClassName());
    const std::string hex = BytesToHex(picture_->SaveToBytes());
    for (size_t at = 0, n = 0; at < hex.size(); at += kPicturePiece, ++n)
      ini.WriteString(keys.Section, PieceKey(keys, n), std::string_view(hex).substr(at, kPicturePiece));
  }
  // The font key is written only when the level has a marker font; its absence reads back as no
  // font.
  if (font_) ini.WriteString(keys.Section, keys.Key("Font"), FontText(*font_));
  SaveProperties(*this, kLevelOptions, ini, keys);
}

void TRDListLevel::LoadFromINI(const TIniFile& ini, const TRDIniKeys& keys) {
  LoadProperties(*this, kLevelHead, ini, keys);
  // A missing FormatString loads as empty.
  FormatString = ini.ReadString(keys.Section, keys.Key("FormatString"), std::string());
  LoadProperties(*this, kLevelIndents, ini, keys);

  // The picture: an empty one unless its class is known and its data loads.
  SetPicture(nullptr);
  // A null graphic, as for an absent or empty GraphicClass, skips the picture keys altogether.
  if (std::unique_ptr<TGraphic> graphic =
          CreateGraphicByName(ini.ReadString(keys.Section, keys.Key("GraphicClass"), std::string()))) {
    std::string hex;
    // Pieces are read from _0 upward until the first missing or empty one. With _0, _1 and _3
    // present, only _0 and _1 are joined.
    for (size_t n = 0;; ++n) {
      const std::string piece = ini.ReadString(keys.Section, PieceKey(keys, n), std::string());
      if (piece.empty()) break;
      hex += piece;
    }
    std::string bytes;
    HexToBytes(hex, bytes);
    // Any std::exception from loading the bytes or from AfterLoadGraphic skips SetPicture, so the
    // picture stays empty.
    try {
      graphic->LoadFromBytes(bytes);
      // AfterLoadGraphic runs on the graphic before it is handed to SetPicture.
      AfterLoadGraphic(*graphic);
      SetPicture(graphic.get());
    } catch (const std::exception&) {
      // A picture that does not load leaves the level without one.
    }
  }

  // The text is read before the font is dropped. ValueExists then tells an absent key (no font)
  // from a present one. A present text that ReadFontText rejects, an empty one included, also
  // leaves no font.
  const std::string fontText = ini.ReadString(keys.Section, keys.Key("Font"), std::string());
  SetFont(nullptr);
  if (ini.ValueExists(keys.Section, keys.Key("Font"))) {
    TRDMarkerFont font;
    if (ReadFontText(fontText, font)) SetFont(&font);
  }

  // Both level options default to on, so after this clear a missing key sets the option again.
  Options.Clear();
  LoadProperties(*this, kLevelOptions, ini, keys);
}

// ---------------------------------------------------------------------------
// The sheet
// ---------------------------------------------------------------------------

void TRDStyle::SaveToINI(TIniFile& ini, const std::string& section) const {
  // The section is made whole in a file of its own, then put in place of
  // the old one: keys the sheet no longer has are gone, nothing else moves.
  TIniFile fresh;
  // Empty prefix and suffix make the sheet's own keys bare names such as "Color".
  const TRDIniKeys sheetKeys{section, {}, {}};
  SaveProperties(*this, kSheetProperties, fresh, sheetKeys);
  // The three counts are always written, even when zero, because their load defaults (2, 6 and 0)
  // would otherwise be taken.
  fresh.WriteInteger(section, "ParasCount", ParaStyles().Count());
  for (int i = 0; i < ParaStyles().Count(); ++i) ParaStyles()[i].SaveToINI(fresh, EntryKeys(section, "Para", i));
  fresh.WriteInteger(section, "FontsCount", TextStyles().Count());
  for (int i = 0; i < TextStyles().Count(); ++i) TextStyles()[i].SaveToINI(fresh, EntryKeys(section, "Font", i));
  fresh.WriteInteger(section, "ListCount", ListStyles().Count());
  for (int i = 0; i < ListStyles().Count(); ++i) ListStyles()[i].SaveToINI(fresh, EntryKeys(section, "List", i));
  // Only this section is replaced; other sections of ini stay as they were.
  ini.ReplaceSection(section, fresh);
}

void TRDStyle::LoadFromINI(const TIniFile& ini, const std::string& section) {
  // Every count is read before anything changes: a damaged one refuses the
  // section. A sheet without text or paragraph styles would show every
  // item in the stand-in style: it is no sheet, and is refused as well.
  const int paras = IniCount(ini, section, "ParasCount", 2, kMaxIniStyles);
  const int fonts = IniCount(ini, section, "FontsCount", 6, kMaxIniStyles);
  const int lists = IniCount(ini, section, "ListCount", 0, kMaxIniStyles);
  std::vector<int> levels(static_cast<size_t>(lists));
  // The levels of all lists share one budget of kMaxIniListLevels, and each list may take at most
  // min(left, kMaxListLevels). Once earlier lists have used up the budget, a later list claiming
  // any level makes IniCount throw and the section is refused.
  for (int i = 0, left = kMaxIniListLevels; i < lists; ++i) {
    levels[i] = IniLevelCount(ini, EntryKeys(section, "List", i), std::min(left, kMaxListLevels));
    left -= levels[i];
  }
  // Checked only after every count has been read. A file saying FontsCount=0 or ParasCount=0 is
  // refused before any property is set.
  if (fonts == 0) throw ERichDocError(errIniNoTextStyle);
  if (paras == 0) throw ERichDocError(errIniNoParaStyle);
  // The first change to the sheet. Every throw from the counts above happens before this line, so
  // those leave the sheet as it was.
  LoadProperties(*this, kSheetProperties, ini, TRDIniKeys{section, {}, {}});

  // Each collection is cleared and refilled in file order, so entry i takes the keys of index i.
  ParaStyles().Clear();
  for (int i = 0; i < paras; ++i) ParaStyles().Add()->LoadFromINI(ini, EntryKeys(section, "Para", i));

  TextStyles().Clear();
  for (int i = 0; i < fonts; ++i) TextStyles().Add()->LoadFromINI(ini, EntryKeys(section, "Font", i));

  ListStyles().Clear();
  // Each list gets the level count already checked against the shared budget, rather than reading
  // its own.
  for (int i = 0; i < lists; ++i) ListStyles().Add()->LoadFromINI(ini, EntryKeys(section, "List", i), levels[i]);
}

// The existing file is loaded within kMaxStyleFileSize, this section replaced, and the file saved
// back. Sections other than this one are kept.
void TRDStyle::SaveINI(const std::string& fileName, const std::string& section) const {
  TIniFile ini = TIniFile::Load(fileName, kMaxStyleFileSize);
  SaveToINI(ini, section);
  ini.Save(fileName, kMaxStyleFileSize);
}

void TRDStyle::LoadINI(const std::string& fileName, const std::string& section) {
  // The file is read into a temporary TIniFile that lives only for this call.
  LoadFromINI(TIniFile::Load(fileName, kMaxStyleFileSize), section);
}

}  // namespace richdoc
