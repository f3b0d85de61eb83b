// Whether a document is well-formed XML 1.0: characters, names, tags that
// nest and match, attributes given once, references to declared entities
// (whose texts are checked in turn, once each), comments, processing
// instructions, CDATA sections and a document type's internal subset. The
// XML server loads nothing this check declines, whatever reader builds the
// tree afterwards.
//
// Stricter than the rules where a document leans on what is not in it:
// references to parameter entities, to external entities and to entities
// declared only in an external subset are declined, since their text
// cannot be read here.
#pragma once

#include <string>
#include <string_view>

struct TXmlCheck {
  bool WellFormed = false;
  long long Line = 0, Column = 0;  // of the problem, from 1
  std::string Reason;
};

TXmlCheck CheckXmlWellFormed(std::string_view Bytes);
