// Textures hold premultiplied colour, so filtering never pulls in the colour of clear texels.
uniform sampler2DArray uTextures;
in vec2 vTexCoord;
flat in float vLayer;
flat in float vOpacity;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTextures, vec3(vTexCoord, vLayer));
  if (texel.a == 0.0) discard;
  fragColor = texel * vOpacity;
}
