// The cell checker base, its text helpers and the capitals checker.
#include "grid/vzvcheck.h"

#include "grid/vzvhtmle_internal.h"
#include "platform/rtl/sysutils.h"

// The base checker returns the text unchanged; TCapitalCheck overrides Correct.
AnsiString VIduZozezuVoduCheck::MarkError(int, int, const AnsiString& Value) { return Value; }
AnsiString VIduZozezuVoduCheck::Correct(int, int, const AnsiString& Value) { return Value; }
void VIduZozezuVoduCheck::StartCheck() {}
void VIduZozezuVoduCheck::StopCheck() {}

AnsiString VIduZozezuVoduCheck::ReplaceOnce(const AnsiString& Value, const AnsiString& OldText,
                                            const AnsiString& NewText) {
  // An empty OldText would be found at position 0, and NewText would be inserted there, so it is
  // refused.
  if (OldText.empty()) return Value;
  const std::size_t P = Value.find(OldText);
  if (P == AnsiString::npos) return Value;
  AnsiString R = Value;
  // Only the first occurrence is replaced.
  R.replace(P, OldText.size(), NewText);
  return R;
}

namespace {

// The visible text: line tags as CR LF, other tags dropped; a '<' that no
// '>' closes stays with the rest of the text.
AnsiString StripTags(const AnsiString& S) {
  AnsiString R;
  std::size_t I = 0;
  while (I < S.size()) {
    if (S[I] != '<') {
      R += S[I++];
      continue;
    }
    if (vzvhtml::IsLineTag(S, I)) {
      R += "\r\n";
      // A line tag counts as four characters, which are skipped together.
      I += 4;
      continue;
    }
    const std::size_t E = S.find('>', I);
    if (E == AnsiString::npos) {
      R.append(S, I, AnsiString::npos);
      break;
    }
    I = E + 1;
  }
  return R;
}

AnsiString Folded(const AnsiString& S) {
  AnsiString U = AnsiUpperCase(S);
  // If AnsiUpperCase changes the length, UpperCase is used instead, so the folded text stays as
  // long as S.
  return U.size() == S.size() ? U : UpperCase(S);
}

}  // namespace

AnsiString VIduZozezuVoduCheck::HiLight(const AnsiString& Value, const AnsiString& Search, const AnsiString& Tag,
                                        bool DoCase) {
  if (Search.empty()) return Value;
  const AnsiString Plain = StripTags(Value);
  // Matching runs on the text without tags, with both sides folded when DoCase is false; WrapHits
  // still gets the original Value to place the opening and closing Tag in.
  return vzvhtml::WrapHits(Value, DoCase ? Plain : Folded(Plain), DoCase ? Search : Folded(Search), "<" + Tag + ">",
                           "</" + Tag + ">", true);
}

AnsiString TCapitalCheck::Correct(int, int, const AnsiString& Value) {
  AnsiString R = Value;
  // The start behaves as if it followed ". ", so the first letter is capitalised: "ok. yes"
  // becomes "Ok. Yes", while "ok.yes" stays as it is because a space is required after the mark.
  char Prev = ' ', PrevPrev = '.';
  for (char& C : R) {
    const char Orig = C;
    if (Prev == ' ' && (PrevPrev == '.' || PrevPrev == '!' || PrevPrev == '?') && C >= 'a' && C <= 'z')
      C = static_cast<char>(C - 'a' + 'A');
    PrevPrev = Prev;
    // Prev holds the original character; only lower-case ASCII letters are changed.
    Prev = Orig;
  }
  return R;
}
