// Lays a viewport's layer over the frame at the viewport's opacity. The layer is the frame's
// size, so a pixel of the frame reads the same pixel of the layer.
cbuffer Composite : register(b0) {
  float Opacity;
};
Texture2D Image : register(t0);  // premultiplied

float4 main(float4 position : SV_Position) : SV_Target {
  return Image.Load(int3(position.xy, 0)) * Opacity;
}
