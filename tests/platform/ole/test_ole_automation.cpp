// Variants, arrays and late-bound calls through the server registry, with
// the scripted test server standing in for an outside one.
#include <gtest/gtest.h>

#include "platform/ole/comobj.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/scripted_automation.h"

// Each case checks the type tag VarType reports and, except for the error case, the text VarToStr
// gives. Empty and null variants both give "". The error variant skips the text checks.
TEST(OleVariant, TypesAndText) {
  const TDateTime Day = EncodeDate(2024, 3, 5) + EncodeTime(13, 7, 0, 0);
  struct Case {
    Variant V;
    TVarType Type;
    AnsiString Text;
  } Cases[] = {
      {Variant(), varEmpty, ""},
      {Variant::Null(), varNull, ""},
      {Variant(42), varInteger, "42"},
      {Variant(static_cast<Int64>(1) << 40), varInt64, "1099511627776"},
      {Variant(true), varBoolean, "True"},
      {Variant("Привет"), varOleStr, "Привет"},
      {Variant::Date(Day), varDate, DateTimeToStr(Day)},
      {Variant::Error(static_cast<HRESULT>(0x800A07D7u)), varError, ""},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(VarType(C.V), C.Type);
    if (C.Type != varError) {
      EXPECT_EQ(VarToStr(C.V), C.Text) << C.Type;
      // A variant about to go gives the same text, its own taken out.
      Variant Going = C.V;
      EXPECT_EQ(VarToStr(std::move(Going)), C.Text) << C.Type;
    }
  }
  // A 100-character text checks that a longer string comes back unchanged from a variant.
  const AnsiString Long(100, 'x');
  EXPECT_EQ(VarToStr(Variant(AnsiString(Long))), Long);
  EXPECT_TRUE(VarIsEmpty(Variant()));
  EXPECT_FALSE(VarIsEmpty(Variant("")));
  // AsInteger accepts a number text with spaces around it, so " 12 " gives 12. A text that is no
  // number throws a type-cast error. Asking a property of a non-dispatch variant throws an
  // invalid-operation error.
  EXPECT_EQ(Variant(" 12 ").AsInteger(), 12);
  EXPECT_THROW(Variant("x").AsInteger(), EVariantTypeCastError);
  EXPECT_THROW(Variant(1).OlePropertyGet("Name"), EVariantInvalidOpError);
  // Dates follow the format settings.
  const AnsiString Old = FormatSettings.ShortDateFormat;
  // EXPECT_EQ does not abort the test, so the old format is put back even when the check fails,
  // and later tests still see the original settings.
  FormatSettings.ShortDateFormat = "mm.dd.yyyy";
  EXPECT_EQ(VarToStr(Variant::Date(EncodeDate(2024, 3, 5))), "03.05.2024");
  FormatSettings.ShortDateFormat = Old;
}

TEST(OleVariant, TwoDimensionalArrays) {
  // The bounds list gives a low and a high bound for each dimension in turn. {0, 2, 1, 4} makes
  // dimension 1 run 0..2 and dimension 2 run 1..4, which is 3 × 4 elements, all starting empty.
  Variant A = VarArrayCreate({0, 2, 1, 4}, varVariant);
  EXPECT_TRUE(VarIsArray(A));
  EXPECT_EQ(VarArrayDimCount(A), 2);
  EXPECT_EQ(VarArrayLowBound(A, 1), 0);
  EXPECT_EQ(VarArrayHighBound(A, 1), 2);
  EXPECT_EQ(VarArrayLowBound(A, 2), 1);
  EXPECT_EQ(VarArrayHighBound(A, 2), 4);
  EXPECT_TRUE(VarIsEmpty(A.GetElement(2, 4)));
  A.PutElement("x", 2, 4);
  const Variant Copy = A;  // a copy keeps the values it was made with
  // After 7 is written into A, Copy still reads "x", so assigning a variant copies the array's
  // contents and does not share them.
  A.PutElement(7, 2, 4);
  EXPECT_EQ(VarToStr(Copy.GetElement(2, 4)), "x");
  EXPECT_EQ(A.GetElement(2, 4).AsInteger(), 7);
  // (3, 1) is past dimension 1's high bound of 2, and (0, 0) is below dimension 2's low bound of
  // 1. A single index on a two-dimensional array raises a different exception class.
  EXPECT_THROW(A.GetElement(3, 1), EVariantBadIndexError);
  EXPECT_THROW(A.GetElement(0, 0), EVariantBadIndexError);
  EXPECT_THROW(A.GetElement(0), EVariantInvalidOpError);
  EXPECT_THROW(VarToStr(A), EVariantTypeCastError);
}

