/*
 * Converts style collections (text, paragraph and list styles) to and from a property stream. Each
 * style kind has a table of TStyleProperty entries built at compile time by Field and TextField
 * from member-pointer paths. An entry gives a property's name, kind, accessors and read bounds.
 * Writing compares every property of an entry with a newly created entry of the same collection
 * and writes only those that differ, unless a Stored test decides instead; list styles add a
 * nested Levels collection with picture, marker font and image-list tag. Reading matches each name
 * against the tables, checks bounds, falls back to the new entry's values and reports every
 * property not taken to the owner as a warning.
 */
#include "richdoc/core/io/RDStyleStream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "richdoc/core/base/RDError.h"
#include "richdoc/core/io/RDPropertyStream.h"
#include "richdoc/core/style/RDStyleBounds.h"

namespace richdoc {

namespace {

// ---------------------------------------------------------------------------
// Property tables
// ---------------------------------------------------------------------------

// A property of T: a number (numbers, enumerations, sets; a read value
// outside Min..Max does not fit: for the numbers the layout works with,
// the bounds of RDStyleBounds.h, which the style files keep too), a
// boolean or a text (one of more than Max characters does not fit: font
// names). Stored, when given, says whether the property is written;
// otherwise it is written when it differs from a new object's.
template <typename T>
struct TStyleProperty {
  // The kind selects the accessor pair: Get/Set for Number and Boolean, GetText/SetText for Text.
  enum TKind : uint8_t { Number, Boolean, Text };
  const char* Name;
  TKind Kind;
  int32_t (*Get)(const T&) = nullptr;
  void (*Set)(T&, int32_t) = nullptr;
  std::string (*GetText)(const T&) = nullptr;
  void (*SetText)(T&, std::string) = nullptr;
  // For Number properties, Min and Max bound the values accepted on read. For Text properties, Max
  // is the maximum length and Min is unused.
  int32_t Min = std::numeric_limits<int32_t>::min();
  int32_t Max = std::numeric_limits<int32_t>::max();
  // When Stored is null, the property is written only if its value differs from the new object's.
  bool (*Stored)(const T&) = nullptr;
};

// The field that a path of members leads to ("Border", "VisibleBorders",
// "Left").
template <typename T, auto... Path>
auto& FieldOf(T& object) {
  // A binary left fold over pointers to members. The path &TParaInfo::Border,
  // &TRDBorder::VisibleBorders, &...::Left gives object.Border.VisibleBorders.Left. A reference is
  // returned, so one path serves both get and set, and a const T gives a const field.
  return (object .* ... .* Path);
}

// The plain type of the field at the end of the path, with reference and cv qualifiers removed.
template <typename T, auto... Path>
using TFieldType = std::remove_cvref_t<decltype(FieldOf<T, Path...>(std::declval<T&>()))>;

// A number, an enumeration (Min..Max its members), a set (its bit word) or
// a boolean field.
template <typename T, auto... Path>
constexpr TStyleProperty<T> Field(const char* name, int32_t min = std::numeric_limits<int32_t>::min(),
                                  int32_t max = std::numeric_limits<int32_t>::max()) {
  using F = TFieldType<T, Path...>;
  // Only bool fields become Boolean properties; everything else read with Get and Set is a Number.
  TStyleProperty<T> p{name, std::is_same_v<F, bool> ? TStyleProperty<T>::Boolean : TStyleProperty<T>::Number};
  // Types with Word() are stored as their bit word. Their bounds are 0 to the word type's maximum,
  // capped at the int32 maximum (an 8-bit word gives 0..255), and the min and max arguments are
  // ignored.
  if constexpr (requires(const F& f) { f.Word(); }) {
    p.Get = [](const T& o) { return static_cast<int32_t>(FieldOf<const T, Path...>(o).Word()); };
    p.Set = [](T& o, int32_t v) { FieldOf<T, Path...>(o) = F::FromWord(static_cast<typename F::WordType>(v)); };
    p.Min = 0;
    p.Max = static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<typename F::WordType>::max(),
                                                    std::numeric_limits<int32_t>::max()));
  } else {
    p.Get = [](const T& o) { return static_cast<int32_t>(FieldOf<const T, Path...>(o)); };
    p.Set = [](T& o, int32_t v) { FieldOf<T, Path...>(o) = static_cast<F>(v); };
    // Integer fields narrower than int32 first get their own type's range (int16 gives
    // -32768..32767), so a larger value read is treated as unfit rather than cut.
    if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool> && sizeof(F) < sizeof(int32_t)) {
      p.Min = std::numeric_limits<F>::min();
      p.Max = std::numeric_limits<F>::max();
    }
    // Explicit bounds override the derived range. They are detected by differing from the full
    // int32 range, so passing exactly that range counts as passing none.
    if (min != std::numeric_limits<int32_t>::min() || max != std::numeric_limits<int32_t>::max()) {
      p.Min = min;
      p.Max = max;
    }
  }
  return p;
}

