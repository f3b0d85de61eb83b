// The XML document server: the tree and text values it offers, entity and
// encoding decoding, its parse errors, and its own reader beside Qt's.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ole/comobj.h"
#include "platform/ole/xmldom.h"
#include "platform/ole/xmldom_tree.h"

namespace {

std::string Scratch(const std::string& Bytes) {
  const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string Name = ::testing::TempDir() + "xmldom_" + Info->name() + ".xml";
  std::ofstream(Name, std::ios::binary) << Bytes;
  return Name;
}

AnsiString Str(const Variant& V) { return VarToStr(V); }

Variant Loaded(const std::string& Bytes) {
  Variant Doc = CreateOleObject(XMLDOMProgID);
  EXPECT_TRUE(Doc.OleFunction("load", Scratch(Bytes)).AsBoolean());
  EXPECT_EQ(Doc.OlePropertyGet("parseError").OlePropertyGet("errorCode").AsInteger(), 0);
  return Doc;
}

}  // namespace

TEST(XmlDom, TreeTextAndAttributes) {
  const Variant Doc = Loaded(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- list -->\n"
      "<list>\n"
      "  <row b=\"2\" a=\"x &amp; y\" c='&lt;'>\n"
      "    <name>Иван &lt;&quot;&gt; &#65;</name>\n"
      "    <note><![CDATA[a<b]]></note>\n"
      "    <empty/>\n"
      "    <mixed>one<i>two</i><!-- c -->three</mixed>\n"
      "  </row>\n"
      "</list>\n");
  const Variant Root = Doc.OlePropertyGet("documentElement");
  EXPECT_EQ(Str(Root.OlePropertyGet("nodeName")), "list");
  const Variant Rows = Root.OlePropertyGet("childNodes");
  ASSERT_EQ(Rows.OlePropertyGet("Length").AsInteger(), 1);  // whitespace texts left out
  const Variant Row = Rows.OleFunction("item", 0);
  EXPECT_TRUE(VarIsNull(Rows.OleFunction("item", 1)));
  // Attributes in document order, entities decoded.
  const Variant Attrs = Row.OlePropertyGet("attributes");
  ASSERT_EQ(VarType(Attrs), varDispatch);
  ASSERT_EQ(Attrs.OlePropertyGet("length").AsInteger(), 3);
  const char* Names[] = {"b", "a", "c"};
  const char* Values[] = {"2", "x & y", "<"};
  for (int K = 0; K < 3; ++K) {
    EXPECT_EQ(Str(Attrs.OleFunction("item", K).OlePropertyGet("nodeName")), Names[K]);
    EXPECT_EQ(Str(Attrs.OleFunction("item", K).OlePropertyGet("Text")), Values[K]);
  }
  const Variant Fields = Row.OlePropertyGet("childNodes");
  ASSERT_EQ(Fields.OlePropertyGet("LENGTH").AsInteger(), 4);  // members match without case
  const Variant Name = Fields.OleFunction("item", 0);
  EXPECT_EQ(Str(Name.OlePropertyGet("Text")), "Иван <\"> A");
  ASSERT_EQ(Name.OlePropertyGet("childNodes").OlePropertyGet("length").AsInteger(), 1);
  const Variant Text = Name.OlePropertyGet("childNodes").OleFunction("item", 0);
  EXPECT_EQ(Str(Text.OlePropertyGet("nodeName")), "#text");
  EXPECT_TRUE(VarIsNull(Text.OlePropertyGet("attributes")));  // objects on elements only
  EXPECT_EQ(Name.OlePropertyGet("attributes").OlePropertyGet("length").AsInteger(), 0);
  EXPECT_EQ(Str(Fields.OleFunction("item", 1).OlePropertyGet("Text")), "a<b");
  EXPECT_EQ(Fields.OleFunction("item", 2).OlePropertyGet("childNodes").OlePropertyGet("length").AsInteger(), 0);
  const Variant Mixed = Fields.OleFunction("item", 3);
  EXPECT_EQ(Mixed.OlePropertyGet("childNodes").OlePropertyGet("length").AsInteger(), 3);
  EXPECT_EQ(Str(Mixed.OlePropertyGet("Text")), "onetwothree");
  EXPECT_EQ(Str(Row.OlePropertyGet("Text")), "Иван <\"> Aa<bonetwothree");
  EXPECT_THROW(Row.OlePropertyGet("noSuchMember"), EOleSysError);
  // Members in any case, and only letters folded.
  EXPECT_EQ(Str(Doc.OlePropertyGet("DOCUMENTelement").OlePropertyGet("NodeName")), "list");
  EXPECT_EQ(Row.OlePropertyGet("ATTRIBUTES").OlePropertyGet("Length").AsInteger(), 3);
  EXPECT_THROW(Row.OlePropertyGet("nodeName_"), EOleSysError);
  EXPECT_EQ(Str(Row.OlePropertyGet("childNodes").OleFunction("item", 0).OlePropertyGet("nOdEnAmE")), "name");
}

