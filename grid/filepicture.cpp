#include "grid/filepicture.h"

#include <memory>

void TFilePicture::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TFilePicture*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FFilename = S->FFilename;
  FWidth = S->FWidth;
  FHeight = S->FHeight;
}

void TFilePicture::SetFileName(const AnsiString& Value) {
  // No name, no picture: the cell draws nothing.
  if (Value.empty()) {
    FFilename.clear();
    FWidth = FHeight = 0;
    return;
  }
  // The name is kept even when the file cannot be read: the error reaches
  // the caller, and drawing tries the file again.
  FFilename = Value;
  auto Pic = std::make_unique<TPicture>();
  Pic->LoadFromFile(Value);
  FWidth = Pic->GetWidth();
  FHeight = Pic->GetHeight();
}

void TFilePicture::DrawPicture(TCanvas* Canvas, const TRect& R) {
  if (FFilename.empty()) return;
  auto Pic = std::make_unique<TPicture>();
  Pic->LoadFromFile(FFilename);
  Canvas->StretchDraw(R, Pic->GetGraphic());
}
