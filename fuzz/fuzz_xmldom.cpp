// The XML document server's own reader beside libxml2's reading.
// Property: a document the own reader takes, libxml2 takes too, and both
// read the same tree; a document the own reader declines is libxml2's to
// read or report.
#include "fuzz/fuzz_support.h"
#include "platform/ole/xmldom_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string Bytes = AsString(Data, Size);
  const std::unique_ptr<TXmlTree> Own = ReadXmlStrict(Bytes);
  TXmlReadError Error;
  const std::unique_ptr<TXmlTree> Libxml = ReadXmlLibxml(Bytes, Error);
  if (!Own) return 0;
  FUZZ_CHECK(Libxml != nullptr);
  FUZZ_CHECK_EQ(XmlTreeOutline(*Own), XmlTreeOutline(*Libxml));
  return 0;
}
