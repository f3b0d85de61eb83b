// The XML document server's tree read by libxml2 in one streaming pass of
// its SAX parser: every document the strict reader declines, and the errors
// of every document. No tree of libxml2's own is built.
//
// Nothing outside the document is read: no network, no external subset,
// and a reference to an external entity (or to one declared nowhere in the
// document) ends the reading with an error, since its text cannot be read
// here. libxml2's default limits stand (depth, name and text lengths,
// entity expansion).
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <mutex>

#include "platform/ole/xmldom_tree.h"

namespace {

bool WhitespaceOnly(std::string_view S) { return S.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string_view View(const xmlChar* S) { return S ? std::string_view(reinterpret_cast<const char*>(S)) : ""; }

// libxml2's messages end in a line break.
std::string MessageText(const char* Message, const char* Otherwise) {
  std::string R = Message ? Message : Otherwise;
  while (!R.empty() && (R.back() == '\n' || R.back() == ' ')) R.pop_back();
  return R;
}

// Entities and default attributes make much from little; libxml2 bounds
// what they add when it builds its own tree, not when it only reports. The
// same bound here: past ten million bytes of tree, ten times the bytes
// read. A document without them stays below seven ("<a/>x", 5 bytes read,
// makes 33 of tree).
constexpr std::size_t FreeTreeBytes = 10000000, MaxTreePerByte = 10;
constexpr std::size_t NodeBytes = 16, AttributeBytes = 12;

// What a parse gathers; the parser context's private pointer.
struct TReading {
  TXmlTree& Tree;
  TXmlReadError& Error;
  xmlParserCtxtPtr Outer;  // the document's context, not an entity's
  bool Failed = false;  // an error is recorded; the tree is of no use
  // The text being gathered lies at the end of the pool from Pending on;
  // comments and processing instructions do not end it.
  std::size_t Pending = std::string::npos;
  bool PendingCData = false;
  bool CDataEndedInCR = false;
  std::string Name;  // scratch for qualified names
  std::size_t Pushed = 0, TreeBytes = 0;

  void Fail(xmlParserCtxtPtr Ctxt, int Code, std::string Reason) {
    if (!Failed) {
      Failed = true;
      Error.Error = Code;
      // Where the document is: an entity's text has lines of its own.
      const xmlParserInputPtr In = Outer->input;
      Error.Line = In ? In->line : 0;
      Error.Column = In ? In->col : 0;
      Error.Reason = std::move(Reason);
    }
    xmlStopParser(Ctxt);
  }
  void TooLarge(xmlParserCtxtPtr Ctxt) { Fail(Ctxt, -1, "The document is too large."); }
  bool Grown(xmlParserCtxtPtr Ctxt, std::size_t Bytes) {
    TreeBytes += Bytes;
    if (TreeBytes <= FreeTreeBytes || TreeBytes / MaxTreePerByte <= Pushed) return true;
    Fail(Ctxt, -1, "The document's entities expand beyond what it may hold.");
    return false;
  }

  const std::string& Qualified(const xmlChar* Prefix, const xmlChar* Local) {
    Name.clear();
    if (Prefix) (Name += View(Prefix)) += ':';
    Name += View(Local);
    return Name;
  }

  void Flush(xmlParserCtxtPtr Ctxt) {
    if (Pending == std::string::npos) return;
    const std::string_view T = std::string_view(Tree.Pool()).substr(Pending);
    if (Tree.Open() && !WhitespaceOnly(T)) {
      if (!Tree.AddText(Pending, PendingCData)) TooLarge(Ctxt);
      Grown(Ctxt, NodeBytes);
    } else {
      Tree.Drop(Pending);
    }
    Pending = std::string::npos;
    PendingCData = false;
  }
};

xmlParserCtxtPtr ContextOf(void* Ctx) { return static_cast<xmlParserCtxtPtr>(Ctx); }
TReading& ReadingOf(void* Ctx) { return *static_cast<TReading*>(ContextOf(Ctx)->_private); }

void StartElement(void* Ctx, const xmlChar* Local, const xmlChar* Prefix, const xmlChar*, int, const xmlChar**,
                  int Attributes, int, const xmlChar** Attrs) {
  TReading& R = ReadingOf(Ctx);
  R.CDataEndedInCR = false;
  if (R.Failed) return;
  R.Flush(ContextOf(Ctx));
  if (!R.Tree.StartElement(R.Qualified(Prefix, Local))) return R.TooLarge(ContextOf(Ctx));
  if (!R.Grown(ContextOf(Ctx), NodeBytes)) return;
  // Five pointers an attribute: name, prefix, namespace, value, value end;
  // those the document type defaults come last, as they are added.
  for (int I = 0; I < Attributes; ++I) {
    const xmlChar** A = Attrs + 5 * I;
    if (!R.Grown(ContextOf(Ctx), AttributeBytes + static_cast<std::size_t>(A[4] - A[3]))) return;
    const std::size_t Mark = R.Tree.PoolMark();
    R.Tree.Pool().append(reinterpret_cast<const char*>(A[3]), static_cast<std::size_t>(A[4] - A[3]));
    if (!R.Tree.AddAttribute(R.Qualified(A[1], A[0]), Mark)) return R.TooLarge(ContextOf(Ctx));
  }
}

void EndElement(void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  TReading& R = ReadingOf(Ctx);
  R.CDataEndedInCR = false;
  if (R.Failed) return;
  R.Flush(ContextOf(Ctx));
  R.Tree.EndElement();
}

void Text(void* Ctx, const xmlChar* Chars, int Length, bool CData) {
  TReading& R = ReadingOf(Ctx);
  if (R.Failed || !R.Tree.Open() || !R.Grown(ContextOf(Ctx), static_cast<std::size_t>(Length))) return;
  if (R.Pending == std::string::npos) R.Pending = R.Tree.PoolMark();
  const std::string_view T(reinterpret_cast<const char*>(Chars), static_cast<std::size_t>(Length));
  if (!CData) {
    R.Tree.Pool().append(T);
    R.CDataEndedInCR = false;
    return;
  }
  // The push parser hands CDATA sections over with their line ends as
  // written; XML reads CR LF and a lone CR as LF there as everywhere (no
  // reference can stand for a CR inside CDATA). A CR LF may straddle two
  // pieces.
  R.PendingCData = true;
  std::size_t I = R.CDataEndedInCR && !T.empty() && T[0] == '\n' ? 1 : 0;
  for (std::size_t CR; (CR = T.find('\r', I)) != std::string_view::npos; I = CR + 1 + (CR + 1 < T.size() && T[CR + 1] == '\n')) {
    R.Tree.Pool().append(T.substr(I, CR - I));
    R.Tree.Pool() += '\n';
  }
  if (I < T.size()) R.Tree.Pool().append(T.substr(I));
  R.CDataEndedInCR = !T.empty() && T.back() == '\r';
}
void Characters(void* Ctx, const xmlChar* Chars, int Length) { Text(Ctx, Chars, Length, false); }
void CData(void* Ctx, const xmlChar* Chars, int Length) { Text(Ctx, Chars, Length, true); }

// Entities the document declares itself, predefined ones, and no others.
xmlEntityPtr Entity(void* Ctx, const xmlChar* Name) {
  xmlParserCtxtPtr Ctxt = ContextOf(Ctx);
  // Each reference reads its entity again: none after a failure.
  if (ReadingOf(Ctx).Failed) {
    xmlStopParser(Ctxt);
    return nullptr;
  }
  xmlEntityPtr E = xmlGetDocEntity(Ctxt->myDoc, Name);
  if (E && E->etype != XML_INTERNAL_GENERAL_ENTITY && E->etype != XML_INTERNAL_PREDEFINED_ENTITY) {
    ReadingOf(Ctx).Fail(Ctxt, XML_ERR_ENTITY_IS_EXTERNAL,
                        "The entity '" + std::string(View(Name)) + "' is external and cannot be read.");
    return nullptr;
  }
  if (!E && Ctxt->inSubset == 0)
    ReadingOf(Ctx).Fail(Ctxt, XML_ERR_UNDECLARED_ENTITY, "The entity '" + std::string(View(Name)) + "' is not declared.");
  return E;
}

xmlEntityPtr ParameterEntity(void* Ctx, const xmlChar* Name) {
  xmlParserCtxtPtr Ctxt = ContextOf(Ctx);
  xmlEntityPtr E = xmlGetParameterEntity(Ctxt->myDoc, Name);
  if (!E || E->etype != XML_INTERNAL_PARAMETER_ENTITY) {
    ReadingOf(Ctx).Fail(Ctxt, XML_ERR_UNDECLARED_ENTITY,
                        "The parameter entity '" + std::string(View(Name)) + "' cannot be read.");
    return nullptr;
  }
  return E;
}

xmlParserInputPtr NoExternal(void*, const xmlChar*, const xmlChar*) { return nullptr; }

// Conversion failures are also printed by libxml2 on standard error; the
// document's error tells them.
void Unprinted(void*, const char*, ...) {}

// The first error: libxml2 goes on after some (namespaces), we do not.
void OnError(void* Ctx, xmlErrorPtr E) {
  if (!E || E->level < XML_ERR_ERROR) return;
  TReading& R = ReadingOf(Ctx);
  if (R.Failed) return;
  R.Failed = true;
  R.Error.Error = E->code;
  R.Error.Line = E->line;
  R.Error.Column = E->int2;
  R.Error.Reason = MessageText(E->message, "The document is not well-formed.");
  xmlStopParser(ContextOf(Ctx));
}

// XML reads a lone CR as a line end, libxml2 counts only LFs: with each
// lone CR made an LF first (the same text to XML) an error's line is right.
// Only where byte 13 is always a CR: not in UTF-16, UTF-32 or EBCDIC.
bool CRIsByte13(std::string_view Bytes) {
  const std::string_view Head = Bytes.substr(0, 4);
  return Head.find('\0') == std::string_view::npos && !Head.starts_with("\xFE\xFF") && !Head.starts_with("\xFF\xFE") &&
         Head != "\x4C\x6F\xA7\x94";
}

// Bytes[From, From + Size) with its lone CRs made LFs, in Scratch when it
// has any: the CR LF pairs of a Windows file need no copy.
std::string_view WithLineFeeds(std::string_view Bytes, std::size_t From, std::size_t Size, std::string& Scratch) {
  const std::string_view Part = Bytes.substr(From, Size);
  auto Lone = [&](std::size_t CR) { return From + CR + 1 == Bytes.size() || Bytes[From + CR + 1] != '\n'; };
  std::size_t CR = Part.find('\r');
  while (CR != std::string_view::npos && !Lone(CR)) CR = Part.find('\r', CR + 2);
  if (CR == std::string_view::npos) return Part;
  Scratch.assign(Part);
  for (; CR != std::string_view::npos; CR = Part.find('\r', CR + 1))
    if (Lone(CR)) Scratch[CR] = '\n';
  return Scratch;
}

// libxml2 checks each attribute of a start tag against all before it: a
// tag of some hundred thousand keeps it busy for minutes. It reads a tag
// only once the tag's end has come, so between pieces a tag still waiting
// for its end is counted: an '=' outside quotes is an attribute. The count
// goes on from where the last piece left it, so that a long tag is read
// once, not once per piece.
constexpr std::size_t MaxAttributes = 50000;

struct TWaitingTag {
  unsigned long Start = 0;  // where the tag starts in the parser's text
  std::size_t Counted = 0;  // its bytes counted so far
  std::size_t Attributes = 0;
  xmlChar Quote = 0;  // the quote the count stopped inside, if any
};

bool TooManyAttributesWaiting(xmlParserCtxtPtr Ctxt, TWaitingTag& Tag) {
  const xmlParserInputPtr In = Ctxt->input;
  if (Ctxt->instate != XML_PARSER_START_TAG || !In || !In->cur || !In->base) {
    Tag = {};
    return false;
  }
  // The text before cur may have been dropped since: consumed counts it.
  const unsigned long Start = In->consumed + static_cast<unsigned long>(In->cur - In->base);
  const auto Waiting = static_cast<std::size_t>(In->end - In->cur);
  if (Start != Tag.Start || Waiting < Tag.Counted) Tag = {Start, 0, 0, 0};
  if (Waiting < MaxAttributes) return false;
  for (const xmlChar* P = In->cur + Tag.Counted; P < In->end; ++P) {
    if (Tag.Quote) {
      if (*P == Tag.Quote) Tag.Quote = 0;
    } else if (*P == '"' || *P == '\'') {
      Tag.Quote = *P;
    } else if (*P == '=' && ++Tag.Attributes > MaxAttributes) {
      return true;
    }
  }
  Tag.Counted = Waiting;
  return false;
}

// A character the end of the document cut (half a UTF-16 unit, a lead
// byte alone) stays unconverted, and libxml2 says nothing of it.
bool EndsInsideCharacter(xmlParserCtxtPtr Ctxt) {
  const xmlParserInputPtr In = Ctxt->input;
  return In && In->buf && In->buf->raw && xmlBufUse(In->buf->raw) > 0;
}

}  // namespace

std::unique_ptr<TXmlTree> ReadXmlLibxml(std::string_view Bytes, TXmlReadError& Error) {
  static std::once_flag Init;
  std::call_once(Init, [] { xmlInitParser(); });
  xmlSetGenericErrorFunc(nullptr, Unprinted);  // kept per thread
  Error = {};
  if (Bytes.empty()) {
    Error = {XML_ERR_DOCUMENT_EMPTY, 1, 1, "Document is empty"};
    return nullptr;
  }
  auto Tree = std::make_unique<TXmlTree>();
  Tree->Reserve(Bytes.size());
  // Pushed in pieces: libxml2 converts and keeps only what it has not read
  // yet, never a second copy of the whole document.
  constexpr std::size_t Piece = 1 << 16;
  xmlParserCtxtPtr Ctxt = xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr);
  if (!Ctxt) {
    Error = {-1, 0, 0, "Not enough memory to read the document."};
    return nullptr;
  }
  // Entities replaced by their text, nothing fetched, no DTD loaded.
  xmlCtxtUseOptions(Ctxt, XML_PARSE_NOENT | XML_PARSE_NONET);
  xmlSAXHandler& H = *Ctxt->sax;
  H.startElementNs = StartElement;
  H.endElementNs = EndElement;
  H.characters = Characters;
  H.ignorableWhitespace = Characters;
  H.cdataBlock = CData;
  H.comment = nullptr;
  H.processingInstruction = nullptr;
  H.getEntity = Entity;
  H.getParameterEntity = ParameterEntity;
  H.resolveEntity = NoExternal;
  H.externalSubset = nullptr;
  H.serror = OnError;
  TReading Reading{*Tree, Error, Ctxt, false, std::string::npos, false, false, {}};
  Ctxt->_private = &Reading;
  // libxml2 may stop at bytes its encoding cannot convert without telling
  // the error handler or clearing its well-formed flag: a chunk's code, input
  // left unread and an element left open each mean the tree is cut.
  int Code = 0;
  std::size_t At = 0;
  const bool LineFeeds = CRIsByte13(Bytes);
  std::string Scratch;
  TWaitingTag Tag;
  while (At < Bytes.size() && !Reading.Failed && !Ctxt->disableSAX && Code == 0) {
    const std::size_t Size = std::min(Piece, Bytes.size() - At);
    const std::string_view Part = LineFeeds ? WithLineFeeds(Bytes, At, Size, Scratch) : Bytes.substr(At, Size);
    Reading.Pushed = At + Size;
    Code = xmlParseChunk(Ctxt, Part.data(), static_cast<int>(Size), 0);
    At += Size;
    if (Code == 0 && !Reading.Failed && TooManyAttributesWaiting(Ctxt, Tag))
      Reading.Fail(Ctxt, -1, "An element has more than " + std::to_string(MaxAttributes) + " attributes.");
  }
  const int Last = xmlParseChunk(Ctxt, nullptr, 0, 1);
  if (Code == 0) Code = Last;
  const bool WellFormed = Ctxt->wellFormed && Ctxt->nsWellFormed;
  if (!Reading.Failed && WellFormed && Code == 0 && EndsInsideCharacter(Ctxt)) {
    Error = {XML_ERR_INVALID_ENCODING, Ctxt->input->line, Ctxt->input->col, "The document ends inside a character."};
    Reading.Failed = true;
  }
  if (!Reading.Failed && (!WellFormed || Code != 0 || At < Bytes.size() || Tree->Open())) {
    const xmlError* E = xmlCtxtGetLastError(Ctxt);
    const bool Told = E && E->code;
    Error.Error = Told ? E->code : Code ? Code : XML_ERR_TAG_NOT_FINISHED;
    Error.Line = Told ? E->line : Ctxt->input ? Ctxt->input->line : 0;
    Error.Column = Told ? E->int2 : Ctxt->input ? Ctxt->input->col : 0;
    Error.Reason = MessageText(Told ? E->message : nullptr, WellFormed ? "The document ends before its text could be read whole."
                                                                  : "The document is not well-formed.");
    Reading.Failed = true;
  }
  if (Ctxt->myDoc) xmlFreeDoc(Ctxt->myDoc);
  Ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(Ctxt);
  if (Reading.Failed) return nullptr;
  return Tree;
}
