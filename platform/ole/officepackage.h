// Office Open XML packages: the relationships that lead from one part to
// the others, and the main part a package's root names.
#pragma once

#include <map>
#include <string>

#include "platform/ole/ziparchive.h"

struct TPackageRel {
  std::string Type, Target;  // Target as a part name
};

// The relationships of Part ("" for the package root), by their ids;
// external targets are left out. EZipError when the relationship part is
// damaged.
std::map<std::string, TPackageRel> ReadPackageRels(const TZipReader& Zip, const std::string& Part);
// The target of the root's office-document relationship; empty when none.
std::string MainPartOf(const TZipReader& Zip);
