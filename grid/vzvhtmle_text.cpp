// Text functions of the markup: stripping, highlighting and escaping.
#include <cstring>

#include "platform/rtl/codepages.h"
#include "grid/vzvhtmle_internal.h"
#include "platform/rtl/sysutils.h"

using namespace vzvhtml;

namespace {

// Tags removed: from each "<" through the next ">"; a "<" without a ">"
// after it keeps the rest as it is.
AnsiString RemoveTags(std::string_view S) {
  AnsiString r;
  r.reserve(S.size());
  std::size_t i = 0;
  while (i < S.size()) {
    std::size_t lt = S.find('<', i);
    if (lt == npos) break;
    std::size_t gt = S.find('>', lt);
    if (gt == npos) break;
    r.append(S.substr(i, lt - i));
    i = gt + 1;
  }
  r.append(S.substr(i));
  return r;
}

// Upper case character by character where that keeps the byte length, so
// that positions found in the result are positions in S.
AnsiString FoldSameLength(const AnsiString& S) {
  AnsiString r = S;
  for (std::size_t i = 0; i < r.size();) {
    std::size_t n = Utf8CharLength(r, i);
    if (n == 1) {
      r[i] = UpAscii(r[i]);
    } else {
      AnsiString up = AnsiUpperCase(r.substr(i, n));
      if (up.size() == n) r.replace(i, n, up);
    }
    i += n;
  }
  return r;
}

}  // namespace

AnsiString HTMLStrip(const AnsiString& S) {
  if (S.find('<') == npos) return S;
  AnsiString s = S;
  for (const char* brk : {"<BR>", "<HR>"}) {
    std::size_t p = FindNoCase(s, brk);
    if (p == npos) continue;
    AnsiString r;
    std::size_t i = 0;
    for (; p != npos; p = FindNoCase(s, brk, i)) {
      r.append(s, i, p - i);
      r += "\r\n";
      i = p + 4;
    }
    r.append(s, i, npos);
    s.swap(r);
  }
  return RemoveTags(s);
}

bool vzvhtml::IsLineTag(std::string_view S, std::size_t At) {
  if (At + 4 > S.size() || S[At] != '<' || S[At + 3] != '>') return false;
  const char a = UpAscii(S[At + 1]), b = UpAscii(S[At + 2]);
  return (a == 'B' || a == 'H') && b == 'R';
}

AnsiString vzvhtml::WrapHits(const AnsiString& S, const AnsiString& Plain, const AnsiString& Find,
                             const AnsiString& Open, const AnsiString& Close, bool LineTagsShown) {
  // Hits as [start, end) in visible characters; the next search starts
  // right after a hit, so adjacent hits count too.
  std::vector<std::pair<std::size_t, std::size_t>> hits;
  if (!Find.empty())
    for (std::size_t p = Plain.find(Find); p != npos; p = Plain.find(Find, p + Find.size()))
      hits.emplace_back(p, p + Find.size());
  if (hits.empty()) return S;

  AnsiString out;
  out.reserve(S.size() + hits.size() * (Open.size() + Close.size()));
  std::size_t v = 0, i = 0, h = 0;  // visible count, position in S, next hit to open
  std::size_t closeAt = npos;       // visible count at which the open hit closes
  auto marks = [&] {
    // A hit ending here closes before the tags that follow it; one starting
    // here opens before them too, but after the previous hit's close.
    if (closeAt <= v) {
      out += Close;
      closeAt = npos;
    }
    while (h < hits.size() && hits[h].first <= v) {
      out += Open;
      closeAt = hits[h++].second;
      if (closeAt <= v) {  // a hit inside one line break: after it
        out += Close;
        closeAt = npos;
      }
    }
  };
  while (true) {
    marks();
    if (i >= S.size()) break;
    if (LineTagsShown && IsLineTag(S, i)) {  // shows as CR LF: two visible characters
      out.append(S, i, 4);
      i += 4;
      v += 2;
      continue;
    }
    if (S[i] == '<') {
      const std::size_t gt = S.find('>', i);
      if (gt == npos) {  // a "<" that nothing closes: no mark goes past it
        if (closeAt != npos) out += Close;
        closeAt = npos;
        out.append(S, i, npos);
        break;
      }
      out.append(S, i, gt + 1 - i);
      i = gt + 1;
      continue;
    }
    out += S[i++];
    ++v;
  }
  if (closeAt != npos) out += Close;
  return out;
}

AnsiString HiLight(const AnsiString& S, const AnsiString& Text, const AnsiString& Tag, bool DoCase) {
  // An empty search text would find itself for ever.
  if (Text.empty()) return S;
  AnsiString s = S, text = Text;
  AnsiString copy = RemoveTags(s);
  if (copy.find_first_of("<>") != npos) {
    copy = ReplaceAll(ReplaceAll(copy, "<", "&lt;"), ">", "&gt;");
    s = copy;
    text = ReplaceAll(ReplaceAll(text, "<", "&lt;"), ">", "&gt;");
  }
  return WrapHits(s, DoCase ? copy : FoldSameLength(copy), DoCase ? text : FoldSameLength(text), "<" + Tag + ">",
                  "</" + Tag + ">", false);
}

AnsiString UnHiLight(const AnsiString& S, const AnsiString& Tag) {
  AnsiString r;
  r.reserve(S.size());
  const AnsiString open = "<" + Tag + ">", close = "</" + Tag + ">";
  for (std::size_t i = 0; i < S.size();) {
    if (S[i] == '<' && StartsNoCase(S, i, open)) {
      i += open.size();
    } else if (S[i] == '<' && StartsNoCase(S, i, close)) {
      i += close.size();
    } else {
      r += S[i++];
    }
  }
  return ReplaceAll(ReplaceAll(r, "&lt;", "<"), "&gt;", ">");
}

AnsiString FixMarkup(const AnsiString& S) {
  AnsiString r;
  r.reserve(S.size() + S.size() / 4);
  for (std::size_t i = 0; i < S.size();) {
    const char c = S[i];
    if (c == '&') r += "&amp;";
    else if (c == '"') r += "&quot;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    if (c == '&' || c == '"' || c == '<' || c == '>') {
      ++i;
      continue;
    }
    std::size_t n = Utf8CharLength(S, i);
    const char* name = nullptr;
    if (n > 1)
      for (const THTMLEntity& e : HTMLEntities)
        if (std::strlen(e.Char) == n && S.compare(i, n, e.Char) == 0) {
          name = e.Name;
          break;
        }
    if (name) r += name;
    else r.append(S, i, n);
    i += n;
  }
  return r;
}

AnsiString RestoreMarkup(const AnsiString& S) {
  if (S.find('&') == npos) return S;
  struct TName {
    const char* Name;
    const char* Char;
  };
  static const TName kBasic[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}};
  AnsiString r;
  r.reserve(S.size());
  for (std::size_t i = 0; i < S.size();) {
    if (S[i] == '&') {
      const char* ch = nullptr;
      std::size_t len = 0;
      for (const TName& b : kBasic)
        if (S.compare(i, std::strlen(b.Name), b.Name) == 0) {
          ch = b.Char;
          len = std::strlen(b.Name);
        }
      if (!ch)
        for (const THTMLEntity& e : HTMLEntities)
          if (S.compare(i, std::strlen(e.Name), e.Name) == 0) {
            ch = e.Char;
            len = std::strlen(e.Name);
            break;
          }
      if (ch) {
        r += ch;
        i += len;
        continue;
      }
    }
    r += S[i++];
  }
  return r;
}

AnsiString FixNonBreaking(const AnsiString& S) { return ReplaceAll(S, " ", "&nbsp;"); }