// Node objects keep what they need of their document after it is gone.
TEST(XmlDom, NodesOutliveTheirDocument) {
  Variant Root, NoAttrs;
  {
    const Variant Doc = Loaded("<a><b>x</b><c k=\"v\"/></a>");
    Root = Doc.OlePropertyGet("documentElement");
    NoAttrs = Root.OlePropertyGet("attributes");
  }
  EXPECT_EQ(Str(Root.OlePropertyGet("Text")), "x");
  const Variant Kids = Root.OlePropertyGet("childNodes");
  EXPECT_EQ(Str(Kids.OleFunction("item", 1).OlePropertyGet("attributes").OleFunction("item", 0).OlePropertyGet("Text")),
            "v");
  Root = Variant();
  EXPECT_EQ(Str(Kids.OleFunction("item", 0).OlePropertyGet("Text")), "x");
  EXPECT_EQ(NoAttrs.OlePropertyGet("length").AsInteger(), 0);
  EXPECT_TRUE(VarIsNull(NoAttrs.OleFunction("item", 0)));
}

TEST(XmlDom, DeclaredEncodings) {
  const Variant Latin = Loaded("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<a>caf\xE9 &#1046;</a>\r\n");
  EXPECT_EQ(Str(Latin.OlePropertyGet("documentElement").OlePropertyGet("Text")), "café Ж");
  const Variant Utf = Loaded("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<a>Ж\r\nb</a>");
  EXPECT_EQ(Str(Utf.OlePropertyGet("documentElement").OlePropertyGet("Text")), "Ж\nb");
}

TEST(XmlDom, ParseErrorsCarryTheirLine) {
  struct Case {
    const char* Bytes;
    int Line;
  } Cases[] = {
      {"<a>\n<b>\n</a>\n", 3},
      {"<a>\n\n\n<b x=1/></a>", 4},
      {"<a>&nope;</a>", 1},
      {"", 1},
      {"<a></a><b/>", 1},
  };
  for (const Case& C : Cases) {
    const Variant Doc = CreateOleObject(XMLDOMProgID);
    EXPECT_FALSE(Doc.OleFunction("load", Scratch(C.Bytes)).AsBoolean()) << C.Bytes;
    const Variant E = Doc.OlePropertyGet("parseError");
    EXPECT_NE(E.OlePropertyGet("errorCode").AsInteger(), 0) << C.Bytes;
    EXPECT_EQ(E.OlePropertyGet("line").AsInteger(), C.Line) << C.Bytes;
    EXPECT_TRUE(VarIsNull(Doc.OlePropertyGet("documentElement")));
  }
  const Variant Doc = CreateOleObject(XMLDOMProgID);
  EXPECT_FALSE(Doc.OleFunction("load", ::testing::TempDir() + "no_such_file.xml").AsBoolean());
  EXPECT_NE(Doc.OlePropertyGet("parseError").OlePropertyGet("errorCode").AsInteger(), 0);
}

