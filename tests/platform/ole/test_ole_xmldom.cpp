// The XML document server: the tree and text values it offers, entity and
// encoding decoding, its parse errors, and its own reader beside libxml2's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ole/comobj.h"
#include "platform/ole/xmldom.h"
#include "platform/ole/xmldom_tree.h"
#include "tests/support/invalid_utf8.h"

namespace {

std::string Scratch(const std::string& Bytes) {
  const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string Name = ::testing::TempDir() + "xmldom_" + Info->name() + ".xml";
  std::ofstream(Name, std::ios::binary) << Bytes;
  return Name;
}

AnsiString Str(const Variant& V) { return VarToStr(V); }

std::string Repeat(const std::string& S, int N) {
  std::string Out;
  for (int I = 0; I < N; ++I) Out += S;
  return Out;
}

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

// A member name kept for many calls answers as the name does, whichever
// class of object it meets in turn, and fails as the name fails.
TEST(XmlDom, KeptNamesAnswerAsNames) {
  const Variant Doc = Loaded("<list><row a=\"1\" b=\"x\"><f>one</f><g/></row><row><f>two</f></row></list>");
  const TDispName Length("length"), Item("item"), Name("nodeName"), Text("Text"), Kids("childNodes"),
      Attributes("attributes"), Missing("noSuchMember");
  const Variant Rows = Doc.OlePropertyGet("documentElement").OlePropertyGet(Kids);
  ASSERT_EQ(Rows.OlePropertyGet(Length).AsInteger(), 2);
  for (int R = 0; R < 2; ++R) {
    const Variant Row = Rows.OleFunction(Item, R);
    const Variant ByName = Rows.OleFunction("item", R);
    // Node, node list, attribute list and attribute take turns at each name.
    const Variant Attrs = Row.OlePropertyGet(Attributes);
    ASSERT_EQ(Attrs.OlePropertyGet(Length).AsInteger(), ByName.OlePropertyGet("attributes").OlePropertyGet("length").AsInteger());
    for (int K = 0; K < Attrs.OlePropertyGet(Length).AsInteger(); ++K) {
      const Variant A = Attrs.OleFunction(Item, K);
      EXPECT_EQ(Str(A.OlePropertyGet(Name)), Str(Attrs.OleFunction("item", K).OlePropertyGet("nodeName")));
      EXPECT_EQ(Str(A.OlePropertyGet(Text)), Str(Attrs.OleFunction("item", K).OlePropertyGet("Text")));
    }
    const Variant Fields = Row.OlePropertyGet(Kids);
    EXPECT_EQ(Fields.OlePropertyGet(Length).AsInteger(), ByName.OlePropertyGet("childNodes").OlePropertyGet("Length").AsInteger());
    EXPECT_EQ(Str(Fields.OleFunction(Item, 0).OlePropertyGet(Name)), "f");
    EXPECT_EQ(Str(Row.OlePropertyGet(Text)), Str(ByName.OlePropertyGet("Text")));
    EXPECT_TRUE(VarIsNull(Fields.OleFunction(Item, 5)));
    EXPECT_THROW(Row.OlePropertyGet(Missing), EOleSysError);
    EXPECT_THROW(Attrs.OlePropertyGet(Name), EOleSysError);  // a member of other classes only
  }
  EXPECT_EQ(Str(Rows.OleFunction(Item, 1).OlePropertyGet(Text)), "two");
  EXPECT_THROW(Variant(1).OlePropertyGet(Length), EVariantInvalidOpError);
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
    std::string Bytes;
    int Line, Column;
  } Cases[] = {
      {"<a>\n<b>\n</a>\n", 3, 5},
      {"<a>\n\n\n<b x=1/></a>", 4, 6},
      {"<a>&nope;</a>", 1, 10},
      {"", 1, 1},
      {"<a></a><b/>", 1, 8},
      // A lone CR ends a line as LF and CR LF do, also where libxml2's
      // pieces of the document meet.
      {"<a>\r<b>\r</a>\r", 3, 5},
      {"<a>\r\r\n\r<b>\r</a>", 5, 5},
      {"<a>" + std::string(65532, 'x') + "\r\n<b>\r</a>", 3, 5},
      {"<a>" + std::string(65532, 'x') + "\r\r<b>\r</a>", 4, 5},
  };
  for (const Case& C : Cases) {
    const Variant Doc = CreateOleObject(XMLDOMProgID);
    EXPECT_FALSE(Doc.OleFunction("load", Scratch(C.Bytes)).AsBoolean()) << C.Bytes;
    const Variant E = Doc.OlePropertyGet("parseError");
    EXPECT_NE(E.OlePropertyGet("errorCode").AsInteger(), 0) << C.Bytes;
    EXPECT_EQ(E.OlePropertyGet("line").AsInteger(), C.Line) << C.Bytes;
    EXPECT_EQ(E.OlePropertyGet("linepos").AsInteger(), C.Column) << C.Bytes;
    EXPECT_FALSE(VarToStr(E.OlePropertyGet("reason")).empty()) << C.Bytes;
    EXPECT_TRUE(VarIsNull(Doc.OlePropertyGet("documentElement")));
  }
  const Variant Doc = CreateOleObject(XMLDOMProgID);
  EXPECT_FALSE(Doc.OleFunction("load", ::testing::TempDir() + "no_such_file.xml").AsBoolean());
  EXPECT_NE(Doc.OlePropertyGet("parseError").OlePropertyGet("errorCode").AsInteger(), 0);
}