class OleRegistry : public ::testing::Test {
protected:
  // Both server ids are unregistered and the script is reset, so one test's registrations and log
  // entries never reach the next.
  void TearDown() override {
    UnregisterOleServer("test.server");
    UnregisterOleServer("excel.application");
    Script->Reset();
  }
  std::shared_ptr<TAutomationScript> Script = std::make_shared<TAutomationScript>();
};

TEST_F(OleRegistry, DatabaseServersAreNotHereTheOthersAre) {
  for (const char* Id : {"ADODB.Connection", "ADODB.RecordSet"}) {
    try {
      CreateOleObject(Id);
      ADD_FAILURE() << Id;
    } catch (const EOleSysError& E) {
      EXPECT_EQ(E.ErrorCode, CO_E_CLASSSTRING) << Id;
      EXPECT_EQ(E.Message, "Invalid class string");
    }
    EXPECT_THROW(GetActiveOleObject(Id), EOleSysError) << Id;
  }
  // The XML document, spreadsheet and word-processing servers are; none of
  // them runs until one is registered as running.
  for (const char* Id : {"microsoft.xmldom", "Excel.Application", "word.application"}) {
    // These ids can be created without any registration, but being creatable does not make them
    // running.
    EXPECT_TRUE(CreateOleObject(Id).IsDispatch()) << Id;
  }
  try {
    GetActiveOleObject("excel.application");
    ADD_FAILURE();
  } catch (const EOleSysError& E) {
    EXPECT_EQ(E.ErrorCode, MK_E_UNAVAILABLE);
  }
}

TEST_F(OleRegistry, CallsByNameWithPositionalAndNamedArguments) {
  // Responses are scripted before the object is created. Log records every call as text, in the
  // order compared at the end.
  Script->Register("Test.Server", "srv");
  Script->Set("srv.Count", 3);
  Script->Raise("srv.Fail", "it broke");
  const Variant S = CreateOleObject("TEST.SERVER");  // identifiers match without case
  EXPECT_EQ(S.OlePropertyGet("Count").AsInteger(), 3);
  // Books(2) returns a sub-object, and later calls on it are logged under srv.Books.
  const Variant Book = S.OlePropertyGet("Books", 2);
  Book.OlePropertySet("Saved", true);
  Book.OleProcedure("Close", NamedParm("SaveChanges", false));
  S.OleFunction("Range", "A1:B2", 0, NamedParm("what", -1));
  // A server that gives no numbers is called by name, arguments and all.
  const TDispName Range("Range");
  S.OleFunction(Range, "C3", NamedParm("what", 1));
  try {
    // The scripted failure arrives as EOleException, carrying DISP_E_EXCEPTION and the text given
    // to Raise.
    S.OleProcedure("Fail");
    ADD_FAILURE();
  } catch (const EOleException& E) {
    EXPECT_EQ(E.Message, "it broke");
    EXPECT_EQ(E.ErrorCode, DISP_E_EXCEPTION);
  }
  const std::vector<std::string> Want = {
      "create Test.Server",
      "get srv.Count",
      "get srv.Books(2)",
      "put srv.Books.Saved = true",
      "call srv.Books.Close(SaveChanges:=false)",
      "call srv.Range(\"A1:B2\", 0, what:=-1)",
      "call srv.Range(\"C3\", what:=1)",
      "call srv.Fail",
  };
  EXPECT_EQ(Script->Log, Want);
}

TEST_F(OleRegistry, RunningInstances) {
  Script->Register("excel.application", "excel");
  try {
    // Registering an id only makes it creatable. GetActiveOleObject finds nothing until
    // RegisterRunning is called.
    GetActiveOleObject("excel.application");
    ADD_FAILURE();
  } catch (const EOleSysError& E) {
    EXPECT_EQ(E.ErrorCode, MK_E_UNAVAILABLE);
  }
  Script->RegisterRunning("excel.application", "running");
  const Variant A = GetActiveOleObject("Excel.Application");
  // Two lookups with differently cased ids return the same dispatch pointer.
  EXPECT_EQ(A.AsDispatch(), GetActiveOleObject("excel.application").AsDispatch());
  RevokeActiveObject("excel.application");
  EXPECT_THROW(GetActiveOleObject("excel.application"), EOleSysError);
  // A copy held by the caller outlives the revocation.
  A.OleProcedure("Quit");
  EXPECT_EQ(Script->Log.back(), "call running.Quit");
}
