// The record the component stream target reads: every value type,
// sub-properties and a string list (the sample inputs are written from it).
#pragma once

#include "platform/rtl/classes.h"

// A nested font whose two values are read and written through TFiler callbacks, with Style kept as
// the names in a set.
class TFuzzFont : public TPersistent {
public:
  Integer Size = 0;
  std::vector<AnsiString> Style;
  void DefineProperties(TFiler* Filer) override {
    // The trailing true makes each value written every time.
    Filer->DefineProperty(
        "Size", [this](TReader* R) { Size = R->ReadInteger(); }, [this](TWriter* W) { W->WriteInteger(Size); },
        true);
    Filer->DefineProperty(
        "Style", [this](TReader* R) { Style = R->ReadSet(); }, [this](TWriter* W) { W->WriteSet(Style); }, true);
  }
};

// A component whose stream holds one property of each kind the reader handles, each read into and
// written from a public field.
class TFuzzRecord : public TComponent {
public:
  explicit TFuzzRecord(TComponent* AOwner) : TComponent(AOwner) {}
  Int64 Col = 0;
  AnsiString Cell;
  WideString Wide;
  bool Flag = false;
  double Value = 0;
  AnsiString Kind = "ctNone";
  std::vector<Byte> Data;
  TFuzzFont Font;
  TStringList Lines;

  void DefineProperties(TFiler* Filer) override {
    TComponent::DefineProperties(Filer);
    // Col is read as a 64-bit integer and written through WriteInteger from the Int64 field.
    Filer->DefineProperty(
        "Col", [this](TReader* R) { Col = R->ReadInt64(); }, [this](TWriter* W) { W->WriteInteger(Col); }, true);
    Filer->DefineProperty(
        "Cell", [this](TReader* R) { Cell = R->ReadString(); }, [this](TWriter* W) { W->WriteString(Cell); }, true);
    Filer->DefineProperty(
        "Wide", [this](TReader* R) { Wide = R->ReadWideString(); },
        [this](TWriter* W) { W->WriteWideString(Wide); }, true);
    Filer->DefineProperty(
        "Flag", [this](TReader* R) { Flag = R->ReadBoolean(); }, [this](TWriter* W) { W->WriteBoolean(Flag); },
        true);
    Filer->DefineProperty(
        "Value", [this](TReader* R) { Value = R->ReadFloat(); }, [this](TWriter* W) { W->WriteFloat(Value); }, true);
    Filer->DefineProperty(
        "Kind", [this](TReader* R) { Kind = R->ReadIdent(); }, [this](TWriter* W) { W->WriteIdent(Kind); }, true);
    // Read but never written: values of any kind are skipped.
    Filer->DefineProperty("Skipped", nullptr, nullptr, false);
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream* S) {
          // The stream's size sets the buffer length; an empty stream leaves Data empty and reads
          // nothing.
          Data.resize(static_cast<std::size_t>(S->GetSize()));
          if (!Data.empty()) S->ReadBuffer(Data.data(), static_cast<int>(Data.size()));
        },
        [this](TStream* S) {
          if (!Data.empty()) S->WriteBuffer(Data.data(), static_cast<int>(Data.size()));
        },
        true);
    // Font and Lines are written as nested sub-properties under their own names rather than as
    // single values.
    Filer->DefineSubProperties("Font", &Font);
    Filer->DefineSubProperties("Lines", &Lines);
  }
};