// The server's own reader takes the documents it reads as libxml2 does,
// and leaves every other one to libxml2.
TEST(XmlDom, OwnReaderReadsAsLibxmlOrDeclines) {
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
      // Left to libxml2, which reads them or reports them.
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
      // Character references of every length the own reader takes, and
      // the ones it leaves.
      {"<a b=\"&#x1F600;&#00000065;\">&#x0010FFFF;&#9;&#xaBc;&#1;</a>", false},
      {"<a b=\"&#x1F600;&#00000065;\">&#x0010FFFF;&#9;&#xaBc;&#x41</a>", false},
      {"<a b=\"&#x1F600;&#00000065;\">&#x0010FFFF;&#9;&#xaBc;&#32;</a>", true},
      {"<a>&#000000065;</a>", false},
      {"<a>&#x;</a>", false},
      {"<a>&#;</a>", false},
      {"<a>&#6a;</a>", false},
      {"<a>&#x110000;</a>", false},
      {"<a>&lt</a>", false},
      {"<a>&quot &amp;</a>", false},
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
    const std::unique_ptr<TXmlTree> Libxml = ReadXmlLibxml(Bytes, E);
    ASSERT_NE(Libxml, nullptr) << C.Bytes << ": " << E.Reason;
    EXPECT_EQ(XmlTreeOutline(*Own), XmlTreeOutline(*Libxml)) << C.Bytes;
  }
  // Long texts and CDATA sections with CR LF, which libxml2 takes in
  // pieces: line ends read alike wherever a piece ends.
  std::string Long = "<a><b>";
  for (int I = 0; I < 30000; ++I) Long += "ab\r\n";
  Long += "</b><![CDATA[";
  for (int I = 0; I < 30000; ++I) Long += I % 3 ? "cd\r\n" : "e\r";
  Long += "]]></a>";
  const std::unique_ptr<TXmlTree> Own = ReadXmlStrict(Long);
  TXmlReadError E;
  const std::unique_ptr<TXmlTree> Libxml = ReadXmlLibxml(Long, E);
  ASSERT_NE(Own, nullptr);
  ASSERT_NE(Libxml, nullptr) << E.Reason;
  EXPECT_TRUE(XmlTreeOutline(*Own) == XmlTreeOutline(*Libxml));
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

