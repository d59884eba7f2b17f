// The integer spin edit: a flat edit that holds an integer between MinValue
// and MaxValue, with a flat spin button at its right edge.
#pragma once

#include <cstdint>

#include "client/TFlatEditUnit.h"
#include "client/TFlatSpinButtonUnit.h"

namespace client {

class TFlatSpinEditInteger : public TCustomFlatEdit {
  Q_OBJECT

 public:
  explicit TFlatSpinEditInteger(QWidget* parent = nullptr);
  ~TFlatSpinEditInteger() override;

  int32_t MinValue() const { return minValue_; }
  void SetMinValue(int32_t value) { minValue_ = value; }
  int32_t MaxValue() const { return maxValue_; }
  void SetMaxValue(int32_t value) { maxValue_ = value; }
  int32_t Increment() const { return increment_; }
  void SetIncrement(int32_t value) { increment_ = value; }
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool value) { editorEnabled_ = value; }
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  // Kept for the window code; the height follows the font in any case.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value) { autoSize_ = value; }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool value) { setReadOnly(value); }

  // The text as an integer; MinValue when it is none (read as the server's
  // spin edit reads it: a number too long for 32 bits reads as the 32-bit
  // limit on its side).
  int32_t Value() const;
  // Writes the checked value as decimal text.
  void SetValue(int64_t value);
  // The value limited to MinValue..MaxValue (unlimited when they are equal).
  int32_t CheckValue(int64_t value) const;
  // The checked value, written back as the text when the value lies outside
  // the limits (as leaving the control does).
  int32_t ApplyCheck();

  // One step up or down by Increment (a beep when read-only).
  void UpClick();
  void DownClick();

  TSpinButton* Button() const { return button_; }
  // The minimum height: the font's text height + 7.
  int MinHeight() const;
  void Loaded() override;

 protected:
  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  void KeyPress(char& key) override;
  void DoEnter() override;
  void DoExit() override;
  bool CanCutOrPaste() const override;
  void Resized() override;

 private:
  void Step(bool up);
  void LayoutButton();

  int32_t minValue_ = 0;
  int32_t maxValue_ = 0;
  int32_t increment_ = 1;
  bool editorEnabled_ = true;
  bool autoSelect_ = true;
  bool autoSize_ = true;
  TSpinButton* button_ = nullptr;
};

}  // namespace client
