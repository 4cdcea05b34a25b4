/*
 * Gives the rendering tests their pixel reading, colour comparison and expected gradient, and
 * builds the windows and cards they draw.
 */
#include "Pictures.h"

#include <cmath>
#include <cstdlib>

using namespace framework;

// Rows are stored one after another, four bytes a pixel: in an image 640 wide, (2, 1) starts at
// byte 2568. The coordinates must lie inside the image; alpha is left out.
Rgb Pixel(const TBitmap& image, int x, int y) {
  const std::uint8_t* p =
      &image
           .Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)) *
                   4];
  return {p[0], p[1], p[2]};
}

// The tolerance is inclusive and applies to each channel by itself.
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "rgb(" << c.R << "," << c.G << "," << c.B << ")"; }

Rgb GradientAt(int y, int height) {
  // Samples at the pixel's centre: row 240 of 480 gives t = 0.499, so red is 167 - 158 * 0.499,
  // rounded to 88.
  const double t = 1.0 - (y + 0.5) / height;
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return {mix(kOchre.R, kSkyBlue.R), mix(kOchre.G, kSkyBlue.G), mix(kOchre.B, kSkyBlue.B)};
}

std::unique_ptr<TfPrincipale> EmptyWindow() {
  auto window = std::make_unique<TfPrincipale>(nullptr);
  // Runs before the children are deleted, so cards it adds go too.
  window->AfterConstruction();
  while (!window->Dummy->Children().empty()) delete window->Dummy->Children().back();
  // Undoes any offset and turn, so card positions count from the origin.
  window->Dummy->Position().SetZ(0);
  window->Dummy->RotationAngle().SetY(0);
  return window;
}

TQuorGrass* Card(TTreeComponent* parent, TMaterialSource* material, float x, float z) {
  auto* card = new TQuorGrass(nullptr);
  card->SetWidth(5);
  card->SetHeight(5);
  card->SetDepth(0);
  card->Position().SetX(x);
  card->Position().SetZ(z);
  card->SetMaterialSource(material);
  // The card has no owner; this call puts it in the scene.
  card->SetParent(parent);
  return card;
}