// A walk drops its node and list objects and the server makes them again
// for other nodes: each answers for its own node, whatever the one before
// it held, and objects still held are left alone.
TEST(XmlDom, ObjectsMadeAgainAnswerForTheirOwnNode) {
  std::string Bytes = "<list>";
  for (int I = 0; I < 40; ++I) Bytes += "<r><f>" + std::to_string(I) + "</f><g>x</g><h/></r>";
  const Variant Root = Loaded(Bytes + "</list>").OlePropertyGet("documentElement");
  std::vector<Variant> Held;
  for (int Round = 0; Round < 2; ++Round) {
    Variant Row;
    {
      const Variant Rows = Root.OlePropertyGet("childNodes");
      ASSERT_EQ(Rows.OlePropertyGet("length").AsInteger(), 40);
      for (int I = 0; I < 40; ++I) {
        const Variant Fields = Rows.OleFunction("item", I).OlePropertyGet("childNodes");
        ASSERT_EQ(Fields.OlePropertyGet("length").AsInteger(), 3);
        EXPECT_EQ(Str(Fields.OleFunction("item", 0).OlePropertyGet("Text")), std::to_string(I));
        EXPECT_EQ(Fields.OleFunction("item", 2).OlePropertyGet("childNodes").OlePropertyGet("length").AsInteger(), 0);
        if (I % 7 == 0) Held.push_back(Fields.OleFunction("item", 0));
      }
      Row = Rows.OleFunction("item", 39 - Round);
    }
    // The long list is gone: the next lists are short ones.
    const Variant Fields = Row.OlePropertyGet("childNodes");
    ASSERT_EQ(Fields.OlePropertyGet("length").AsInteger(), 3);
    EXPECT_TRUE(VarIsNull(Fields.OleFunction("item", 3)));
    EXPECT_EQ(Str(Fields.OleFunction("item", 1).OlePropertyGet("childNodes").OleFunction("item", 0).OlePropertyGet("Text")), "x");
    EXPECT_EQ(Str(Fields.OleFunction("item", 0).OlePropertyGet("Text")), std::to_string(39 - Round));
  }
  ASSERT_EQ(Held.size(), 12u);
  for (std::size_t K = 0; K < Held.size(); ++K) {
    EXPECT_EQ(Str(Held[K].OlePropertyGet("Text")), std::to_string(K % 6 * 7));
    EXPECT_EQ(Str(Held[K].OlePropertyGet("nodeName")), "f");
  }
}

// Documents the own reader declines load only when they are well-formed
// and need nothing outside themselves.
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
      Ns + "<?xml version=\"1.0\"?></r>",
      Ns + "<!-- a -- b --></r>",
      "<r>]]></r>",
  };
  for (const std::string& Bytes : Refused) {
    const Variant Doc = CreateOleObject(XMLDOMProgID);
    EXPECT_FALSE(Doc.OleFunction("load", Scratch(Bytes)).AsBoolean()) << Bytes;
    EXPECT_NE(Doc.OlePropertyGet("parseError").OlePropertyGet("errorCode").AsInteger(), 0) << Bytes;
  }
  // Well-formed ones the own reader leaves to libxml2 still load.
  const Variant Named = Loaded(Ns + "<a:row b=\"1\">x</a:row><?pi data?></r>");
  EXPECT_EQ(Str(Named.OlePropertyGet("documentElement").OlePropertyGet("Text")), "x");
  const Variant Typed = Loaded(
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r (#PCDATA|b)*><!ATTLIST r x CDATA #IMPLIED>"
      "<!ENTITY e \"&#60;b>in&#60;/b>\">]><r x=\"1\">&e;</r>");
  EXPECT_EQ(Str(Typed.OlePropertyGet("documentElement").OlePropertyGet("Text")), "in");
}

// Nothing outside the document is read: external entities, external
// parameter entities and external document types are refused even where
// the file they name is there to read.
TEST(XmlDom, NothingOutsideTheDocumentIsRead) {
  const std::string Outside = ::testing::TempDir() + "xmldom_outside.txt";
  std::ofstream(Outside) << "secret";
  const std::string Dtd = ::testing::TempDir() + "xmldom_outside.dtd";
  std::ofstream(Dtd) << "<!ENTITY e \"secret\">";
  const std::string Refused[] = {
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + Outside + "\">]><r>&e;</r>",
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + Outside + "\">]><r><x>&e;</x></r>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + Dtd + "\">%p;]><r>&e;</r>",
      "<!DOCTYPE r SYSTEM \"" + Dtd + "\"><r>&e;</r>",
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"http://127.0.0.1:1/x\">]><r>&e;</r>",
  };
  for (const std::string& Bytes : Refused) {
    TXmlReadError E;
    EXPECT_EQ(ReadXmlLibxml(Bytes, E), nullptr) << Bytes;
    EXPECT_GT(E.Error, 0) << Bytes;
    EXPECT_FALSE(E.Reason.empty()) << Bytes;
    EXPECT_EQ(E.Reason.find("secret"), std::string::npos) << Bytes;
  }
  // An external document type that is only named, and parameter entities
  // of the document's own, need nothing from outside.
  const Variant Named = Loaded("<!DOCTYPE r SYSTEM \"" + Dtd + "\"><r>in</r>");
  EXPECT_EQ(Str(Named.OlePropertyGet("documentElement").OlePropertyGet("Text")), "in");
  const Variant Own = Loaded("<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'in'>\">%p;]><r>&e;</r>");
  EXPECT_EQ(Str(Own.OlePropertyGet("documentElement").OlePropertyGet("Text")), "in");
}