// A number field within bounds.
template <typename T, auto... Path>
constexpr TStyleProperty<T> Field(const char* name, TRDValueBounds bounds) {
  return Field<T, Path...>(name, bounds.Min, bounds.Max);
}

// A text field, of at most maxLength characters.
template <typename T, auto... Path>
constexpr TStyleProperty<T> TextField(const char* name, int32_t maxLength = std::numeric_limits<int32_t>::max()) {
  TStyleProperty<T> p{name, TStyleProperty<T>::Text};
  p.GetText = [](const T& o) { return FieldOf<const T, Path...>(o); };
  p.SetText = [](T& o, std::string v) { FieldOf<T, Path...>(o) = std::move(v); };
  // The length limit is checked only when reading; writing sends the text as it is.
  p.Max = maxLength;
  return p;
}

// Every entry writes and reads these common properties before its kind's own table.
const TStyleProperty<TCustomRDInfo> kCommonProperties[] = {
    TextField<TCustomRDInfo, &TCustomRDInfo::StyleName>("StyleName"),
    Field<TCustomRDInfo, &TCustomRDInfo::BaseStyleNo>("BaseStyleNo"),
    Field<TCustomRDInfo, &TCustomRDInfo::Standard>("Standard"),
};

// Table order is write order. Style accepts only 0..15 on read, and enumerations are bounded by
// their first and last listed members.
const TStyleProperty<TFontInfo> kFontProperties[] = {
    Field<TFontInfo, &TFontInfo::Charset>("Charset"),
    TextField<TFontInfo, &TFontInfo::FontName>("FontName", kMaxStyleFontNameLength),
    Field<TFontInfo, &TFontInfo::Size>("Size", kFontSizeBounds),
    Field<TFontInfo, &TFontInfo::Style>("Style", 0, 15),
    Field<TFontInfo, &TFontInfo::VShift>("VShift", kVShiftBounds),
    Field<TFontInfo, &TFontInfo::Color>("Color"),
    Field<TFontInfo, &TFontInfo::BackColor>("BackColor"),
    Field<TFontInfo, &TFontInfo::HoverBackColor>("HoverBackColor"),
    Field<TFontInfo, &TFontInfo::HoverColor>("HoverColor"),
    Field<TFontInfo, &TFontInfo::StyleEx>("StyleEx"),
    Field<TFontInfo, &TFontInfo::Jump>("Jump"),
    Field<TFontInfo, &TFontInfo::JumpCursor>("JumpCursor"),
    Field<TFontInfo, &TFontInfo::CharScale>("CharScale", kCharScaleBounds),
    Field<TFontInfo, &TFontInfo::CharSpacing>("CharSpacing", kCharSpacingBounds),
    Field<TFontInfo, &TFontInfo::NextStyleNo>("NextStyleNo"),
    Field<TFontInfo, &TFontInfo::BiDiMode>("BiDiMode", rdbdUnspecified, rdbdRightToLeft),
    Field<TFontInfo, &TFontInfo::Protection>("Protection"),
    Field<TFontInfo, &TFontInfo::Options>("Options"),
};

