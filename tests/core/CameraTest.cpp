#include <gtest/gtest.h>

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "core/Viewport3D.h"

using framework::TViewport3D;

namespace {

// Normalised device coordinates of a scene point: x right, y up, both in −1 … 1 on screen.
glm::vec3 Project(const TViewport3D& viewport, glm::vec3 point) {
  glm::vec4 clip = viewport.CameraProjection() * viewport.CameraView() * glm::vec4(point, 1);
  return glm::vec3(clip) / clip.w;
}

}  // namespace

TEST(CameraTest, DesignCameraLooksDownAtTheOriginFromTwentyUnits) {
  TViewport3D viewport(nullptr);
  viewport.SetSize(640, 480);
  glm::vec4 eye = glm::inverse(viewport.CameraView()) * glm::vec4(0, 0, 0, 1);
  const float pitch = glm::radians(20.0f);
  EXPECT_NEAR(eye.x, 0, 1e-5);
  EXPECT_NEAR(eye.y, -20 * std::sin(pitch), 1e-4);  // above the ground: Y points down
  EXPECT_NEAR(eye.z, -20 * std::cos(pitch), 1e-4);  // in front of it: Z points away

  glm::vec3 origin = Project(viewport, {0, 0, 0});
  EXPECT_NEAR(origin.x, 0, 1e-6);
  EXPECT_NEAR(origin.y, 0, 1e-6);
  EXPECT_GT(Project(viewport, {0, -1, 0}).y, 0) << "up in the scene is up on screen";
  EXPECT_GT(Project(viewport, {1, 0, 0}).x, 0) << "+X is to the right";
}

TEST(CameraTest, AngleOfViewIsFortyFiveDegreesVertically) {
  TViewport3D viewport(nullptr);
  viewport.SetSize(640, 480);
  // Straight ahead of the camera, 22.5° above its axis, at 10 units: the top edge of the view.
  glm::mat4 cameraToScene = glm::inverse(viewport.CameraView());
  const float half = glm::radians(22.5f);
  glm::vec4 top = cameraToScene * glm::vec4(0, 10 * std::tan(half), -10, 1);  // OpenGL eye space
  glm::vec4 right = cameraToScene * glm::vec4(10 * std::tan(half) * 640 / 480, 0, -10, 1);
  EXPECT_NEAR(Project(viewport, glm::vec3(top)).y, 1, 1e-5);
  EXPECT_NEAR(Project(viewport, glm::vec3(right)).x, 1, 1e-5);
}
