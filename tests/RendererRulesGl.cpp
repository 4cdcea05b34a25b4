// The renderer rules on OpenGL, offscreen.
#include "RendererRules.h"
#include "device/GlContext.h"
#include "device/GlRenderer.h"

INSTANTIATE_TEST_SUITE_P(Linux, RendererRules,
                         testing::Values(TRendererMaker{"OpenGL",
                                                        []() -> std::unique_ptr<framework::TRenderer> {
                                                          // Each call builds a renderer with a context of its
                                                          // own, handed over as a unique_ptr, so no two
                                                          // renderers made here share a context object.
                                                          return std::make_unique<framework::GlRenderer>(
                                                              std::make_unique<framework::OffscreenGlContext>());
                                                        }}),
                         RendererName);
