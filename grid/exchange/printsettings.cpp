// The print settings in an ini file section: integers, "Y"/"N" switches,
// fonts as name, size, style bits and colour, and the title lines with
// each line break written as "\n".
#include "grid/viduzozezuvodu.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/settings/inifiles.h"

namespace {

const AnsiString DefaultFontName = "Arial";
constexpr int DefaultFontSize = 10;

// Booleans are stored as the single letters "Y" and "N", matching what ReadBool tests for.
void WriteBool(TIniFile& Ini, const AnsiString& Section, const AnsiString& Key, bool V) {
  Ini.WriteString(Section, Key, V ? "Y" : "N");
}

bool ReadBool(TIniFile& Ini, const AnsiString& Section, const AnsiString& Key, bool Default) {
  // Only an exact "Y" reads as true, so "y", "1" or "Yes" all give false; the default is used only
  // when the key is missing.
  return Ini.ReadString(Section, Key, Default ? "Y" : "N") == "Y";
}

void WriteFont(TIniFile& Ini, const AnsiString& Section, const AnsiString& Prefix, TFont* F) {
  // Each font takes four keys built from the prefix, e.g. "HeaderFont" gives HeaderFontName,
  // HeaderFontSize, HeaderFontStyle and HeaderFontColor; the style is stored as its bit value.
  Ini.WriteString(Section, Prefix + "Name", F->GetName());
  Ini.WriteInteger(Section, Prefix + "Size", F->GetSize());
  Ini.WriteInteger(Section, Prefix + "Style", F->GetStyle().Bits());
  Ini.WriteInteger(Section, Prefix + "Color", F->GetColor());
}

// A style value only adds the styles of its bits.
void ReadFont(TIniFile& Ini, const AnsiString& Section, const AnsiString& Prefix, TFont* F) {
  F->SetName(Ini.ReadString(Section, Prefix + "Name", DefaultFontName));
  F->SetSize(Ini.ReadInteger(Section, Prefix + "Size", DefaultFontSize));
  F->SetStyle(F->GetStyle() + TFontStyles::FromBits(Ini.ReadInteger(Section, Prefix + "Style", 0)));
  // A missing colour key gives colour 0, and a missing name or size gives the defaults above.
  F->SetColor(Ini.ReadInteger(Section, Prefix + "Color", 0));
}

// A number in range sets the value; any other leaves it.
template <class E>
void ReadRanged(TIniFile& Ini, const AnsiString& Section, const AnsiString& Key, int Max, E& Field) {
  // A missing key reads as 0, which is always in range, so a missing key sets the field to its
  // first value; a value such as -1 or Max + 1 leaves the field as it was.
  int V = Ini.ReadInteger(Section, Key, 0);
  if (V >= 0 && V <= Max) Field = static_cast<E>(V);
}

TPrintPosition ReadPosition(TIniFile& Ini, const AnsiString& Section, const AnsiString& Key) {
  int V = Ini.ReadInteger(Section, Key, 0);
  // Unlike ReadRanged, the field is always overwritten: 0, a missing key or a value outside 1 to 6
  // all give ppNone.
  return V >= 1 && V <= 6 ? static_cast<TPrintPosition>(V) : ppNone;
}

AnsiString TitleToIni(const AnsiString& Text) {
  AnsiString R;
  // Each CR becomes the two characters backslash and n, and each LF is dropped, so "A" CR LF "B"
  // is stored as A, backslash, n, B; a lone LF leaves no break behind.
  for (char C : Text)
    if (C == '\r')
      R += "\\n";
    else if (C != '\n')
      R += C;
  return R;
}

AnsiString IniToTitle(const AnsiString& Value) {
  AnsiString R;
  for (std::size_t I = 0; I < Value.size(); ++I)
    if (Value[I] == '\\' && I + 1 < Value.size() && Value[I + 1] == 'n') {
      R += '\r';
      ++I;
    } else {
      R += Value[I];
    }
  return R;
}

}  // namespace

