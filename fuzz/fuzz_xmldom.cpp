// The XML document server's own reader beside Qt's XML stream reader.
// Property: a document the own reader takes, Qt's reader takes too, and
// both read the same tree; a document the own reader declines is Qt's
// reader's to read or report. The well-formedness check that guards Qt's
// reader takes every document the own reader takes.
#include "fuzz/fuzz_support.h"
#include "platform/ole/xmlcheck.h"
#include "platform/ole/xmldom_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string Bytes = AsString(Data, Size);
  const std::unique_ptr<TXmlTree> Own = ReadXmlStrict(Bytes);
  const TXmlCheck Check = CheckXmlWellFormed(Bytes);
  TXmlReadError Error;
  const std::unique_ptr<TXmlTree> Qt = ReadXmlQt(Bytes, Error);
  if (!Own) return 0;
  FUZZ_CHECK(Check.WellFormed);
  FUZZ_CHECK(Qt != nullptr);
  FUZZ_CHECK_EQ(XmlTreeOutline(*Own), XmlTreeOutline(*Qt));
  return 0;
}
