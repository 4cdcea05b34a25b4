// Textures hold premultiplied colour, so filtering never pulls in the colour of clear texels.
Texture2DArray Textures : register(t0);
SamplerState Filter : register(s0);

float4 main(float4 position : SV_Position, float2 texCoord : TEXCOORD0, nointerpolation float layer : TEXCOORD1,
            nointerpolation float opacity : TEXCOORD2) : SV_Target {
  float4 texel = Textures.Sample(Filter, float3(texCoord, layer));
  // A clear texel is kept, where the GLSL discards it: Wine's HLSL compiler, which builds this
  // shader, has neither discard nor clip. Blended (ONE, INV_SRC_ALPHA), it leaves the target as
  // it was, so only the time of its blend is lost.
  return texel * opacity;
}