// The four sides of a rectangle of offsets (within bounds), or of visible
// borders.
template <typename T, auto... Path>
constexpr std::array<TStyleProperty<T>, 4> Sides(const char* left, const char* right, const char* top,
                                                 const char* bottom,
                                                 TRDValueBounds bounds = {std::numeric_limits<int32_t>::min(),
                                                                          std::numeric_limits<int32_t>::max()}) {
  using R = TFieldType<T, Path...>;
  // Each side adds its own member to the path and shares the same bounds.
  return {Field<T, Path..., &R::Left>(left, bounds), Field<T, Path..., &R::Right>(right, bounds),
          Field<T, Path..., &R::Top>(top, bounds), Field<T, Path..., &R::Bottom>(bottom, bounds)};
}

// No bounds are passed here, so each side keeps whatever range Field derives from its type.
constexpr auto kBorderVisible = Sides<TParaInfo, &TParaInfo::Border, &TRDBorder::VisibleBorders>(
    "Border.VisibleBorders.Left", "Border.VisibleBorders.Right", "Border.VisibleBorders.Top",
    "Border.VisibleBorders.Bottom");
constexpr auto kBorderOffsets = Sides<TParaInfo, &TParaInfo::Border, &TRDBorder::BorderOffsets>(
    "Border.BorderOffsets.Left", "Border.BorderOffsets.Right", "Border.BorderOffsets.Top",
    "Border.BorderOffsets.Bottom", kIndentBounds);
constexpr auto kBackgroundOffsets = Sides<TParaInfo, &TParaInfo::Background, &TRDBackgroundRect::BorderOffsets>(
    "Background.BorderOffsets.Left", "Background.BorderOffsets.Right", "Background.BorderOffsets.Top",
    "Background.BorderOffsets.Bottom", kIndentBounds);

// The Sides arrays are listed element by element because a braced initializer cannot splice an
// array.
const TStyleProperty<TParaInfo> kParaProperties[] = {
    Field<TParaInfo, &TParaInfo::FirstIndent>("FirstIndent", kIndentBounds),
    Field<TParaInfo, &TParaInfo::LeftIndent>("LeftIndent", kIndentBounds),
    Field<TParaInfo, &TParaInfo::RightIndent>("RightIndent", kIndentBounds),
    Field<TParaInfo, &TParaInfo::SpaceBefore>("SpaceBefore", kSpacingBounds),
    Field<TParaInfo, &TParaInfo::SpaceAfter>("SpaceAfter", kSpacingBounds),
    Field<TParaInfo, &TParaInfo::Alignment>("Alignment", rdaLeft, rdaJustify),
    Field<TParaInfo, &TParaInfo::Border, &TRDBorder::Width>("Border.Width", kBorderWidthBounds),
    Field<TParaInfo, &TParaInfo::Border, &TRDBorder::InternalWidth>("Border.InternalWidth", kBorderWidthBounds),
    Field<TParaInfo, &TParaInfo::Border, &TRDBorder::Color>("Border.Color"),
    Field<TParaInfo, &TParaInfo::Border, &TRDBorder::Style>("Border.Style", rdbNone, rdbThickOutside),
    kBorderVisible[0],
    kBorderVisible[1],
    kBorderVisible[2],
    kBorderVisible[3],
    kBorderOffsets[0],
    kBorderOffsets[1],
    kBorderOffsets[2],
    kBorderOffsets[3],
    Field<TParaInfo, &TParaInfo::Background, &TRDBackgroundRect::Color>("Background.Color"),
    kBackgroundOffsets[0],
    kBackgroundOffsets[1],
    kBackgroundOffsets[2],
    kBackgroundOffsets[3],
    Field<TParaInfo, &TParaInfo::NextParaNo>("NextParaNo"),
    Field<TParaInfo, &TParaInfo::DefStyleNo>("DefStyleNo"),
    Field<TParaInfo, &TParaInfo::LineSpacing>("LineSpacing", kSpacingBounds),
    Field<TParaInfo, &TParaInfo::LineSpacingType>("LineSpacingType", rdlsPercent, rdlsSpaceBetween),
    Field<TParaInfo, &TParaInfo::Options>("Options"),
    Field<TParaInfo, &TParaInfo::BiDiMode>("BiDiMode", rdbdUnspecified, rdbdRightToLeft),
};