// The server's own reader takes the documents it reads as Qt's reader
// does, and leaves every other one to Qt's reader.
TEST(XmlDom, OwnReaderReadsAsQtReaderOrDeclines) {
  struct Case {
    const char* Bytes;
    bool Own;
  } Cases[] = {
      // What the grid writes: a declared single-byte encoding, CR LF.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<list>\r\n<row>\r\n<FIELD0>caf\xE9 $amp; &lt;&gt;&quot;"
       "</FIELD0>\r\n<FIELD1>a&#13;\nb</FIELD1>\r\n<FIELD2></FIELD2>\r\n</row>\r\n</list>\r\n",
       true},
      {"<?xml version='1.0' encoding='utf-8' standalone='yes'?><a>\xD0\x96\xF0\x9F\x98\x80 &#x41;&#65;&apos;</a>", true},
      {"<?xml version=\"1.0\" standalone=\"no\"?>\n<a/>\n<!-- end -->\n", true},
      {"<a>x\ry\r\nz<![CDATA[ <&>\r\n ]]>w</a>", true},
      {"<a>one<!-- c -->two<b/>  <![CDATA[ ]]>  <c>\n</c>three</a >", true},
      {"<a x=\"1\r\n2\t3\n4&#10;5&#9;6&#13;\" y='\"' z=\"]]>\"><b q=\"\"/>t</a>", true},
      {"<a>]> ] ]]</a>", true},
      {"<a>\x7F</a>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\x80\x9F\xFF</a>", true},
      // Left to Qt's reader, which reads them or reports them.
      {"<!DOCTYPE a><a/>", false},
      {"<a><?pi x?></a>", false},
      {"<?pi?><a/>", false},
      {"<a xmlns=\"u\"/>", false},
      {"<p:a xmlns:p=\"u\"/>", false},
      {"\xEF\xBB\xBF<a/>", false},
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xC6</a>", false},
      {"<?xml version=\"1.1\"?><a/>", false},
      {" <?xml version=\"1.0\"?><a/>", false},
      {"<\xD0\x96/>", false},
      {"<a></b>", false},
      {"<a>x]]>y</a>", false},
      {"<a x=\"1\" x=\"2\"/>", false},
      {"<a x=\"<\"/>", false},
      {"<a>&nope;</a>", false},
      {"<a>&#0;&#xD800;</a>", false},
      {"<a>&#X41;</a>", false},
      {"<a>\x01</a>", false},
      {"<a>\xC0\x80</a>", false},
      {"<a>\xEF\xBF\xBE</a>", false},
      {"<a>", false},
      {"", false},
      {"<a/><b/>", false},
      {"<a/>x", false},
      {"<a><!-- x -- y --></a>", false},
      {"<ab></a>", false},
      {"<a></ab>", false},
      {"<a></a:b>", false},
      {"<a></a\xD0\x96>", false},
      // Names met in changing orders; blanks beside comments and tags.
      {"<l><r><a>1</a><b/></r><r><b>2</b><a/></r><r><a/><c/><a/></r><ab><a>x</a></ab></l>", true},
      {"<a>\n  <b/>\n  <!-- c -->\n  <c/> t \r\n</a>", true},
  };
  for (const Case& C : Cases) {
    const std::string_view Bytes(C.Bytes);
    const std::unique_ptr<TXmlTree> Own = ReadXmlStrict(Bytes);
    EXPECT_EQ(Own != nullptr, C.Own) << C.Bytes;
    if (!Own) continue;
    TXmlReadError E;
    const std::unique_ptr<TXmlTree> Qt = ReadXmlQt(Bytes, E);
    ASSERT_NE(Qt, nullptr) << C.Bytes << ": " << E.Reason;
    EXPECT_EQ(XmlTreeOutline(*Own), XmlTreeOutline(*Qt)) << C.Bytes;
  }
}

