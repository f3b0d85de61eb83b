// Reading PDF files back in tests through the poppler tools (scripts/setup.sh
// installs them): the text, the fonts, the pictures, the page count and a
// page rendered in grey.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pdftest {

// What a shell command printed; empty when it could not run.
inline std::string Run(const std::string& Command) {
  std::string Out;
  if (FILE* P = popen((Command + " 2>/dev/null").c_str(), "r")) {
    char Buf[65536];
    std::size_t N;
    while ((N = std::fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
    pclose(P);
  }
  return Out;
}

inline std::string Quoted(const std::string& File) { return "'" + File + "'"; }

// The text of the file, each page ended by a form feed; -layout keeps the
// lines of a page as they stand.
inline std::string Text(const std::string& File, bool Layout = true) {
  return Run(std::string("pdftotext ") + (Layout ? "-layout " : "") + Quoted(File) + " -");
}

inline int Pages(const std::string& File) {
  std::istringstream In(Run("pdfinfo " + Quoted(File)));
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind("Pages:", 0) == 0) return std::atoi(Line.c_str() + 6);
  return -1;
}

struct TFont {
  std::string Name;
  bool Embedded = false;
};
// The fonts pdffonts lists.
inline std::vector<TFont> Fonts(const std::string& File) {
  std::vector<TFont> Out;
  std::istringstream In(Run("pdffonts " + Quoted(File)));
  std::string Line;
  int Row = 0;
  std::size_t NameWidth = 0;  // the name column, as wide as its rule
  while (std::getline(In, Line)) {
    if (++Row == 2) NameWidth = Line.find(' ');
    if (Row <= 2 || NameWidth == std::string::npos) continue;
    std::string Name = Line.substr(0, std::min(NameWidth, Line.size()));
    Name.erase(Name.find_last_not_of(' ') + 1);
    std::istringstream Fields(Line);
    std::vector<std::string> F;
    for (std::string W; Fields >> W;) F.push_back(W);
    // name type [encoding] emb sub uni object ID: emb is the fifth field
    // from the end.
    if (F.size() < 6) continue;
    Out.push_back({Name, F[F.size() - 5] == "yes"});
  }
  return Out;
}

struct TImage {
  int Page = 0;
  int Width = 0;
  int Height = 0;
};
// The pictures pdfimages lists.
inline std::vector<TImage> Images(const std::string& File) {
  std::vector<TImage> Out;
  std::istringstream In(Run("pdfimages -list " + Quoted(File)));
  std::string Line;
  int Row = 0;
  while (std::getline(In, Line)) {
    if (++Row <= 2) continue;
    std::istringstream Fields(Line);
    TImage I;
    std::string Num, Type;
    if (Fields >> I.Page >> Num >> Type >> I.Width >> I.Height) Out.push_back(I);
  }
  return Out;
}

// A page rendered in grey at Dpi: Width x Height bytes, 0 black, 255 white.
struct TGrey {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Pixels;
  unsigned char At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
  bool Dark(int X, int Y) const { return At(X, Y) < 128; }
};
inline TGrey Render(const std::string& File, int Page, int Dpi) {
  TGrey G;
  const std::string Stem = File + ".page";
  Run("pdftoppm -gray -r " + std::to_string(Dpi) + " -f " + std::to_string(Page) + " -l " + std::to_string(Page) +
      " -singlefile " + Quoted(File) + " " + Quoted(Stem));
  std::ifstream In(Stem + ".pgm", std::ios::binary);
  std::string Magic;
  int Max = 0;
  if (!(In >> Magic >> G.Width >> G.Height >> Max) || Magic != "P5" || Max != 255) return TGrey{};
  In.get();
  G.Pixels.resize(static_cast<std::size_t>(G.Width) * G.Height);
  In.read(reinterpret_cast<char*>(G.Pixels.data()), static_cast<std::streamsize>(G.Pixels.size()));
  std::remove((Stem + ".pgm").c_str());
  if (!In) return TGrey{};
  return G;
}

}  // namespace pdftest