const TStyleProperty<TRDListInfo> kListProperties[] = {
    Field<TRDListInfo, &TRDListInfo::OneLevelPreview>("OneLevelPreview"),
    // The identifier travels with the style once drawn: always written.
    {"LstID", TStyleProperty<TRDListInfo>::Number, [](const TRDListInfo& l) { return l.LstID(); },
     [](TRDListInfo& l, int32_t v) { l.SetLstID(v); }, nullptr, nullptr, 1, std::numeric_limits<int32_t>::max(),
     [](const TRDListInfo&) { return true; }},
};

const TStyleProperty<TRDListLevel> kLevelProperties[] = {
    Field<TRDListLevel, &TRDListLevel::ListType>("ListType", rdlstBullet, rdlstImageListCounter),
    Field<TRDListLevel, &TRDListLevel::StartFrom>("StartFrom"),
    Field<TRDListLevel, &TRDListLevel::ImageIndex>("ImageIndex"),
    {"FormatStringCode", TStyleProperty<TRDListLevel>::Text, nullptr, nullptr,
     [](const TRDListLevel& l) { return l.FormatStringCode(); },
     [](TRDListLevel& l, std::string v) { l.SetFormatStringCode(v); }, 0, std::numeric_limits<int32_t>::max(),
     [](const TRDListLevel& l) { return l.StoresFormatString(); }},
    Field<TRDListLevel, &TRDListLevel::LeftIndent>("LeftIndent", kIndentBounds),
    Field<TRDListLevel, &TRDListLevel::FirstIndent>("FirstIndent", kIndentBounds),
    Field<TRDListLevel, &TRDListLevel::MarkerIndent>("MarkerIndent", kIndentBounds),
    Field<TRDListLevel, &TRDListLevel::MarkerAlignment>("MarkerAlignment", rdmaLeft, rdmaCenter),
    Field<TRDListLevel, &TRDListLevel::Options>("Options"),
};

// A level's own marker font: the name only when it is not "Arial", the
// height only when the size is not 8, the rest when not the new font's.
const TStyleProperty<TRDMarkerFont> kMarkerFontProperties[] = {
    {"Font.Name", TStyleProperty<TRDMarkerFont>::Text, nullptr, nullptr,
     [](const TRDMarkerFont& f) { return f.Name(); }, [](TRDMarkerFont& f, std::string v) { f.SetName(v); }, 0,
     kMaxStyleFontNameLength, [](const TRDMarkerFont& f) { return f.StoresName(); }},
    {"Font.Height", TStyleProperty<TRDMarkerFont>::Number, [](const TRDMarkerFont& f) { return f.Height(); },
     [](TRDMarkerFont& f, int32_t v) { f.SetHeight(v); }, nullptr, nullptr, kMarkerFontHeightBounds.Min,
     kMarkerFontHeightBounds.Max, [](const TRDMarkerFont& f) { return f.StoresHeight(); }},
    {"Font.Style", TStyleProperty<TRDMarkerFont>::Number, [](const TRDMarkerFont& f) { return int32_t{f.Style()}; },
     [](TRDMarkerFont& f, int32_t v) { f.SetStyle(static_cast<plat::TFontStyles>(v)); }, nullptr, nullptr, 0, 15},
    {"Font.Color", TStyleProperty<TRDMarkerFont>::Number, [](const TRDMarkerFont& f) { return f.Color(); },
     [](TRDMarkerFont& f, int32_t v) { f.SetColor(v); }},
    {"Font.Charset", TStyleProperty<TRDMarkerFont>::Number, [](const TRDMarkerFont& f) { return int32_t{f.Charset()}; },
     [](TRDMarkerFont& f, int32_t v) { f.SetCharset(static_cast<uint8_t>(v)); }, nullptr, nullptr, 0, 255},
    {"Font.Pitch", TStyleProperty<TRDMarkerFont>::Number, [](const TRDMarkerFont& f) { return int32_t{f.Pitch()}; },
     [](TRDMarkerFont& f, int32_t v) { f.SetPitch(static_cast<plat::TFontPitch>(v)); }, nullptr, nullptr,
     plat::fpDefault, plat::fpFixed},
};

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

