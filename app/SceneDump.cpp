/*
 * Turns the live scene into JSON, and the JSON into text or an output file. DumpScene goes through
 * the children of Dummy and has Blade copy the placement, flags and mesh of each TQuorGrass, so
 * the result no longer depends on the window. SceneDumpText alone sets the text form, so the file
 * WriteSceneDump makes holds the same text a caller gets as a string.
 */
#include "SceneDump.h"

#include <chrono>
#include <cmath>
#include <span>

#include "QuorGrass.h"
#include "principale.h"
#include "system/OutputFile.h"
#include "system/Utf8Path.h"

using framework::TPoint3D;

namespace {

TSceneJson Triple(const TPoint3D& p) { return TSceneJson::array({p.X, p.Y, p.Z}); }

// One loop fills both lists, so entry i of points and entry i of texcoords describe the same
// vertex.
TSceneJson Blade(const TQuorGrass& blade) {
  const auto& vertices = blade.Data().VertexBuffer();
  TSceneJson points = TSceneJson::array();
  TSceneJson texCoords = TSceneJson::array();
  for (int i = 0; i < vertices.Length(); ++i) {
    points.push_back(Triple(vertices.Vertices(i)));
    texCoords.push_back(TSceneJson::array({vertices.TexCoord0(i).X, vertices.TexCoord0(i).Y}));
  }
  // The object type is a std::map, so the keys come out in alphabetical order whatever their order
  // here. A blade without a material source gets an empty name.
  return {
      {"position", Triple(blade.Position().Point())},
      {"rotation", Triple(blade.RotationAngle().Point())},
      {"size", TSceneJson::array({blade.Width(), blade.Height(), blade.Depth()})},
      {"material", blade.MaterialSource() ? blade.MaterialSource()->Name() : ""},
      {"temps", blade.Temps()},
      {"wind", blade.Wind()},
      {"zwrite", blade.ZWrite()},
      {"twoside", blade.TwoSide()},
      {"hittest", blade.HitTest()},
      {"points", points},
      {"texcoords", texCoords},
      {"indices", blade.Data().IndexBuffer().Data()},
  };
}

}  // namespace

TSceneJson DumpScene(const TfPrincipale& Window, std::uint64_t Seed, long long Frames) {
  TSceneJson blades = TSceneJson::array();
  // The cast gives null for a child of another type, which is passed over.
  for (const auto* child : Window.Dummy->Children())
    if (const auto* blade = dynamic_cast<const TQuorGrass*>(child)) blades.push_back(Blade(*blade));
  const auto& clock = Window.AnimationClock();
  return {
      {"seed", Seed},
      {"frames", Frames},
      {"time", static_cast<float>(std::chrono::duration<double>(clock.Time()).count())},
      {"viewport",
       {{"width", std::lround(Window.Viewport3D->Width())}, {"height", std::lround(Window.Viewport3D->Height())}}},
      {"dummy",
       {{"position", Triple(Window.Dummy->Position().Point())},
        {"rotation", Triple(Window.Dummy->RotationAngle().Point())}}},
      {"blades", blades},
  };
}

// An indent of 1 spreads the values over lines of their own, so that two dumps can be compared
// line by line.
std::string SceneDumpText(const TSceneJson& Scene) { return Scene.dump(1) + '\n'; }

void WriteSceneDump(const TSceneJson& Scene, const std::string& Path) {
  const std::string text = SceneDumpText(Scene);
  framework::WriteOutputFile(framework::files::PathFromUtf8(Path), std::as_bytes(std::span(text)));
}
