// The renderer rules on OpenGL, offscreen.
#include "RendererRules.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlRenderer.h"

// Runs the shared RendererRules suite against one parameter, a label paired with a factory, so a
// renderer is built only when the factory is called.
INSTANTIATE_TEST_SUITE_P(Linux, RendererRules,
                         testing::Values(TRendererMaker{"OpenGL",
                                                        []() -> std::unique_ptr<framework::TRenderer> {
                                                          // Each call makes a fresh context and moves it into
                                                          // the renderer, which owns it alone.
                                                          return std::make_unique<framework::GlRenderer>(
                                                              std::make_unique<framework::OffscreenGlContext>());
                                                        }}),
                         RendererName);