template <typename T>
void WriteProperties(TPropertyWriter& out, const T& object, const T& fresh, std::span<const TStyleProperty<T>> table) {
  for (const TStyleProperty<T>& p : table) {
    if (p.Kind == TStyleProperty<T>::Text) {
      std::string value = p.GetText(object);
      // When Stored is given, it decides alone; otherwise the value is compared with the new
      // object's value.
      if (p.Stored ? p.Stored(object) : value != p.GetText(fresh)) out.WriteString(p.Name, value);
      continue;
    }
    const int32_t value = p.Get(object);
    if (!(p.Stored ? p.Stored(object) : value != p.Get(fresh))) continue;
    // A Boolean is written as true for any nonzero value Get returns.
    if (p.Kind == TStyleProperty<T>::Boolean)
      out.WriteBool(p.Name, value != 0);
    else
      out.WriteInteger(p.Name, value);
  }
}

void WriteLevel(TPropertyWriter& out, const TRDListLevel& level) {
  // The defaults are built once, on the first call, and shared by every later level.
  static const TRDListLevel fresh;
  static const TRDMarkerFont freshFont;
  WriteProperties<TRDListLevel>(out, level, fresh, kLevelProperties);
  if (const TGraphic* picture = level.Picture()) {
    const std::string& className = picture->ClassName();
    // The Picture value is one length byte, the class name cut to 255 bytes, then the graphic's
    // bytes. A 7-character class name gives byte 7, the 7 name bytes, then the data; ReadPicture
    // splits the value the same way.
    std::string value(1, static_cast<char>(std::min<size_t>(className.size(), 255)));
    value += className.substr(0, 255);
    value += picture->SaveToBytes();
    out.WriteBinary("Picture", value);
  }
  // Marker-font properties are written only for a level that has its own font.
  if (level.HasFont())
    WriteProperties<TRDMarkerFont>(out, static_cast<const TRDMarkerFont&>(level.MarkerFont()), freshFont,
                                   kMarkerFontProperties);
  // An image list is written only by its Tag; the reader asks the owner to resolve that tag.
  if (const TCustomImageList* images = level.ImageList()) out.WriteInteger("ILTag", images->Tag);
}

