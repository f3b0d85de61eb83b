// The XML document server's own reader. It reads, in one pass over the
// bytes, the documents whose every rule it checks itself: UTF-8 or
// ISO-8859-1, an optional declaration, elements, attributes, texts with
// the predefined entities and character references, CDATA sections and
// comments. Anything else (a document type, namespaces, processing
// instructions, other encodings, a byte order mark) and every error make
// it decline, and libxml2 reads the document instead: what it accepts
// is read exactly as libxml2 reads it.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/ole/xmldom_tree.h"
#include "platform/rtl/codepages.h"

namespace {

// Byte classes of the text scan.
enum : unsigned char { cPlain = 0, cSpecial = 1 };

constexpr std::array<unsigned char, 256> TextClasses() {
  std::array<unsigned char, 256> T{};
  for (int B = 0; B < 256; ++B)
    T[static_cast<std::size_t>(B)] = (B < 0x20 && B != '\t' && B != '\n') || B >= 0x80 || B == '<' || B == '&' ||
                                             B == ']' || B == '\r'
                                         ? cSpecial
                                         : cPlain;
  return T;
}
constexpr std::array<unsigned char, 256> kText = TextClasses();

// Byte classes of names: ASCII letters and '_' start one; digits, '.' and
// '-' go on with it.
enum : unsigned char { nStart = 1, nChar = 2 };

constexpr std::array<unsigned char, 256> NameClasses() {
  std::array<unsigned char, 256> T{};
  for (int B = 0; B < 256; ++B) {
    const bool Start = (B >= 'a' && B <= 'z') || (B >= 'A' && B <= 'Z') || B == '_';
    const bool Char = Start || (B >= '0' && B <= '9') || B == '.' || B == '-';
    T[static_cast<std::size_t>(B)] = static_cast<unsigned char>((Start ? nStart : 0) | (Char ? nChar : 0));
  }
  return T;
}
constexpr std::array<unsigned char, 256> kName = NameClasses();

// Past libxml2's default limits (a name of more than 50,000 bytes, a tag,
// comment or CDATA section of about 10,000,000) a document is libxml2's to
// refuse: declined here, with room to spare for the latter.
constexpr std::ptrdiff_t MaxNameBytes = 50000;
constexpr std::ptrdiff_t MaxMarkupBytes = 9000000;

bool IsSpace(char C) { return C <= ' ' && (C == ' ' || C == '\t' || C == '\n' || C == '\r'); }
bool IsNameStart(char C) { return (kName[static_cast<unsigned char>(C)] & nStart) != 0; }
bool IsNameChar(char C) { return kName[static_cast<unsigned char>(C)] != 0; }

bool IsXmlChar(char32_t C) {
  return C == 0x9 || C == 0xA || C == 0xD || (C >= 0x20 && C <= 0xD7FF) || (C >= 0xE000 && C <= 0xFFFD) ||
         (C >= 0x10000 && C <= 0x10FFFF);
}

bool SameNoCase(std::string_view A, std::string_view Lower) {
  if (A.size() != Lower.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    char C = A[I];
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + ('a' - 'A'));
    if (C != Lower[I]) return false;
  }
  return true;
}

class TStrictReader {
public:
  TStrictReader(std::string_view Bytes, TXmlTree& Tree)
      : P(Bytes.data()), E(Bytes.data() + Bytes.size()), Tree(Tree) {}

  // False: declined.
  bool Run() {
    if (!Declaration()) return false;
    // Before the document element: blanks and comments.
    for (;;) {
      SkipSpace();
      if (Starts("<!--")) {
        if (!Comment()) return false;
        continue;
      }
      if (P + 1 < E && *P == '<' && IsNameStart(P[1])) break;
      return false;
    }
    if (!Content()) return false;
    // After it: the same.
    for (;;) {
      SkipSpace();
      if (P == E) return true;
      if (!Starts("<!--") || !Comment()) return false;
    }
  }

private:
  const char* P;
  const char* const E;
  TXmlTree& Tree;
  bool Latin1 = false;
  std::vector<std::string_view> AttrNames;

  bool Starts(std::string_view S) const {
    return static_cast<std::size_t>(E - P) >= S.size() && std::memcmp(P, S.data(), S.size()) == 0;
  }
  void SkipSpace() {
    while (P < E && IsSpace(*P)) ++P;
  }