// Large lists: the records of a long list by index in any order, and a
// field's text without its own node.
TEST(XmlDom, LongListsAndFieldTexts) {
  std::string Bytes = "<list>";
  for (int I = 0; I < 100; ++I) Bytes += "<r><f>" + std::to_string(I) + "</f><g a=\"" + std::to_string(I) + "\">x</g></r>";
  Bytes += "</list>";
  const Variant Rows = Loaded(Bytes).OlePropertyGet("documentElement").OlePropertyGet("childNodes");
  ASSERT_EQ(Rows.OlePropertyGet("length").AsInteger(), 100);
  for (int I : {99, 0, 57, 58, 3}) {
    const Variant Fields = Rows.OleFunction("item", I).OlePropertyGet("childNodes");
    ASSERT_EQ(Fields.OlePropertyGet("length").AsInteger(), 2);
    const Variant F = Fields.OleFunction("item", 0);
    EXPECT_EQ(Str(F.OlePropertyGet("Text")), std::to_string(I));
    const Variant T = F.OlePropertyGet("childNodes").OleFunction("item", 0);
    EXPECT_EQ(Str(T.OlePropertyGet("nodeName")), "#text");
    EXPECT_EQ(Str(T.OlePropertyGet("nodeValue")), std::to_string(I));
    EXPECT_EQ(T.OlePropertyGet("childNodes").OlePropertyGet("length").AsInteger(), 0);
    EXPECT_TRUE(VarIsNull(F.OlePropertyGet("nodeValue")));
    // An element with attributes keeps its text as a node of its own.
    const Variant G = Fields.OleFunction("item", 1);
    EXPECT_EQ(Str(G.OlePropertyGet("attributes").OleFunction("item", 0).OlePropertyGet("Text")), std::to_string(I));
    EXPECT_EQ(Str(G.OlePropertyGet("childNodes").OleFunction("item", 0).OlePropertyGet("Text")), "x");
  }
  EXPECT_TRUE(VarIsNull(Rows.OleFunction("item", 100)));
  // Around the size where a list's positions are kept apart.
  for (int Count : {16, 17}) {
    std::string Doc = "<r>";
    for (int I = 0; I < Count; ++I) Doc += "<f>" + std::to_string(I) + "</f>";
    const Variant Fields = Loaded(Doc + "</r>").OlePropertyGet("documentElement").OlePropertyGet("childNodes");
    for (int I = Count - 1; I >= 0; --I)
      EXPECT_EQ(Str(Fields.OleFunction("item", I).OlePropertyGet("Text")), std::to_string(I)) << Count;
  }
}

// Documents the own reader declines go to Qt's reader only once they are
// known to be well-formed: what Qt's reader would let through is refused.
TEST(XmlDom, OnlyWellFormedDocumentsLoad) {
  const std::string Ns = "<?xml version=\"1.0\"?>\n<r xmlns:a=\"urn:a\">";
  const std::string Refused[] = {
      Ns + "<a:row ~=\"1\">x</a:row></r>",
      Ns + std::string("<a:ro\0w>x</a:ro\0w></r>", 23),
      Ns + "<a:row>x</a:row></r>\n\xD0",
      Ns + "<a:row a=\"1\" a=\"2\"/></r>",
      "<!DOCTYPE r [<!ENTITY e \"<b>\">]><r>&e;</r>",
      "<!DOCTYPE r [<!ENTITY e \"&e;\">]><r>&e;</r>",
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"x.txt\">]><r a=\"&e;\"/>",
      "<!DOCTYPE r [<!ENTITY % p \"\">%p;]><r/>",
      Ns + "<?xml version=\"1.0\"?></r>",
      Ns + "<!-- a -- b --></r>",
      "<r>]]></r>",
  };
  for (const std::string& Bytes : Refused) {
    const Variant Doc = CreateOleObject(XMLDOMProgID);
    EXPECT_FALSE(Doc.OleFunction("load", Scratch(Bytes)).AsBoolean()) << Bytes;
    EXPECT_NE(Doc.OlePropertyGet("parseError").OlePropertyGet("errorCode").AsInteger(), 0) << Bytes;
  }
  // Well-formed ones the own reader leaves to Qt's still load.
  const Variant Named = Loaded(Ns + "<a:row b=\"1\">x</a:row><?pi data?></r>");
  EXPECT_EQ(Str(Named.OlePropertyGet("documentElement").OlePropertyGet("Text")), "x");
  const Variant Typed = Loaded(
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r (#PCDATA|b)*><!ATTLIST r x CDATA #IMPLIED>"
      "<!ENTITY e \"&#60;b>in&#60;/b>\">]><r x=\"1\">&e;</r>");
  EXPECT_EQ(Str(Typed.OlePropertyGet("documentElement").OlePropertyGet("Text")), "in");
}