void VIduZozezuVodu::SavePrintSettings(const AnsiString& FileName, const AnsiString& Section) {
  TIniFile Ini(FileName);
  // P is the same settings object that LoadPrintSettings fills, so both methods use the same key
  // names.
  TPrintSettings* P = FPrintSettings;
  // Each key is a write of its own, and the ini refuses a value with a line
  // break: such a text is refused before the first key, so that the section
  // is not left half of this save and half of the one before.
  for (const AnsiString& V : {P->DateFormat, P->TitleText, P->GetFont()->GetName(), P->GetHeaderFont()->GetName(),
                              P->GetFooterFont()->GetName(), P->PageNumSep, P->PageSuffix, P->PagePrefix})
    if (V.find_first_of("\r\n") != AnsiString::npos)
      throw EIniFileException("Unable to write to " + FileName + " (line breaks cannot be stored in a value)");
  // The keys are written in the same order LoadPrintSettings reads them; a key added here needs a
  // matching read there.
  Ini.WriteInteger(Section, "ColumnSpacing", P->ColumnSpacing);
  Ini.WriteInteger(Section, "RowSpacing", P->RowSpacing);
  Ini.WriteInteger(Section, "TitleSpacing", P->TitleSpacing);
  Ini.WriteInteger(Section, "FixedHeight", P->FixedHeight);
  Ini.WriteInteger(Section, "FixedWidth", P->FixedWidth);
  WriteBool(Ini, Section, "Centered", P->Centered);
  WriteBool(Ini, Section, "NoAutoSize", P->NoAutoSize);
  WriteBool(Ini, Section, "UseFixedHeight", P->UseFixedHeight);
  WriteBool(Ini, Section, "UseFixedWidth", P->UseFixedWidth);
  WriteBool(Ini, Section, "RepeatFixedRows", P->RepeatFixedRows);
  WriteBool(Ini, Section, "RepeatFixedCols", P->RepeatFixedCols);
  WriteBool(Ini, Section, "UseDisplFont", P->UseDisplayFont);
  WriteBool(Ini, Section, "UseDefOrientation", P->UseDefaultOrientation);
  // The enumerations are stored as their integer values and checked against their ranges only when
  // they are read back.
  Ini.WriteInteger(Section, "Borders", P->Borders);
  Ini.WriteInteger(Section, "BorderColor", P->BorderColor);
  Ini.WriteInteger(Section, "BorderStyle", P->BorderStyle);
  Ini.WriteInteger(Section, "Date", P->Date);
  Ini.WriteInteger(Section, "PageNr", P->PageNr);
  Ini.WriteInteger(Section, "Title", P->Title);
  Ini.WriteInteger(Section, "Time", P->Time);
  Ini.WriteString(Section, "DateFormat", P->DateFormat);
  Ini.WriteString(Section, "TitleText", P->TitleText);
  Ini.WriteInteger(Section, "FooterSize", P->FooterSize);
  Ini.WriteInteger(Section, "HeaderSize", P->HeaderSize);
  Ini.WriteInteger(Section, "LeftSize", P->LeftSize);
  Ini.WriteInteger(Section, "RightSize", P->RightSize);
  Ini.WriteInteger(Section, "FitToPage", P->FitToPage);
  WriteFont(Ini, Section, "Font", P->GetFont());
  WriteFont(Ini, Section, "HeaderFont", P->GetHeaderFont());
  WriteFont(Ini, Section, "FooterFont", P->GetFooterFont());
  Ini.WriteString(Section, "PageNumSep", P->PageNumSep);
  Ini.WriteString(Section, "PageSuffix", P->PageSuffix);
  Ini.WriteString(Section, "PagePrefix", P->PagePrefix);
  Ini.WriteInteger(Section, "Orientation", P->Orientation);
  // The lines joined by line breaks. The break after the last line is left
  // out, unless that line is empty: reading takes a final break as the end
  // of the last line, so an empty last line needs its own.
  TStrings* Lines = P->GetTitleLines();
  // Example: the lines "A" and "B" give the text A CR LF B CR LF, which is trimmed to A CR LF B
  // and stored as A, backslash, n, B. The lines "A" and "" keep both breaks and are stored with
  // two backslash-n pairs.
  AnsiString Title = Lines->GetText();
  if (Lines->GetCount() > 0 && !Lines->Get(Lines->GetCount() - 1).empty() && Title.size() >= 2 &&
      Title.compare(Title.size() - 2, 2, "\r\n") == 0)
    Title.resize(Title.size() - 2);
  // TitleLines is left out of the line-break check because TitleToIni removes every CR and LF
  // before the value is written.
  Ini.WriteString(Section, "TitleLines", TitleToIni(Title));
}