  bool Name(std::string_view& Out) {
    const char* S = P;
    if (P == E || !IsNameStart(*P)) return false;
    const char* Q = P + 1;
    while (Q < E && IsNameChar(*Q)) ++Q;
    P = Q;
    // A prefix or a letter beyond ASCII: libxml2 decides.
    if (P < E && (*P == ':' || static_cast<unsigned char>(*P) >= 0x80)) return false;
    if (P - S > MaxNameBytes) return false;
    Out = std::string_view(S, static_cast<std::size_t>(P - S));
    return true;
  }

  // S? '=' S? then a quoted value; Value views it without its quotes.
  bool Quoted(std::string_view& Value) {
    SkipSpace();
    if (P == E || *P != '=') return false;
    ++P;
    SkipSpace();
    if (P == E || (*P != '"' && *P != '\'')) return false;
    const char Q = *P++;
    const char* S = P;
    while (P < E && *P != Q) ++P;
    if (P == E) return false;
    Value = std::string_view(S, static_cast<std::size_t>(P - S));
    ++P;
    return true;
  }

  bool Declaration() {
    // A byte order mark or a wider encoding: libxml2.
    if (P < E && (static_cast<unsigned char>(*P) >= 0x80 || *P == '\0')) return false;
    if (!Starts("<?")) return true;
    if (!Starts("<?xml") || P + 5 == E || !IsSpace(P[5])) return false;
    P += 5;
    std::string_view Key, Value;
    SkipSpace();
    if (!Name(Key) || Key != "version" || !Quoted(Value) || Value != "1.0") return false;
    bool Spaced = P < E && IsSpace(*P);
    SkipSpace();
    if (Spaced && P < E && *P == 'e') {
      if (!Name(Key) || Key != "encoding" || !Quoted(Value)) return false;
      if (SameNoCase(Value, "iso-8859-1"))
        Latin1 = true;
      else if (!SameNoCase(Value, "utf-8"))
        return false;
      Spaced = P < E && IsSpace(*P);
      SkipSpace();
    }
    if (Spaced && P < E && *P == 's') {
      if (!Name(Key) || Key != "standalone" || !Quoted(Value) || (Value != "yes" && Value != "no")) return false;
      SkipSpace();
    }
    if (!Starts("?>")) return false;
    P += 2;
    return true;
  }

  // One character beyond ASCII (or a control character) at P, appended
  // as UTF-8; false for what XML does not allow.
  bool Wide(TBigString& Out) {
    const unsigned char B = static_cast<unsigned char>(*P);
    if (B < 0x80) {
      if (B < 0x20 && B != '\t' && B != '\n' && B != '\r') return false;
      Out += static_cast<char>(B);
      ++P;
      return true;
    }
    if (Latin1) {
      Out += Utf8Encode(B);
      ++P;
      return true;
    }
    const std::string_view Rest(P, static_cast<std::size_t>(E - P));
    std::size_t Length = 0;
    char32_t C = 0;
    if (!Utf8TryDecode(Rest, Length, C) || !IsXmlChar(C)) return false;
    Out.append(P, Length);
    P += Length;
    return true;
  }