void WriteEntry(TPropertyWriter& out, const TCustomRDInfo& entry, const TCustomRDInfo& fresh) {
  WriteProperties<TCustomRDInfo>(out, entry, fresh, kCommonProperties);
  // The entry's dynamic type picks the table, and fresh, made by the same collection's NewItem, is
  // cast to the same type.
  if (auto* font = dynamic_cast<const TFontInfo*>(&entry)) {
    WriteProperties<TFontInfo>(out, *font, dynamic_cast<const TFontInfo&>(fresh), kFontProperties);
  } else if (auto* para = dynamic_cast<const TParaInfo*>(&entry)) {
    WriteProperties<TParaInfo>(out, *para, dynamic_cast<const TParaInfo&>(fresh), kParaProperties);
  } else if (auto* list = dynamic_cast<const TRDListInfo*>(&entry)) {
    WriteProperties<TRDListInfo>(out, *list, dynamic_cast<const TRDListInfo&>(fresh), kListProperties);
    // Levels form a nested collection: each level is an item closed by EndList, and a final
    // EndList closes the collection.
    out.BeginCollectionProperty("Levels");
    for (const TRDListLevel& level : list->Levels) {
      out.BeginItem();
      WriteLevel(out, level);
      out.EndList();
    }
    out.EndList();
  }
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

class TStyleReader {
 public:
  // owner may be null: then no warnings are raised and image lists resolve to null.
  TStyleReader(std::string_view bytes, TRDItemOwner* owner) : in_(bytes), owner_(owner) {}

  void ReadCollection(TCustomRDInfos& styles) {
    // The target is cleared first. If the collection start is missing, ERichDocError is thrown and
    // styles stays empty.
    styles.Clear();
    // fresh_ is created before any entry is read; it supplies the defaults for values that do not
    // fit.
    fresh_ = styles.NewItem();
    if (!in_.ReadCollectionStart()) throw ERichDocError(errInvalidRDFFormat);
    while (in_.NextItem()) ReadEntry(*styles.AddItem());
  }

 private:
  // Read: the property took the value. Unusable: a value that cannot be
  // taken (of another kind, a picture that does not load), passed over.
  // Unfit: a number outside the property's bounds.
  enum TFound { NotFound, Read, Unusable, Unfit };

  // The value of property name, when table has it. A number outside its
  // bounds, or a text longer than its bound, gives the property its value
  // in defaults (a new object of the kind), as a style file does; without
  // defaults it is passed over.
  template <typename T>
  TFound ReadFrom(const std::string& name, T& object, std::span<const TStyleProperty<T>> table, const T* defaults) {
    // Linear search by name; the first entry with that name decides the outcome.
    for (const TStyleProperty<T>& p : table) {
      if (name != p.Name) continue;
      switch (p.Kind) {
        case TStyleProperty<T>::Text: {
          std::string text;
          if (!in_.ReadString(text)) return Unusable;
          // Too long (a font name beyond kMaxStyleFontNameLength, say): the default's text is set
          // when defaults exist, otherwise the field is left alone; the result is Unfit either
          // way.
          if (text.size() > static_cast<size_t>(p.Max)) {
            if (defaults) p.SetText(object, p.GetText(*defaults));
            return Unfit;
          }
          p.SetText(object, std::move(text));
          return Read;
        }
        case TStyleProperty<T>::Boolean: {
          bool value = false;
          if (!in_.ReadBool(value)) return Unusable;
          p.Set(object, value ? 1 : 0);
          return Read;
        }
        case TStyleProperty<T>::Number: {
          int32_t value = 0;
          if (!in_.ReadInteger(value)) return Unusable;
          // An Alignment read past rdaJustify is replaced by the new entry's alignment and
          // reported as Unfit.
          if (value < p.Min || value > p.Max) {
            if (defaults) p.Set(object, p.Get(*defaults));
            return Unfit;
          }
          p.Set(object, value);
          return Read;
        }
      }
    }
    // NotFound lets the caller try the next table, and finally skip the value.
    return NotFound;
  }

  void ReadEntry(TCustomRDInfo& entry) {
    std::string name;
    while (in_.NextProperty(name)) {
      // Common properties are tried first. Then the kind's table is chosen by the entry's dynamic
      // type, and fresh_ is cast to the same type for defaults.
      TFound found = ReadFrom<TCustomRDInfo>(name, entry, kCommonProperties, fresh_.get());
      if (found == NotFound) {
        if (auto* font = dynamic_cast<TFontInfo*>(&entry))
          found = ReadFontProperty(name, *font);
        else if (auto* para = dynamic_cast<TParaInfo*>(&entry))
          found = ReadFrom<TParaInfo>(name, *para, kParaProperties, dynamic_cast<const TParaInfo*>(fresh_.get()));
        else if (auto* list = dynamic_cast<TRDListInfo*>(&entry))
          found = ReadListProperty(name, *list);
      }
      Settle(found);
    }
  }

  TFound ReadFontProperty(const std::string& name, TFontInfo& font) {
    // SingleSymbols has no table entry; it is read as a boolean and passed to ReadSingleSymbols.
    if (name != "SingleSymbols")
      return ReadFrom<TFontInfo>(name, font, kFontProperties, dynamic_cast<const TFontInfo*>(fresh_.get()));
    bool value = false;
    if (!in_.ReadBool(value)) return Unusable;
    font.ReadSingleSymbols(value);
    return Read;
  }

  TFound ReadListProperty(const std::string& name, TRDListInfo& list) {
    // The identifier, drawn when first needed, is not taken from a default.
    if (name != "Levels") return ReadFrom<TRDListInfo>(name, list, kListProperties, nullptr);
    // Once the nested collection is entered, the existing levels are replaced as a whole.
    if (!in_.EnterCollection()) return Unusable;
    list.Levels.Clear();
    while (in_.NextItem()) ReadLevel(*list.Levels.Add());
    return Read;
  }

  void ReadLevel(TRDListLevel& level) {
    std::string name;
    while (in_.NextProperty(name)) {
      // Defaults for levels and marker fonts are built once and shared by all readers.
      static const TRDListLevel freshLevel;
      static const TRDMarkerFont freshFont;
      TFound found = ReadFrom<TRDListLevel>(name, level, kLevelProperties, &freshLevel);
      // Only names with the "Font." prefix are tried against the marker font of the level.
      if (found == NotFound && name.starts_with("Font."))
        found = ReadFrom<TRDMarkerFont>(name, level.Font(), kMarkerFontProperties, &freshFont);
      // Picture and ILTag sit outside the tables and are tried only after both tables fail.
      if (found == NotFound && name == "Picture") found = ReadPicture(level);
      if (found == NotFound && name == "ILTag") found = ReadImageList(level);
      Settle(found);
    }
  }

  TFound ReadPicture(TRDListLevel& level) {
    std::string value;
    // An empty value, or a length byte that leaves no room for its name, is Unusable. With byte 7,
    // the name is bytes 1 to 7 and the data starts at 8; byte 7 in an 8-byte value gives empty
    // data.
    if (!in_.ReadBinary(value) || value.empty()) return Unusable;
    const size_t nameLength = static_cast<uint8_t>(value[0]);
    if (nameLength >= value.size()) return Unusable;
    // An unknown class name yields no graphic, and the property is passed over.
    std::unique_ptr<TGraphic> picture = CreateGraphicByName(std::string_view(value).substr(1, nameLength));
    if (!picture) return Unusable;
    // Load failures are caught; the unique_ptr frees the partly loaded graphic.
    try {
      picture->LoadFromBytes(std::string_view(value).substr(1 + nameLength));
    } catch (const std::exception&) {
      return Unusable;
    }
    AfterLoadGraphic(*picture);
    level.SetPicture(picture.get());
    return Read;
  }

  TFound ReadImageList(TRDListLevel& level) {
    int32_t tag = 0;
    if (!in_.ReadInteger(tag)) return Unusable;
    // Without an owner, the level gets no image list, whatever the tag.
    level.SetImageList(owner_ ? owner_->DoRDFImageListNeeded(tag) : nullptr);
    return Read;
  }

  // A property not known is stepped over; it, a value of another kind and a
  // number out of bounds are each a warning.
  void Settle(TFound found) {
    // Skipping an unknown value keeps the reader aligned, so the next NextProperty starts at a
    // property name.
    if (found == NotFound) in_.SkipValue();
    // Every outcome other than Read warns, including Unfit where a default was applied.
    if (found != Read && owner_) owner_->AddLoadWarning(rdwUnknownStyleProp);
  }

  TPropertyReader in_;
  TRDItemOwner* owner_;
  // A new entry of the collection being read: the defaults of its styles.
  std::unique_ptr<TCustomRDInfo> fresh_;
};

}  // namespace

void WriteStyleCollection(const TCustomRDInfos& styles, std::string& out) {
  TPropertyWriter writer(out);
  // One new entry per collection serves as the comparison baseline for every entry.
  const std::unique_ptr<TCustomRDInfo> fresh = styles.NewItem();
  writer.BeginCollection();
  // Each entry is an item closed by EndList, and the collection is closed by a final EndList.
  for (int i = 0; i < styles.Count(); ++i) {
    writer.BeginItem();
    WriteEntry(writer, *styles.Item(i), *fresh);
    writer.EndList();
  }
  writer.EndList();
}

void ReadStyleCollection(std::string_view bytes, TCustomRDInfos& styles, TRDItemOwner* owner) {
  // A temporary reader per call; owner may be null.
  TStyleReader(bytes, owner).ReadCollection(styles);
}

}  // namespace richdoc
