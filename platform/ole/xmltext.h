// XML bytes as UTF-8 text: the encoding is told by a byte order mark or,
// failing that, by the declaration (UTF-8 when it names none), for the
// readers that keep a document's text.
#pragma once

#include <string>
#include <string_view>

struct TXmlText {
  std::string Utf8;      // the whole document, its declaration naming UTF-8
  std::string Encoding;  // as the document names it ("UTF-8" when none)
  std::string Problem;   // why the bytes cannot be read; empty when they can
};

// UTF-8, UTF-16 (with its byte order mark), ISO-8859-1, US-ASCII,
// windows-1251 and what else the toolkit's decoders know. Bytes that are
// not valid in their encoding are a problem, not replaced.
TXmlText XmlToUtf8(std::string_view Bytes);
