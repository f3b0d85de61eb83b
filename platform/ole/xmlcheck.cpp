/*
 * Checks that a document is well-formed XML without building a tree. The bytes are first converted
 * to UTF-8, then a recursive-descent checker walks them with a single byte position and throws at
 * the first problem; CheckXmlWellFormed turns that byte offset into a line and a character column.
 * Entity declarations from the internal subset are collected into one table shared with nested
 * checkers, which check each referenced entity's replacement text as content or as attribute text.
 * Parameter entity references, and references to external or unparsed entities, are refused rather
 * than read.
 */
#include "platform/ole/xmlcheck.h"

#include <map>
#include <set>
#include <vector>

#include "platform/ole/xmltext.h"
#include "platform/rtl/codepages.h"

namespace {

// Tab, line feed, carriage return and the ranges that leave out surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(char32_t C) {
  return C == 0x9 || C == 0xA || C == 0xD || (C >= 0x20 && C <= 0xD7FF) || (C >= 0xE000 && C <= 0xFFFD) ||
         (C >= 0x10000 && C <= 0x10FFFF);
}

bool IsNameStart(char32_t C) {
  return C == ':' || (C >= 'A' && C <= 'Z') || C == '_' || (C >= 'a' && C <= 'z') || (C >= 0xC0 && C <= 0xD6) ||
         (C >= 0xD8 && C <= 0xF6) || (C >= 0xF8 && C <= 0x2FF) || (C >= 0x370 && C <= 0x37D) ||
         (C >= 0x37F && C <= 0x1FFF) || (C >= 0x200C && C <= 0x200D) || (C >= 0x2070 && C <= 0x218F) ||
         (C >= 0x2C00 && C <= 0x2FEF) || (C >= 0x3001 && C <= 0xD7FF) || (C >= 0xF900 && C <= 0xFDCF) ||
         (C >= 0xFDF0 && C <= 0xFFFD) || (C >= 0x10000 && C <= 0xEFFFF);
}

// Adds digits, '-', '.', the middle dot and combining marks to the name start characters.
bool IsNameChar(char32_t C) {
  return IsNameStart(C) || C == '-' || C == '.' || (C >= '0' && C <= '9') || C == 0xB7 ||
         (C >= 0x300 && C <= 0x36F) || (C >= 0x203F && C <= 0x2040);
}