// What the strict reader leaves to libxml2 reads as the toolkit's reader
// read it before: prefixed names, no namespace declarations among the
// attributes, defaulted attributes after the given ones, texts across
// comments, encodings beyond the two the strict reader knows.
TEST(XmlDom, LibxmlTreesOfDocumentsTheStrictReaderDeclines) {
  struct Case {
    std::string Bytes, Outline;
  } Cases[] = {
      {"<a xmlns=\"u\" xmlns:p=\"v\" p:x=\"1\" y=\"2\"><p:b/></a>", ""},
      {"<!DOCTYPE a [<!ATTLIST a d CDATA \"dv\">]><a y=\"2\"/>", ""},
      {"<!DOCTYPE a [<!ENTITY e \"x&amp;y\">]><a y=\"&e; &#10;\n\">&e;</a>", ""},
      {"<a>x<!--c-->y<?p q?>z<![CDATA[w]]></a>", ""},
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xC6</a>", ""},
      {std::string("\xFF\xFE<\0a\0>\0\x16\x04<\0/\0a\0>\0", 18), ""},
  };
  // Outlines of the same trees as the strict reader would build them.
  Cases[0].Outline = XmlTreeOutline(*ReadXmlStrict("<a x=\"1\" y=\"2\"><b/></a>"));
  Cases[1].Outline = XmlTreeOutline(*ReadXmlStrict("<a y=\"2\" d=\"dv\"/>"));
  Cases[2].Outline = XmlTreeOutline(*ReadXmlStrict("<a y=\"x&amp;y &#10; \">x&amp;y</a>"));
  Cases[3].Outline = XmlTreeOutline(*ReadXmlStrict("<a>xyz<![CDATA[w]]></a>"));
  Cases[4].Outline = XmlTreeOutline(*ReadXmlStrict("<a>\xD0\x96</a>"));
  Cases[5].Outline = Cases[4].Outline;
  Cases[0].Outline.replace(Cases[0].Outline.find("x="), 2, "p:x=");
  Cases[0].Outline.replace(Cases[0].Outline.find("<b"), 2, "<p:b");
  for (const Case& C : Cases) {
    TXmlReadError E;
    const std::unique_ptr<TXmlTree> Tree = ReadXmlLibxml(C.Bytes, E);
    ASSERT_NE(Tree, nullptr) << C.Bytes << ": " << E.Reason;
    EXPECT_EQ(XmlTreeOutline(*Tree), C.Outline) << C.Bytes;
  }
}

// Past libxml2's default limits the strict reader leaves a document to
// libxml2, which refuses it; within them both read it alike.
TEST(XmlDom, LibxmlsLimitsHoldForEveryDocument) {
  const std::string Name(50001, 'n'), Huge(10000100, 'c');
  const std::string Past[] = {
      "<" + Name + "/>",
      "<a " + Name + "=\"1\"/>",
      "<a b=\"" + Huge + "\"/>",
      "<a><!--" + Huge + "--></a>",
      "<a><![CDATA[" + Huge + "]]></a>",
  };
  for (const std::string& Bytes : Past) {
    EXPECT_EQ(ReadXmlStrict(Bytes), nullptr) << Bytes.substr(0, 20);
    TXmlReadError E;
    EXPECT_EQ(ReadXmlLibxml(Bytes, E), nullptr) << Bytes.substr(0, 20);
    EXPECT_GT(E.Error, 0) << Bytes.substr(0, 20);
  }
  const std::string Within[] = {"<" + Name.substr(1) + " a=\"1\"/>", "<a>" + Huge + "</a>"};
  for (const std::string& Bytes : Within) {
    const std::unique_ptr<TXmlTree> Own = ReadXmlStrict(Bytes);
    TXmlReadError E;
    const std::unique_ptr<TXmlTree> Libxml = ReadXmlLibxml(Bytes, E);
    ASSERT_NE(Own, nullptr) << Bytes.substr(0, 20);
    ASSERT_NE(Libxml, nullptr) << Bytes.substr(0, 20) << ": " << E.Reason;
    EXPECT_TRUE(XmlTreeOutline(*Own) == XmlTreeOutline(*Libxml)) << Bytes.substr(0, 20);
  }
}