  // An entity or character reference at P ('&'), decoded.
  bool Reference(TBigString& Out) {
    ++P;
    // The predefined entities, by far the most met, without a scan.
    const std::size_t Left = static_cast<std::size_t>(E - P);
    if (Left >= 3 && P[2] == ';' && P[1] == 't' && (P[0] == 'l' || P[0] == 'g')) {
      Out += P[0] == 'l' ? '<' : '>';
      P += 3;
      return true;
    }
    if (Left >= 4 && P[3] == ';' && P[0] == 'a' && P[1] == 'm' && P[2] == 'p') {
      Out += '&';
      P += 4;
      return true;
    }
    if (Left >= 5 && P[4] == ';' && std::memcmp(P, "quot", 4) == 0) {
      Out += '"';
      P += 5;
      return true;
    }
    // A character reference of digits only, read as they come; anything
    // else takes the general way below.
    if (Left >= 3 && P[0] == '#') {
      const bool Hex = P[1] == 'x';
      const char* D = P + (Hex ? 2 : 1);
      const char* const Stop = D + std::min<std::size_t>(8, static_cast<std::size_t>(E - D));
      char32_t C = 0;
      const char* Q = D;
      for (; Q < Stop; ++Q) {
        const char Ch = *Q;
        if (Ch >= '0' && Ch <= '9')
          C = C * (Hex ? 16 : 10) + static_cast<char32_t>(Ch - '0');
        else if (Hex && ((Ch >= 'a' && Ch <= 'f') || (Ch >= 'A' && Ch <= 'F')))
          C = C * 16 + static_cast<char32_t>((Ch | 0x20) - 'a' + 10);
        else
          break;
      }
      if (Q > D && Q < E && *Q == ';') {
        if (!IsXmlChar(C)) return false;
        Out += Utf8Encode(C);
        P = Q + 1;
        return true;
      }
    }
    const char* S = P;
    while (P < E && *P != ';' && P - S < 12) ++P;
    if (P == E || *P != ';') return false;
    const std::string_view Ref(S, static_cast<std::size_t>(P - S));
    ++P;
    if (Ref == "lt") return Out += '<', true;
    if (Ref == "gt") return Out += '>', true;
    if (Ref == "amp") return Out += '&', true;
    if (Ref == "apos") return Out += '\'', true;
    if (Ref == "quot") return Out += '"', true;
    if (Ref.size() < 2 || Ref[0] != '#') return false;
    const bool Hex = Ref[1] == 'x';
    std::string_view Digits = Ref.substr(Hex ? 2 : 1);
    if (Digits.empty() || Digits.size() > 8) return false;
    char32_t C = 0;
    for (char D : Digits) {
      int V;
      if (D >= '0' && D <= '9')
        V = D - '0';
      else if (Hex && D >= 'a' && D <= 'f')
        V = D - 'a' + 10;
      else if (Hex && D >= 'A' && D <= 'F')
        V = D - 'A' + 10;
      else
        return false;
      C = C * (Hex ? 16 : 10) + static_cast<char32_t>(V);
    }
    if (!IsXmlChar(C)) return false;
    Out += Utf8Encode(C);
    return true;
  }

  bool Comment() {
    const char* const Start = P;
    P += 4;
    TBigString Scratch;
    for (;;) {
      if (P == E) return false;
      if (*P == '-' && P + 1 < E && P[1] == '-') {
        if (P + 2 < E && P[2] == '>') {
          P += 3;
          return P - Start <= MaxMarkupBytes;
        }
        return false;
      }
      Scratch.clear();
      if (!Wide(Scratch)) return false;
    }
  }

  // Characters that need no care into Out; false when the input ends.
  // Scanned with a local pointer: the loop then keeps it in a register.
  bool PlainInto(TBigString& Out) {
    const char* const S = P;
    const char* Q = P;
    while (Q < E && kText[static_cast<unsigned char>(*Q)] == cPlain) ++Q;
    P = Q;
    Out.append(S, static_cast<std::size_t>(Q - S));
    return Q != E;
  }

  // Characters up to "]]>" into the pool, line ends made LF.
  bool CData() {
    const char* const Start = P;
    P += 9;
    TBigString& Out = Tree.Pool();
    for (;;) {
      if (!PlainInto(Out)) return false;
      if (Starts("]]>")) {
        P += 3;
        return P - Start <= MaxMarkupBytes;
      }
      if (*P == '\r') {
        Out += '\n';
        ++P;
        if (P < E && *P == '\n') ++P;
      } else if (*P == '<' || *P == '&' || *P == ']') {
        Out += *P++;
      } else if (!Wide(Out)) {
        return false;
      }
    }
  }

  // The characters and CDATA sections up to the next tag, into the pool
  // from Mark on; comments inside leave the text whole.
  bool TextRun(bool& CDataSeen) {
    TBigString& Out = Tree.Pool();
    for (;;) {
      if (!PlainInto(Out)) return false;
      switch (*P) {
        case '<':
          // A tag, nearly always: a comment or a CDATA section starts "<!".
          if (P + 1 == E || P[1] != '!') return true;
          if (Starts("<!--")) {
            if (!Comment()) return false;
          } else if (Starts("<![CDATA[")) {
            CDataSeen = true;
            if (!CData()) return false;
          } else {
            return true;
          }
          break;
        case '&':
          if (!Reference(Out)) return false;
          break;
        case ']':
          if (Starts("]]>")) return false;
          Out += *P++;
          break;
        case '\r':
          Out += '\n';
          ++P;
          if (P < E && *P == '\n') ++P;
          break;
        default:
          if (!Wide(Out)) return false;
      }
    }
  }

