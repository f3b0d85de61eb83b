// The date-time picker's own properties in the form stream. None has a
// stored default, so every one is written.
#include <vector>

#include "controls/zytdatetimepicker.h"
#include "controls/zytfiler.h"
#include "platform/rtl/sysutils.h"

namespace {

const std::vector<AnsiString> KindNames = {"dkDate", "dkTime", "dkDateTime"};
using ZytFiler::BorderStyleNames;

// A date and time read from the stream: a value outside the calendar's
// years 1 to 9999 (or not a number) is a read error, not a date to show.
TDateTime ReadDateTime(TReader* R) {
  static const TDateTime First = EncodeDate(1, 1, 1), PastLast = EncodeDate(9999, 12, 31) + 1;
  const double value = R->ReadFloat();
  if (!(value >= First && value < PastLast)) throw EReadError("Invalid property value");
  return value;
}

}  // namespace

void TZytDateTimePicker::DefineProperties(TFiler* Filer) {
  TCustomDateTimePicker::DefineProperties(Filer);
  Filer->DefineProperty(
      "Format", [this](TReader* R) { SetFormatEx(R->ReadString()); },
      [this](TWriter* W) { W->WriteString(GetFormatEx()); }, true);
  Filer->DefineProperty(
      "Time", [this](TReader* R) { SetTimeEx(ReadDateTime(R)); }, [this](TWriter* W) { W->WriteFloat(GetTimeEx()); },
      true);
  Filer->DefineProperty(
      "Kind", [this](TReader* R) { SetKind(static_cast<TZytDateTimeKind>(ZytFiler::IndexOf(KindNames, R->ReadIdent()))); },
      [this](TWriter* W) { W->WriteIdent(KindNames.at(static_cast<std::size_t>(GetKind()))); }, true);
  Filer->DefineProperty(
      "BorderStyle",
      [this](TReader* R) { SetBorderStyle(static_cast<TBorderStyle>(ZytFiler::IndexOf(BorderStyleNames, R->ReadIdent()))); },
      [this](TWriter* W) { W->WriteIdent(BorderStyleNames.at(static_cast<std::size_t>(GetBorderStyle()))); }, true);
  Filer->DefineProperty(
      "Ctl3D", [this](TReader* R) { SetCtl3D(R->ReadBoolean()); }, [this](TWriter* W) { W->WriteBoolean(GetCtl3D()); },
      true);
  Filer->DefineProperty(
      "DateTime", [this](TReader* R) { SetDateTimeEx(ReadDateTime(R)); },
      [this](TWriter* W) { W->WriteFloat(GetDateTimeEx()); }, true);
  Filer->DefineProperty(
      "TimeFormat", [this](TReader* R) { SetTimeFormat(R->ReadString()); },
      [this](TWriter* W) { W->WriteString(GetTimeFormat()); }, true);
  ZytFiler::DefineVersion(Filer, GetVersion());
}
