// What the rendering tests share: pixels read as a person sees them, the main window's colours,
// and scenes to put cards in.
#pragma once

#include <memory>
#include <ostream>

#include "QuorGrass.h"
#include "core/Bitmap.h"
#include "principale.h"

struct Rgb {
  int R, G, B;
};

Rgb Pixel(const framework::TBitmap& Image, int X, int Y);
bool Near(Rgb A, Rgb B, int Tolerance = 2);
std::ostream& operator<<(std::ostream& Out, Rgb C);

constexpr Rgb kOchre{0xA7, 0x7A, 0x03};
constexpr Rgb kSkyBlue{0x09, 0xD5, 0xED};

// The colour the main window's gradient has at a pixel row, from ochre at the bottom edge to
// sky blue at the top.
Rgb GradientAt(int Y, int Height);

// A window like the main one, with an empty, still scene to put cards in.
std::unique_ptr<TfPrincipale> EmptyWindow();
// A card 5 units square, facing the camera, at (X, 0, Z) under Parent.
TQuorGrass* Card(framework::TTreeComponent* Parent, framework::TMaterialSource* Material, float X, float Z);