  // An attribute value into the pool: references decoded, blanks and
  // line ends made spaces.
  bool AttrValue(std::string_view V) {
    const char* const End = P;
    P = V.data();
    const char* const Stop = V.data() + V.size();
    TBigString& Out = Tree.Pool();
    bool Ok = true;
    while (Ok && P < Stop) {
      const char C = *P;
      if (C == '<') {
        Ok = false;
      } else if (C == '&') {
        // A reference ends inside the quotes.
        const char* Semi = static_cast<const char*>(std::memchr(P, ';', static_cast<std::size_t>(Stop - P)));
        Ok = Semi && Reference(Out);
      } else if (C == '\r') {
        Out += ' ';
        ++P;
        if (P < Stop && *P == '\n') ++P;
      } else if (C == '\t' || C == '\n') {
        Out += ' ';
        ++P;
      } else if (static_cast<unsigned char>(C) >= 0x20 && static_cast<unsigned char>(C) < 0x80) {
        Out += C;
        ++P;
      } else {
        Ok = Wide(Out) && P <= Stop;
      }
    }
    P = End;
    return Ok;
  }

  // A start tag at P; Empty when it closes itself.
  bool StartTag(bool& Empty) {
    const char* const Start = P;
    ++P;
    std::string_view N;
    if (!Name(N) || !Tree.StartElement(N)) return false;
    // A tag without attributes, the usual case.
    if (P < E && *P == '>') {
      ++P;
      Empty = false;
      return P - Start <= MaxMarkupBytes;
    }
    AttrNames.clear();
    for (;;) {
      const bool Spaced = P < E && IsSpace(*P);
      SkipSpace();
      if (P == E) return false;
      if (*P == '>') {
        ++P;
        Empty = false;
        return P - Start <= MaxMarkupBytes;
      }
      if (Starts("/>")) {
        P += 2;
        Empty = true;
        return P - Start <= MaxMarkupBytes;
      }
      std::string_view A, V;
      if (!Spaced || !Name(A) || A == "xmlns" || !Quoted(V)) return false;
      for (std::string_view Seen : AttrNames)
        if (Seen == A) return false;
      if (AttrNames.size() >= 32) return false;
      AttrNames.push_back(A);
      const std::size_t Mark = Tree.PoolMark();
      if (!AttrValue(V) || !Tree.AddAttribute(A, Mark)) return false;
    }
  }

  bool EndTag() {
    P += 2;
    if (!Tree.Open()) return false;
    // The name must be the open element's: compared where it lies, then
    // checked to end there.
    const std::string_view N = Tree.OpenName();
    if (static_cast<std::size_t>(E - P) < N.size()) return false;
    // Names are short: compared in place, without a call.
    for (std::size_t I = 0; I < N.size(); ++I)
      if (P[I] != N[I]) return false;
    P += N.size();
    if (P < E && (IsNameChar(*P) || *P == ':' || static_cast<unsigned char>(*P) >= 0x80)) return false;
    SkipSpace();
    if (P == E || *P != '>') return false;
    ++P;
    Tree.EndElement();
    return true;
  }

  // The document element and everything in it.
  bool Content() {
    bool Empty = false;
    if (!StartTag(Empty)) return false;
    if (Empty) {
      Tree.EndElement();
      return true;
    }
    while (Tree.Open()) {
      // Blanks between tags, the usual case, make no text: passed over
      // without going through the pool.
      const char* Blank = P;
      while (Blank < E && IsSpace(*Blank)) ++Blank;
      if (Blank + 1 < E && *Blank == '<' && (Blank[1] == '/' || IsNameStart(Blank[1]))) {
        P = Blank;
      } else {
        const std::size_t Mark = Tree.PoolMark();
        bool CDataSeen = false;
        if (!TextRun(CDataSeen)) return false;
        const std::string_view T = std::string_view(Tree.Pool()).substr(Mark);
        if (std::all_of(T.begin(), T.end(), IsSpace))
          Tree.Drop(Mark);
        else if (!Tree.AddText(Mark, CDataSeen))
          return false;
      }
      // P is at a tag.
      if (P + 1 < E && P[1] == '/') {
        if (!EndTag()) return false;
      } else if (P + 1 < E && IsNameStart(P[1])) {
        if (!StartTag(Empty)) return false;
        if (Empty) Tree.EndElement();
      } else {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<TXmlTree> ReadXmlStrict(std::string_view Bytes) {
  auto Tree = std::make_unique<TXmlTree>();
  Tree->Reserve(Bytes.size());
  TStrictReader R(Bytes, *Tree);
  if (!R.Run()) return nullptr;
  return Tree;
}
