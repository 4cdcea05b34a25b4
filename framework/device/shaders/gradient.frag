// A form's gradient fill. The points come in a texture rather than in uniforms, so that a
// gradient may have any number.
uniform vec2 uTargetSize;  // pixels
uniform vec2 uStart;       // client units, y down
uniform vec2 uStop;
uniform sampler2D uPoints;  // row 0: premultiplied colours; row 1: offsets, in red
out vec4 fragColor;
void main() {
  vec2 p = vec2(gl_FragCoord.x / uTargetSize.x, 1.0 - gl_FragCoord.y / uTargetSize.y);
  vec2 axis = uStop - uStart;
  float t = clamp(dot(p - uStart, axis) / max(dot(axis, axis), 1e-12), 0.0, 1.0);
  int count = textureSize(uPoints, 0).x;
  vec4 colour = texelFetch(uPoints, ivec2(0, 0), 0);
  float offset = texelFetch(uPoints, ivec2(0, 1), 0).r;
  for (int i = 1; i < count && t > offset; ++i) {
    vec4 nextColour = texelFetch(uPoints, ivec2(i, 0), 0);
    float next = texelFetch(uPoints, ivec2(i, 1), 0).r;
    colour = t >= next ? nextColour : mix(colour, nextColour, (t - offset) / (next - offset));
    offset = next;
  }
  fragColor = colour;
}
