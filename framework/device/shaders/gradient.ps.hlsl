// A frame's gradient fill: its colours come as a row at evenly spaced offsets from Start to
// Stop, and a pixel takes the blend of the two about its own offset.
cbuffer Gradient : register(b0) {
  float2 TargetSize;  // pixels
  float2 Start;       // frame units, y down
  float2 Stop;
  // The row's last index, which the shader cannot ask: Wine's HLSL compiler, which builds it,
  // has no GetDimensions.
  float LastColour;
};
Texture1D<float4> Colours : register(t0);  // one row, premultiplied

float4 main(float4 position : SV_Position) : SV_Target {
  // Direct3D counts the rows of pixels from the top, as the frame does.
  float2 p = float2(position.x / TargetSize.x, position.y / TargetSize.y);
  float2 axis = Stop - Start;
  float t = clamp(dot(p - Start, axis) / max(dot(axis, axis), 1e-12), 0.0, 1.0);
  int last = int(LastColour);
  float x = t * float(last);
  int below = min(int(x), last - 1);
  float4 low = Colours.Load(int2(below, 0));
  float4 high = Colours.Load(int2(below + 1, 0));
  return lerp(low, high, x - float(below));
}
