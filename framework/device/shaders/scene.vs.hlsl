// The cards of a scene, all in one draw: each vertex carries its card's texture layer and opacity.
cbuffer Scene : register(b0) {
  float4x4 ViewProjection;  // to Direct3D's clip space, depth 0 to 1
};

struct Card {
  float4 position : SV_Position;
  float2 texCoord : TEXCOORD0;
  nointerpolation float layer : TEXCOORD1;
  nointerpolation float opacity : TEXCOORD2;
};

Card main(float3 position : POSITION, float2 texCoord : TEXCOORD0, float layer : TEXCOORD1,
          float opacity : TEXCOORD2) {
  Card card;
  card.position = mul(ViewProjection, float4(position, 1.0));
  card.texCoord = texCoord;
  card.layer = layer;
  card.opacity = opacity;
  return card;
}
