// Textures hold premultiplied colour, so filtering never pulls in the colour of clear texels,
// and a clear texel blended (ONE, INV_SRC_ALPHA) leaves the target as it was.
Texture2DArray Textures : register(t0);
SamplerState Filter : register(s0);

float4 main(float4 position : SV_Position, float2 texCoord : TEXCOORD0, nointerpolation float layer : TEXCOORD1,
            nointerpolation float opacity : TEXCOORD2) : SV_Target {
  return Textures.Sample(Filter, float3(texCoord, layer)) * opacity;
}