// The sample documents of the fuzz targets: wherever the strict reader
// reads one, libxml2 reads the same tree.
TEST(XmlDom, SampleDocumentsReadAlike) {
  int Compared = 0;
  for (const char* Folder : {"xml", "xmldom"})
    for (const auto& Entry : std::filesystem::directory_iterator(std::filesystem::path(YUNT_FUZZ_CORPUS_DIR) / Folder)) {
      std::ifstream F(Entry.path(), std::ios::binary);
      const std::string Bytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
      const std::unique_ptr<TXmlTree> Own = ReadXmlStrict(Bytes);
      TXmlReadError E;
      const std::unique_ptr<TXmlTree> Libxml = ReadXmlLibxml(Bytes, E);
      if (!Own) continue;
      ++Compared;
      ASSERT_NE(Libxml, nullptr) << Entry.path() << ": " << E.Reason;
      EXPECT_EQ(XmlTreeOutline(*Own), XmlTreeOutline(*Libxml)) << Entry.path();
    }
  EXPECT_GT(Compared, 5);
}

// Bytes that are no UTF-8 character make a document that is not well-formed:
// the strict reader declines it and libxml2 reports it.
TEST(XmlDom, InvalidUtf8IsNotWellFormed) {
  for (const TInvalidUtf8& C : InvalidUtf8)
    for (const std::string& Bytes : {"<a>" + std::string(C.Bytes) + "</a>", "<a b=\"" + std::string(C.Bytes) + "\"/>"}) {
      EXPECT_EQ(ReadXmlStrict(Bytes), nullptr) << C.What;
      TXmlReadError E;
      EXPECT_EQ(ReadXmlLibxml(Bytes, E), nullptr) << C.What;
      EXPECT_EQ(E.Line, 1) << C.What;
    }
}

// Bytes the declared or detected encoding cannot convert end libxml2's
// reading quietly: the rows after them must not be dropped as if the
// document ended there.
TEST(XmlDom, UnconvertibleBytesRefuseTheDocument) {
  std::string Utf16 = "\xFF\xFE";
  auto Units = [&Utf16](std::u16string_view S) {
    for (char16_t U : S) Utf16 += {static_cast<char>(U & 0xFF), static_cast<char>(U >> 8)};
  };
  Units(u"<r><c>1</c><c>2</c>");
  Units(std::u16string(1, char16_t(0xD800)));
  Units(u"<c>3</c></r>");
  // And a character the end of the document cuts, after the root: half a
  // UTF-16 unit, a high surrogate without its pair, a Shift_JIS lead byte.
  std::string Whole = "\xFF\xFE";
  for (const char C : std::string_view("<r><c>1</c>\n</r>")) Whole += {C, '\0'};
  const std::string Cases[] = {
      Utf16,
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r>\n<c>\xC0</c>\n<c>\x98</c>\n<c>3</c>\n</r>\n",
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>\n<c>\x82\xA0</c>\n<c>\x82\x20</c>\n<c>3</c>\n</r>\n",
      Whole + "\n",
      Whole + std::string("\0\xD8", 2),
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>\n<c>\x82\xA0</c>\n</r>\x93",
  };
  const int Lines[] = {1, 4, 4, 2, 2, 4};
  for (std::size_t K = 0; K < std::size(Cases); ++K) {
    TXmlReadError E;
    EXPECT_EQ(ReadXmlLibxml(Cases[K], E), nullptr) << K;
    EXPECT_NE(E.Error, 0) << K;
    EXPECT_EQ(E.Line, Lines[K]) << K;
    const Variant Doc = CreateOleObject(XMLDOMProgID);
    EXPECT_FALSE(Doc.OleFunction("load", Scratch(Cases[K])).AsBoolean()) << K;
    EXPECT_NE(Doc.OlePropertyGet("parseError").OlePropertyGet("errorCode").AsInteger(), 0) << K;
    EXPECT_TRUE(VarIsNull(Doc.OlePropertyGet("documentElement"))) << K;
  }
  // The same encodings read whole when every byte converts.
  TXmlReadError E;
  EXPECT_NE(ReadXmlLibxml("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r><c>\xC0</c></r>", E), nullptr);
  EXPECT_NE(ReadXmlLibxml("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r><c>\x82\xA0</c></r>", E), nullptr);
  EXPECT_NE(ReadXmlLibxml(Whole, E), nullptr);
}

