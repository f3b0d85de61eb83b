// Zip packages of the office files: reading the parts of a file with every
// part's inflated size capped (a damaged or hostile package cannot make us
// hold more than that), and writing a package part by part.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/sysbase.h"

struct zip;

// Raised for a package that cannot be read; the servers report it as their
// own error.
class EZipError : public Exception {
public:
  using Exception::Exception;
};

class TZipReader {
public:
  // Parts larger than this (inflated) are refused.
  static constexpr std::size_t MaxPartSize = std::size_t(512) << 20;

  // The package's bytes are kept by the reader.
  explicit TZipReader(std::string Bytes);
  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  // Zip files begin with a local file header.
  static bool LooksLikeZip(const std::string& Bytes) { return Bytes.compare(0, 4, "PK\x03\x04", 4) == 0; }

  std::vector<std::string> Names() const;
  bool Has(const std::string& Name) const;
  // The part's inflated bytes; EZipError when it is missing, damaged or
  // larger than Limit.
  std::string Read(const std::string& Name, std::size_t Limit = MaxPartSize) const;

private:
  long long Locate(const std::string& Name) const;
  std::string FBytes;
  zip* FZip = nullptr;
};

bool EndsWith(const std::string& S, const char* Tail);

// Whether a part read whole ends as its name says it must: an ".xml" or
// ".rels" part with its root element's end; any other part is whole.
bool PartLooksWhole(const std::string& Name, const std::string& Bytes);

// Reads the package at Path through every part to its end, so that a part
// cut short or damaged on its way to the disk shows (libzip checks each
// part's CRC once it has been read whole). Required names must be there and
// every ".xml" or ".rels" part must end with its root element's end.
// EZipError says what is wrong.
void VerifyZipFile(const std::string& Path, const std::vector<std::string>& Required);

// Parts are kept until Close writes the package to Path.
class TZipWriter {
public:
  explicit TZipWriter(const std::string& Path);
  ~TZipWriter();
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;
  void Add(const std::string& Name, std::string Bytes);
  void Close();

private:
  zip* FZip = nullptr;
  std::vector<std::unique_ptr<std::string>> FParts;
};
