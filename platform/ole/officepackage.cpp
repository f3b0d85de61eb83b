/*
 * Reads an Office Open XML package's relationships. For any part it finds the relationship file
 * next to it, keeps the internal relationships by id, and turns each target into a part name from
 * the package root. MainPartOf uses the root's relationships to find the main document part,
 * keeping only a target that exists in the archive.
 */
#include "platform/ole/officepackage.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstring>
#include <vector>

namespace {

std::string FolderOf(const std::string& Part) {
  const std::size_t Slash = Part.rfind('/');
  // "word/document.xml" gives "word/", and a name without a slash, such as the root's "", gives
  // "".
  return Slash == std::string::npos ? std::string() : Part.substr(0, Slash + 1);
}

// A relationship's target as a part name: relative to the source's folder,
// or from the root when it starts with "/".
std::string Resolve(const std::string& Folder, const std::string& Target) {
  const std::string Path = !Target.empty() && Target[0] == '/' ? Target.substr(1) : Folder + Target;
  std::vector<std::string> Segments;
  std::size_t From = 0;
  while (From <= Path.size()) {
    std::size_t Slash = Path.find('/', From);
    if (Slash == std::string::npos) Slash = Path.size();
    const std::string Seg = Path.substr(From, Slash - From);
    if (Seg == "..") {
      if (!Segments.empty()) Segments.pop_back();
    } else if (!Seg.empty() && Seg != ".") {
      Segments.push_back(Seg);
    }
    From = Slash + 1;
  }
  std::string Out;
  for (const std::string& S : Segments) Out += (Out.empty() ? "" : "/") + S;
  return Out;
}

std::string AttrOf(const QXmlStreamReader& R, const char* Name) {
  for (const QXmlStreamAttribute& A : R.attributes())
    if (A.name() == QLatin1StringView(Name)) return A.value().toUtf8().toStdString();
  return {};
}

}  // namespace

std::map<std::string, TPackageRel> ReadPackageRels(const TZipReader& Zip, const std::string& Part) {
  std::map<std::string, TPackageRel> Rels;
  const std::string Folder = FolderOf(Part);
  // "word/document.xml" looks in "word/_rels/document.xml.rels", and the root "" looks in
  // "_rels/.rels".
  const std::string Name = Folder + "_rels/" + Part.substr(Folder.size()) + ".rels";
  if (!Zip.Has(Name)) return Rels;
  const std::string Xml = Zip.Read(Name);
  QXmlStreamReader R(QByteArray::fromRawData(Xml.data(), static_cast<qsizetype>(Xml.size())));
  while (!R.atEnd()) {
    if (R.readNext() == QXmlStreamReader::StartElement && R.name() == QLatin1StringView("Relationship") &&
        AttrOf(R, "TargetMode") != "External")
      Rels[AttrOf(R, "Id")] = {AttrOf(R, "Type"), Resolve(Folder, AttrOf(R, "Target"))};
  }
  if (R.hasError()) throw EZipError(Name + ": " + R.errorString().toStdString());
  return Rels;
}

std::string MainPartOf(const TZipReader& Zip) {
  for (const auto& [Id, Rel] : ReadPackageRels(Zip, ""))
    if (EndsWith(Rel.Type, "/officeDocument") && Zip.Has(Rel.Target)) return Rel.Target;
  return {};
}
