// The cards of a scene, all in one draw: each vertex carries its card's texture layer and opacity.
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in float aLayer;
layout(location = 3) in float aOpacity;
out vec2 vTexCoord;
flat out float vLayer;
flat out float vOpacity;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vTexCoord = aTexCoord;
  vLayer = aLayer;
  vOpacity = aOpacity;
}
