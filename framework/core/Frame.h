// One frame of a form as it crosses from the scene to a renderer: a finished draw plan. Every
// rule of the picture (where each scene lies in pixels, which needs a layer, the gradient's
// colours, the textures' layers) is worked out here once, so that a renderer only translates
// the plan into its API. Nothing in it is an object of the scene, nor of any graphics API.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/Surface.h"

namespace framework {

// Pixels of a frame, counted from its top left, rows downward.
struct TPixelRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// What the frame holds before any scene is drawn. With no Colours, Colour everywhere; otherwise
// a linear gradient: Colours at evenly spaced offsets from Start (the first) to Stop (the last),
// the first before Start and the last after Stop, and between two neighbours a straight blend of
// them. A renderer reads a pixel's colour between the two Colours about its offset, which is
// all it knows of the form's gradient, so that every API draws the same one.
struct TFrameFill {
  glm::vec4 Colour{0};                 // premultiplied
  std::span<const glm::vec4> Colours;  // premultiplied; none, or at least two
  // In units of the frame: (0, 0) its top left corner, (1, 1) its bottom right.
  TPointF Start;
  TPointF Stop;
  // Changes whenever Colours does, so that a renderer uploads them only then.
  std::uint64_t Version = 0;
};

// The images a scene's cards are textured with, one layer each, all of one size; a vertex's
// Layer names its card's.
struct TFrameTextures {
  int Width = 0;
  int Height = 0;
  int Layers = 0;
  // Premultiplied RGBA, top row first, the layers one after another.
  std::span<const std::uint8_t> Pixels;
  // The same images in the same order keep their version from frame to frame and from scene to
  // scene, so that a renderer uploads them only when it holds another.
  std::uint64_t Version = 0;
};

// One viewport's scene, as it is laid over the frame.
// A corner of a card as a renderer draws it.
struct TSceneVertex {
  glm::vec3 Position;  // world space, as the camera's view matrix expects
  glm::vec2 TexCoord;
  float Layer;    // index of the mesh's material in the scene's textures
  float Opacity;  // the control's absolute opacity
};

struct TFrameScene {
  // Where the viewport lies, in the frame's pixels; it may reach beyond the frame.
  TPixelRect Area;
  // The part of Area within the frame: never empty.
  TPixelRect Visible;
  // Layered: the scene is drawn into a layer of its own the frame's size, cleared to Colour
  // (premultiplied), which is then laid over the frame within Visible at Opacity (0 … 1).
  // Otherwise the cards go straight onto the frame (Colour clear, Opacity 1), which gives the
  // same picture in one pass and no memory of its own.
  bool Layered = false;
  glm::vec4 Colour{0};
  float Opacity = 1;
  // Camera to OpenGL's clip space, depth -1 … 1.
  glm::mat4 View{1.0f};
  glm::mat4 Projection{1.0f};
  // A list of triangles, blended in their order (far to near) over what lies behind, both faces,
  // no depth test; possibly none.
  std::span<const TSceneVertex> Vertices;
  std::span<const std::uint32_t> Indices;
  TFrameTextures Textures;
};

struct TFrame {
  // The size to draw at, in pixels: what the renderer said it draws the surface's pixels at.
  int PixelWidth = 0;
  int PixelHeight = 0;
  TFrameFill Fill;
  // In the form's order, each drawn over what came before; only those that show something.
  std::vector<TFrameScene> Scenes;
};

// The size a device draws a frame of Asked pixels at: Asked itself, or scaled down, keeping its
// shape, to at most LargestSide pixels each way and LargestArea pixels in all; each side at
// least 1.
TSize FittedFrame(TSize Asked, int LargestSide, std::optional<long long> LargestArea);

}  // namespace framework
