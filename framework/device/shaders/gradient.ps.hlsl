// A frame's gradient fill: its colours come as a row at evenly spaced offsets from Start to
// Stop, and a pixel takes the blend of the two about its own offset.
cbuffer Gradient : register(b0) {
  float2 TargetSize;  // pixels
  float2 Start;       // frame units, y down
  float2 Stop;
  float LastColour;  // the row's last index
};
Texture1D<float4> Colours : register(t0);  // premultiplied

float4 main(float4 position : SV_Position) : SV_Target {
  float2 p = position.xy / TargetSize;
  float2 axis = Stop - Start;
  float t = saturate(dot(p - Start, axis) / max(dot(axis, axis), 1e-12));
  float x = t * LastColour;
  int below = min(int(x), int(LastColour) - 1);
  float4 low = Colours.Load(int2(below, 0));
  float4 high = Colours.Load(int2(below + 1, 0));
  return lerp(low, high, x - below);
}
