// The renderer rules on both of Windows' renderers, offscreen.
#include "RendererRules.h"
#include "device/d3d11/D3d11Renderer.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlRenderer.h"

using framework::TRenderer;

// Runs each rule of the suite once per maker, a label paired with a function that builds the
// renderer. Listing the makers opens no device or context; that waits until a maker is called.
INSTANTIATE_TEST_SUITE_P(Windows, RendererRules,
                         testing::Values(TRendererMaker{"Direct3D11",
                                                        []() -> std::unique_ptr<TRenderer> {
                                                          // The spelled-out return type turns the concrete
                                                          // pointer into the base one the maker returns.
                                                          return std::make_unique<framework::D3d11Renderer>(
                                                              framework::OpenD3d11Device(), nullptr);
                                                        }},
                                         TRendererMaker{"OpenGL",
                                                        []() -> std::unique_ptr<TRenderer> {
                                                          // Ownership of the context passes to the renderer,
                                                          // so the maker keeps no handle to it.
                                                          return std::make_unique<framework::GlRenderer>(
                                                              std::make_unique<framework::OffscreenGlContext>());
                                                        }}),
                         RendererName);
