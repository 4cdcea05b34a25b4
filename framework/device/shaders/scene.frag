// Textures hold premultiplied colour, so filtering never pulls in the colour of clear texels.
uniform sampler2DArray uTextures;
in vec2 vTexCoord;
flat in float vLayer;
flat in float vOpacity;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTextures, vec3(vTexCoord, vLayer));
  // Blended (ONE, ONE_MINUS_SRC_ALPHA), a clear texel would leave the target as it was:
  // discarding it spares a software rasteriser the blend.
  if (texel.a == 0.0) discard;
  fragColor = texel * vOpacity;
}