// Only these four are blanks; other control characters are not.
bool IsSpace(char32_t C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// External and unparsed entities keep no text, and a reference to either is refused where it is
// used.
struct TEntity {
  std::string Text;  // replacement text of an internal entity
  bool External = false, Unparsed = false;
};

// At is a byte offset into the text being checked; a failure inside an entity is rethrown at the
// end of the reference in the text that used it.
struct TFailure {
  std::size_t At;
  std::string Reason;
};

// The entities of the document and what is known of each.
struct TEntities {
  // std::less<> lets a string_view look names up without building a string.
  std::map<std::string, TEntity, std::less<>> General;
  // Parameter entities are kept by name only, since their references are never expanded.
  std::set<std::string, std::less<>> Parameter;
  // The Checked sets hold entities whose text already passed in that context, so each is checked
  // at most once per context; Open holds those being checked now, with attribute uses keyed by an
  // "@" suffix so that the two contexts are tracked apart.
  std::set<std::string, std::less<>> ContentChecked, AttributeChecked, Open;
};

// Each method starts with P on the construct it checks and leaves P just past it. T is only a
// view, so the text must outlive the checker, and E is shared with the nested checkers of
// entities.
class TChecker {
public:
  TChecker(std::string_view Text, TEntities& Entities) : T(Text), E(Entities) {}

  void Document() {
    // The blank after "<?xml" keeps "<?xml-stylesheet ...?>" from being taken for the declaration;
    // "<?xml?>" goes to PI() and fails there as a misplaced declaration.
    if (Starts("<?xml") && P + 5 < T.size() && IsSpace(static_cast<unsigned char>(T[P + 5]))) XmlDecl();
    Misc();
    if (Starts("<!DOCTYPE")) {
      Doctype();
      Misc();
    }
    if (!Starts("<")) Fail("the document has no element");
    Element();
    Misc();
    if (P != T.size()) Fail("content after the document element");
  }

  // An entity's replacement text as content: elements must close within it.
  void Fragment() {
    // With no element open, Content runs to the end of the text, so a replacement text of "<a>"
    // alone fails.
    std::vector<std::string_view> Open;
    Content(Open);
  }

  // An entity's replacement text inside an attribute value.
  void AttributeFragment() { AttValueChars(T.size(), '\0'); }

private:
  std::string_view T;
  TEntities& E;
  std::size_t P = 0;

  [[noreturn]] void Fail(const std::string& Why) { throw TFailure{P, Why}; }
  bool Starts(std::string_view S) const { return T.substr(P, S.size()) == S; }
  void Expect(std::string_view S, const char* Why) {
    if (!Starts(S)) Fail(Why);
    P += S.size();
  }
  // The character at P (the text is valid UTF-8) and its width in bytes.
  char32_t Peek(std::size_t& Width) const {
    const auto B = [&](std::size_t K) { return static_cast<unsigned char>(T[P + K]); };
    const unsigned char C = B(0);
    if (C < 0x80) return Width = 1, C;
    if (C < 0xE0) return Width = 2, (char32_t(C & 0x1F) << 6) | (B(1) & 0x3F);
    if (C < 0xF0) return Width = 3, (char32_t(C & 0x0F) << 12) | (char32_t(B(1) & 0x3F) << 6) | (B(2) & 0x3F);
    return Width = 4, (char32_t(C & 0x07) << 18) | (char32_t(B(1) & 0x3F) << 12) | (char32_t(B(2) & 0x3F) << 6) |
                          (B(3) & 0x3F);
  }
  // The next character, checked to be one XML allows.
  char32_t Next() {
    std::size_t W = 0;
    const char32_t C = Peek(W);
    if (!IsXmlChar(C)) Fail("a character XML does not allow");
    P += W;
    return C;
  }
  // Returns whether any blank was skipped, so that callers can demand one.
  bool SkipSpace() {
    const std::size_t From = P;
    while (P < T.size() && IsSpace(static_cast<unsigned char>(T[P]))) ++P;
    return P != From;
  }
  void NeedSpace() {
    if (!SkipSpace()) Fail("a blank is missing");
  }
  // With Token set, an Nmtoken is read, whose first character may be any name character, as in
  // ATTLIST enumerations.
  std::string_view Name(bool Token = false) {
    const std::size_t From = P;
    std::size_t W = 0;
    if (P >= T.size() || !(Token ? IsNameChar(Peek(W)) : IsNameStart(Peek(W)))) Fail("a name is expected");
    while (P < T.size() && IsNameChar(Peek(W))) P += W;
    return T.substr(From, P - From);
  }
  void Eq() {
    SkipSpace();
    Expect("=", "\"=\" is expected");
    SkipSpace();
  }
  // A quoted literal; Pattern decides each character.
  template <class F>
  std::string_view Literal(F&& Allowed) {
    if (P >= T.size() || (T[P] != '"' && T[P] != '\'')) Fail("a quoted value is expected");
    const char Q = T[P++];
    const std::size_t From = P;
    while (P < T.size() && T[P] != Q)
      if (!Allowed(Next())) Fail("a character not allowed here");
    if (P >= T.size()) Fail("a quoted value does not end");
    return T.substr(From, P++ - From);
  }

  void XmlDecl() {
    P += 5;
    NeedSpace();
    Expect("version", "the declaration names no version");
    Eq();
    const std::string_view V = Literal([](char32_t C) { return C < 0x80; });
    // Accepts "1." followed by one or more digits: "1.0" and "1.10" pass, while "1." and "2.0"
    // fail.
    if (V.size() < 3 || V.substr(0, 2) != "1." || V.find_first_not_of("0123456789", 2) != std::string_view::npos)
      Fail("the version is not 1.x");
    // Encoding and standalone each need a blank before them and must come in this order; a
    // standalone given first is left unread and fails at "?>".
    bool Spaced = SkipSpace();
    if (Spaced && Starts("encoding")) {
      P += 8;
      Eq();
      const std::string_view N = Literal([](char32_t C) {
        return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '.' || C == '_' || C == '-';
      });
      // Only the form of the name is checked; the bytes were decoded before the checker runs.
      if (N.empty() || !((N[0] >= 'A' && N[0] <= 'Z') || (N[0] >= 'a' && N[0] <= 'z'))) Fail("a bad encoding name");
      Spaced = SkipSpace();
    }
    if (Spaced && Starts("standalone")) {
      P += 10;
      Eq();
      const std::string_view S = Literal([](char32_t C) { return C < 0x80; });
      if (S != "yes" && S != "no") Fail("standalone is yes or no");
      SkipSpace();
    }
    Expect("?>", "the declaration does not end");
  }

  void Misc() {
    for (;;) {
      SkipSpace();
      if (Starts("<!--"))
        Comment();
      else if (Starts("<?"))
        PI();
      else
        return;
    }
  }

  void Comment() {
    P += 4;
    for (;;) {
      if (P >= T.size()) Fail("a comment does not end");
      if (Starts("--")) {
        // A "--" is allowed only as part of the closing "-->", so "<!-- a -- b -->" fails.
        if (!Starts("-->")) Fail("\"--\" inside a comment");
        P += 3;
        return;
      }
      Next();
    }
  }

  void PI() {
    P += 2;
    const std::string_view Target = Name();
    // The target "xml" is reserved in any mix of case, so a declaration anywhere but the start
    // fails here.
    if (Target.size() == 3 && (Target[0] | 0x20) == 'x' && (Target[1] | 0x20) == 'm' && (Target[2] | 0x20) == 'l')
      Fail("a declaration that is not at the start");
    if (Starts("?>")) {
      P += 2;
      return;
    }
    NeedSpace();
    while (!Starts("?>")) {
      if (P >= T.size()) Fail("a processing instruction does not end");
      Next();
    }
    P += 2;
  }

  // NOTATION passes true, because there the system literal may be left out; the public literal
  // takes only the public identifier characters.
  void ExternalId(bool PublicOnlyAllowed) {
    if (Starts("SYSTEM")) {
      P += 6;
      NeedSpace();
      Literal([](char32_t) { return true; });
    } else if (Starts("PUBLIC")) {
      P += 6;
      NeedSpace();
      Literal([](char32_t C) {
        return C == 0x20 || C == 0xD || C == 0xA || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') ||
               (C >= '0' && C <= '9') || (C < 0x80 && std::string_view("-'()+,./:=?;!*#@$_%").find(static_cast<char>(C)) != std::string_view::npos);
      });
      const bool Spaced = SkipSpace();
      // The system literal is read only when a blank and a quote follow; otherwise P stays past
      // the blanks and EndDecl finishes the declaration.
      if (PublicOnlyAllowed && (!Spaced || P >= T.size() || (T[P] != '"' && T[P] != '\''))) return;
      if (!Spaced) Fail("a blank is missing");
      Literal([](char32_t) { return true; });
    } else {
      Fail("SYSTEM or PUBLIC is expected");
    }
  }

  void Doctype() {
    P += 9;
    NeedSpace();
    // The root name is not compared with the document element.
    Name();
    const bool Spaced = SkipSpace();
    if (Spaced && (Starts("SYSTEM") || Starts("PUBLIC"))) {
      ExternalId(false);
      SkipSpace();
    }
    if (Starts("[")) {
      ++P;
      InternalSubset();
      SkipSpace();
    }
    Expect(">", "the document type does not end");
  }

  void InternalSubset() {
    for (;;) {
      SkipSpace();
      if (Starts("]")) {
        ++P;
        return;
      }
      // Parameter entities are never expanded, so a reference between declarations cannot be
      // followed.
      if (Starts("%")) Fail("parameter entity references are not read");
      if (Starts("<!--"))
        Comment();
      else if (Starts("<?"))
        PI();
      else if (Starts("<!ENTITY"))
        EntityDecl();
      else if (Starts("<!ELEMENT"))
        ElementDecl();
      else if (Starts("<!ATTLIST"))
        AttlistDecl();
      else if (Starts("<!NOTATION"))
        NotationDecl();
      else
        Fail("a declaration is expected");
    }
  }

  void EndDecl() {
    SkipSpace();
    Expect(">", "a declaration does not end");
  }

  void EntityDecl() {
    P += 8;
    NeedSpace();
    const bool Parameter = Starts("%");
    if (Parameter) {
      ++P;
      NeedSpace();
    }
    const std::string N(Name());
    NeedSpace();
    TEntity Ent;
    if (Starts("\"") || Starts("'")) {
      const char Q = T[P++];
      // The replacement text: character references expanded, entity
      // references kept for when the entity is used.
      while (P < T.size() && T[P] != Q) {
        if (T[P] == '%') Fail("parameter entity references are not read");
        if (T[P] == '&') {
          const std::size_t From = P;
          if (Starts("&#")) {
            Utf8Append(Ent.Text, CharRef());
          } else {
            ++P;
            Name();
            Expect(";", "a reference does not end with \";\"");
            Ent.Text.append(T.substr(From, P - From));
          }
        } else {
          Utf8Append(Ent.Text, Next());
        }
      }
      if (P >= T.size()) Fail("a quoted value does not end");
      ++P;
    } else {
      ExternalId(false);
      Ent.External = true;
      // NDATA is read only for a general entity and marks it unparsed.
      if (!Parameter && SkipSpace() && Starts("NDATA")) {
        P += 5;
        NeedSpace();
        Name();
        Ent.Unparsed = true;
      }
    }
    EndDecl();
    // The first declaration binds.
    if (Parameter)
      E.Parameter.insert(N);
    else
      E.General.emplace(N, std::move(Ent));
  }

  // '(' ... ')' with names, '|', ',', '#PCDATA', '?', '*', '+' and blanks:
  // the content model's characters, parentheses balanced.
  void ContentModel() {
    // Only the characters and the balance of parentheses are checked, not the grammar of the
    // model. For "(a|b)*", Depth goes to 1 and back to 0 at ')', and the '*' is taken after the
    // loop.
    int Depth = 0;
    do {
      if (P >= T.size()) Fail("a content model does not end");
      const char C = T[P];
      if (C == '(') {
        ++Depth, ++P;
      } else if (C == ')') {
        --Depth, ++P;
      } else if (C == '|' || C == ',' || C == '?' || C == '*' || C == '+' || IsSpace(static_cast<unsigned char>(C))) {
        ++P;
      } else if (Starts("#PCDATA")) {
        P += 7;
      } else {
        Name();
      }
    } while (Depth > 0);
    if (P < T.size() && (T[P] == '?' || T[P] == '*' || T[P] == '+')) ++P;
  }

  void ElementDecl() {
    P += 9;
    NeedSpace();
    Name();
    NeedSpace();
    if (Starts("EMPTY"))
      P += 5;
    else if (Starts("ANY"))
      P += 3;
    else if (Starts("("))
      ContentModel();
    else
      Fail("a content model is expected");
    EndDecl();
  }

  void AttlistDecl() {
    P += 9;
    NeedSpace();
    Name();
    for (;;) {
      const bool Spaced = SkipSpace();
      if (Starts(">")) {
        ++P;
        return;
      }
      if (!Spaced) Fail("a blank is missing");
      Name();
      NeedSpace();
      // Each longer keyword comes before its prefix, so "IDREFS" is not read as "ID" followed by
      // stray text.
      static constexpr std::string_view Types[] = {"CDATA", "IDREFS", "IDREF", "ID", "ENTITIES", "ENTITY", "NMTOKENS", "NMTOKEN"};
      bool Typed = false;
      for (std::string_view Ty : Types)
        if (Starts(Ty)) {
          P += Ty.size();
          Typed = true;
          break;
        }
      if (!Typed) {
        if (Starts("NOTATION")) {
          P += 8;
          NeedSpace();
        }
        if (!Starts("(")) Fail("an attribute type is expected");
        ++P;
        for (;;) {
          SkipSpace();
          // Enumerated values are Nmtokens and may start with a digit.
          Name(true);
          SkipSpace();
          if (Starts(")")) break;
          Expect("|", "\"|\" is expected");
        }
        ++P;
      }
      NeedSpace();
      if (Starts("#REQUIRED")) {
        P += 9;
      } else if (Starts("#IMPLIED")) {
        P += 8;
      } else {
        if (Starts("#FIXED")) {
          P += 6;
          NeedSpace();
        }
        // Default values are checked like attribute values, so any entity they refer to must be
        // declared earlier in the subset.
        AttValue();
      }
    }
  }

  void NotationDecl() {
    P += 10;
    NeedSpace();
    Name();
    NeedSpace();
    ExternalId(true);
    EndDecl();
  }

  // Digits accumulate up to ';'. Once C reaches 0x110000 it stops growing, so a long run of digits
  // cannot wrap around into a valid character, and IsXmlChar then refuses it. For example,
  // "&#x41;" gives 0x41, and "&#0;" fails.
  char32_t CharRef() {
    P += 2;
    const bool Hex = Starts("x");
    if (Hex) ++P;
    char32_t C = 0;
    std::size_t Digits = 0;
    for (; P < T.size() && T[P] != ';'; ++P, ++Digits) {
      const char D = T[P];
      int V = -1;
      if (D >= '0' && D <= '9') V = D - '0';
      if (Hex && D >= 'a' && D <= 'f') V = D - 'a' + 10;
      if (Hex && D >= 'A' && D <= 'F') V = D - 'A' + 10;
      if (V < 0) Fail("a bad character reference");
      if (C < 0x110000) C = C * (Hex ? 16 : 10) + static_cast<char32_t>(V);
    }
    // This catches "&#;" and a reference that runs to the end of the text.
    if (Digits == 0 || P >= T.size()) Fail("a bad character reference");
    ++P;
    if (!IsXmlChar(C)) Fail("a reference to a character XML does not allow");
    return C;
  }

  // A general entity reference at P ('&'); in an attribute value its text
  // must hold no '<'.
  void EntityRef(bool InAttribute) {
    ++P;
    const std::string_view N = Name();
    Expect(";", "a reference does not end with \";\"");
    // The five predefined entities need no declaration.
    if (N == "lt" || N == "gt" || N == "amp" || N == "apos" || N == "quot") return;
    auto It = E.General.find(N);
    if (It == E.General.end()) Fail("the entity \"" + std::string(N) + "\" is not declared");
    const TEntity& Ent = It->second;
    if (Ent.Unparsed) Fail("a reference to an unparsed entity");
    if (Ent.External) Fail(InAttribute ? "a reference to an external entity in an attribute" : "external entities are not read");
    auto& Checked = InAttribute ? E.AttributeChecked : E.ContentChecked;
    // An entity that already passed in this context is not checked again.
    if (Checked.count(N)) return;
    const std::string Key = std::string(N) + (InAttribute ? "@" : "");
    // If "<!ENTITY a '&a;'>" is used, "a" is already in Open when the nested checker meets "&a;",
    // so the insert fails.
    if (!E.Open.insert(Key).second) Fail("the entity \"" + std::string(N) + "\" refers to itself");
    try {
      TChecker Inner(Ent.Text, E);
      if (InAttribute)
        Inner.AttributeFragment();
      else
        Inner.Fragment();
    } catch (const TFailure& F) {
      // The nested failure is placed at the end of the reference in this text, with the entity's
      // name prefixed, so nested names stack up in the reason.
      throw TFailure{P, "in the entity \"" + std::string(N) + "\": " + F.Reason};
    }
    E.Open.erase(Key);
    Checked.insert(std::string(N));
  }

  // Characters of an attribute value up to End or the quote Q.
  void AttValueChars(std::size_t End, char Q) {
    while (P < End && (Q == '\0' || T[P] != Q)) {
      // This also holds for entity text used in an attribute, through every level of nesting.
      if (T[P] == '<') Fail("\"<\" in an attribute value");
      if (Starts("&#"))
        CharRef();
      else if (T[P] == '&')
        EntityRef(true);
      else
        Next();
    }
  }

  void AttValue() {
    if (P >= T.size() || (T[P] != '"' && T[P] != '\'')) Fail("a quoted value is expected");
    const char Q = T[P++];
    AttValueChars(T.size(), Q);
    if (P >= T.size()) Fail("a quoted value does not end");
    ++P;
  }

  // A start tag at P, its attributes given once each; true when it closes
  // itself.
  bool StartTag(std::string_view& N) {
    ++P;
    N = Name();
    std::vector<std::string_view> Attrs;
    for (;;) {
      const bool Spaced = SkipSpace();
      if (Starts("/>")) {
        P += 2;
        return true;
      }
      if (Starts(">")) {
        ++P;
        return false;
      }
      if (!Spaced) Fail("a blank is missing");
      const std::string_view A = Name();
      for (std::string_view Seen : Attrs)
        if (Seen == A) Fail("the attribute \"" + std::string(A) + "\" is given twice");
      Attrs.push_back(A);
      Eq();
      AttValue();
    }
  }

  // A self-closing root has no content; otherwise Content runs until its end tag.
  void Element() {
    std::string_view N;
    if (StartTag(N)) return;
    std::vector<std::string_view> Open{N};
    Content(Open);
  }

  // Text, references, CDATA sections, comments, processing instructions
  // and elements until the elements in Open have ended; with none open, up
  // to the end of the text (an entity's replacement text).
  void Content(std::vector<std::string_view>& Open) {
    const bool Fragment = Open.empty();
    while (P < T.size()) {
      const unsigned char C = static_cast<unsigned char>(T[P]);
      // Printable ASCII other than '<', '&' and ']' is skipped byte by byte; any other byte is
      // decoded by Next and checked.
      if (C >= 0x20 && C < 0x80 && C != '<' && C != '&' && C != ']') {
        ++P;
      } else if (C == '<') {
        if (Starts("<!--")) {
          Comment();
        } else if (Starts("<![CDATA[")) {
          P += 9;
          while (!Starts("]]>")) {
            if (P >= T.size()) Fail("a CDATA section does not end");
            Next();
          }
          P += 3;
        } else if (Starts("<?")) {
          PI();
        } else if (Starts("</")) {
          P += 2;
          const std::string_view N = Name();
          // In an entity's text Open starts empty, so "</a>" closing an element opened outside the
          // entity fails.
          if (Open.empty() || N != Open.back()) Fail("an end tag that does not match its start");
          Open.pop_back();
          SkipSpace();
          Expect(">", "an end tag does not end");
          // In the document, Content returns as soon as the root closes; in an entity's text it
          // goes on to the end.
          if (!Fragment && Open.empty()) return;
        } else {
          std::string_view N;
          if (!StartTag(N)) Open.push_back(N);
        }
      } else if (C == '&') {
        if (Starts("&#"))
          CharRef();
        else
          EntityRef(false);
      } else if (Starts("]]>")) {
        Fail("\"]]>\" in text");
      } else {
        Next();
      }
    }
    if (!Open.empty()) Fail(Fragment ? "the entity's elements do not nest" : "the document element does not end");
  }
};

}  // namespace

TXmlCheck CheckXmlWellFormed(std::string_view Bytes) {
  TXmlCheck R;
  const TXmlText Text = XmlToUtf8(Bytes);
  if (!Text.Problem.empty()) {
    R.Reason = Text.Problem;
    R.Line = 1;
    R.Column = 1;
    return R;
  }
  TEntities Entities;
  try {
    TChecker(Text.Utf8, Entities).Document();
  } catch (const TFailure& F) {
    R.Reason = F.Reason;
    R.Line = 1;
    std::size_t LineStart = 0;
    for (std::size_t I = 0; I < F.At && I < Text.Utf8.size(); ++I)
      if (Text.Utf8[I] == '\n') {
        ++R.Line;
        LineStart = I + 1;
      }
    R.Column = static_cast<long long>(Utf8CharCount(Text.Utf8.substr(LineStart, F.At - LineStart))) + 1;
    return R;
  }
  R.WellFormed = true;
  return R;
}