void VIduZozezuVodu::LoadPrintSettings(const AnsiString& FileName, const AnsiString& Section) {
  // Each key missing from the section takes the default written beside it, so an absent section
  // loads all defaults. The exception is font styles, which are added to the styles the fonts
  // already have.
  TIniFile Ini(FileName);
  TPrintSettings* P = FPrintSettings;
  // The spacings default to 20, the four margin sizes to 100, and Centered defaults to true.
  P->ColumnSpacing = Ini.ReadInteger(Section, "ColumnSpacing", 20);
  P->RowSpacing = Ini.ReadInteger(Section, "RowSpacing", 20);
  P->TitleSpacing = Ini.ReadInteger(Section, "TitleSpacing", 20);
  P->FixedHeight = Ini.ReadInteger(Section, "FixedHeight", 0);
  P->FixedWidth = Ini.ReadInteger(Section, "FixedWidth", 0);
  P->Centered = ReadBool(Ini, Section, "Centered", true);
  P->NoAutoSize = ReadBool(Ini, Section, "NoAutoSize", false);
  P->UseFixedHeight = ReadBool(Ini, Section, "UseFixedHeight", false);
  P->UseFixedWidth = ReadBool(Ini, Section, "UseFixedWidth", false);
  P->RepeatFixedRows = ReadBool(Ini, Section, "RepeatFixedRows", false);
  P->RepeatFixedCols = ReadBool(Ini, Section, "RepeatFixedCols", false);
  P->UseDisplayFont = ReadBool(Ini, Section, "UseDisplFont", false);
  P->UseDefaultOrientation = ReadBool(Ini, Section, "UseDefOrientation", false);
  ReadRanged(Ini, Section, "Borders", pbCustom, P->Borders);
  P->BorderColor = Ini.ReadInteger(Section, "BorderColor", 0);
  ReadRanged(Ini, Section, "BorderStyle", psInsideFrame, P->BorderStyle);
  P->Date = ReadPosition(Ini, Section, "Date");
  P->PageNr = ReadPosition(Ini, Section, "PageNr");
  P->Title = ReadPosition(Ini, Section, "Title");
  P->Time = ReadPosition(Ini, Section, "Time");
  // Missing texts load as empty strings and replace whatever values the settings held before.
  P->DateFormat = Ini.ReadString(Section, "DateFormat", "");
  P->TitleText = Ini.ReadString(Section, "TitleText", "");
  P->FooterSize = Ini.ReadInteger(Section, "FooterSize", 100);
  P->HeaderSize = Ini.ReadInteger(Section, "HeaderSize", 100);
  P->LeftSize = Ini.ReadInteger(Section, "LeftSize", 100);
  P->RightSize = Ini.ReadInteger(Section, "RightSize", 100);
  ReadRanged(Ini, Section, "FitToPage", fpCustom, P->FitToPage);
  ReadFont(Ini, Section, "Font", P->GetFont());
  ReadFont(Ini, Section, "HeaderFont", P->GetHeaderFont());
  ReadFont(Ini, Section, "FooterFont", P->GetFooterFont());
  P->PageNumSep = Ini.ReadString(Section, "PageNumSep", "");
  P->PageSuffix = Ini.ReadString(Section, "PageSuffix", "");
  P->PagePrefix = Ini.ReadString(Section, "PagePrefix", "");
  ReadRanged(Ini, Section, "Orientation", poLandscape, P->Orientation);
  // An empty or missing TitleLines value sets the title text to an empty string.
  P->GetTitleLines()->SetText(IniToTitle(Ini.ReadString(Section, "TitleLines", "")));
}