// Entities and default attributes can make a tree far larger than the
// document: past ten million bytes and ten times the bytes read, it is
// refused at once.
TEST(XmlDom, ExpansionIsBounded) {
  const std::string Text(4000, 'x'), Entity = "<!DOCTYPE r [<!ENTITY e \"" + Text + "\">]>";
  const std::string Past[] = {
      Entity + "<r><a>" + Repeat("&e;", 4000) + "</a></r>",
      Entity + "<r>" + Repeat("<a>&e;</a>", 4000) + "</r>",
      Entity + "<r>" + Repeat("<a b=\"" + Repeat("&e;", 100) + "\"/>", 40) + "</r>",
      "<!DOCTYPE r [<!ATTLIST a b CDATA \"" + Text + "\">]><r>" + Repeat("<a/>", 4000) + "</r>",
      "<!DOCTYPE r [<!ENTITY e \"" + Repeat("<a/>", 1000) + "\">]><r>" + Repeat("&e;", 20000) + "</r>",
  };
  for (const std::string& Bytes : Past) {
    TXmlReadError E;
    EXPECT_FALSE(ReadXmlLibxml(Bytes, E)) << Bytes.substr(0, 80);
    EXPECT_LT(E.Error, 0) << Bytes.substr(0, 80);
  }
  // Within: entities under ten million bytes, and the largest tree for its
  // bytes that a document without them makes.
  const std::string Within[] = {
      "<!DOCTYPE r [<!ENTITY e \"" + Text.substr(0, 1000) + "\">]><r>" + Repeat("&e;", 9500) + "</r>",
      "<r>" + Repeat("<a/>x", 1000000) + "</r>",
  };
  for (const std::string& Bytes : Within) {
    TXmlReadError E;
    EXPECT_NE(ReadXmlLibxml(Bytes, E), nullptr) << Bytes.substr(0, 80) << ": " << E.Reason;
  }
}

// libxml2 checks each attribute of a tag against all before it: an element
// of more than 50,000 attributes is refused before that, in any encoding.
TEST(XmlDom, ElementsOfVeryManyAttributes) {
  for (const int N : {40000, 400000})
    for (const std::string Head : {"", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"}) {
      std::string Bytes = Head + "<r";
      for (int I = 0; I < N; ++I) Bytes += " a" + std::to_string(I) + "=\"1\"";
      Bytes += "/>";
      TXmlReadError E;
      const std::unique_ptr<TXmlTree> Tree = ReadXmlLibxml(Bytes, E);
      if (N > 50000) {
        EXPECT_FALSE(Tree) << N << Head;
        EXPECT_LT(E.Error, 0) << N << Head;
      } else {
        ASSERT_NE(Tree, nullptr) << N << Head << ": " << E.Reason;
        EXPECT_EQ(Tree->AttrCount(Tree->Root()), N);
      }
    }
  // The count is carried from piece to piece, a quote left open with it:
  // signs inside quoted values across many pieces are no attributes.
  const std::string Signs(200000, '=');
  for (const std::string Head : {"", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"}) {
    const std::string Bytes = Head + "<r a=\"" + Signs + "'\" b='\"" + Signs + "' c=\"=\"/>";
    TXmlReadError E;
    const std::unique_ptr<TXmlTree> Tree = ReadXmlLibxml(Bytes, E);
    ASSERT_NE(Tree, nullptr) << Head << ": " << E.Reason;
    const int Root = Tree->Root(), First = Tree->AttrFirst(Root);
    ASSERT_EQ(Tree->AttrCount(Root), 3);
    EXPECT_EQ(Tree->AttrValue(First), Signs + "'");
    EXPECT_EQ(Tree->AttrValue(First + 1), "\"" + Signs);
    EXPECT_EQ(Tree->AttrValue(First + 2), "=");
  }
  // Each tag is counted for itself.
  std::string Twice = "<r>";
  for (int T = 0; T < 2; ++T) {
    Twice += "<e";
    for (int I = 0; I < 40000; ++I) Twice += " a" + std::to_string(I) + "=\"\"";
    Twice += "/>";
  }
  Twice += "</r>";
  TXmlReadError E;
  EXPECT_NE(ReadXmlLibxml(Twice, E), nullptr) << E.Reason;
}
