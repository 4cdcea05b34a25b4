// A frame's gradient fill: its colours come as a row at evenly spaced offsets from uStart to
// uStop, and a pixel takes the blend of the two about its own offset.
uniform vec2 uTargetSize;  // pixels
uniform vec2 uStart;       // frame units, y down
uniform vec2 uStop;
uniform sampler2D uColours;  // one row, premultiplied
out vec4 fragColor;
void main() {
  // OpenGL counts the rows of pixels from the bottom, the frame from the top.
  vec2 p = vec2(gl_FragCoord.x / uTargetSize.x, 1.0 - gl_FragCoord.y / uTargetSize.y);
  vec2 axis = uStop - uStart;
  float t = clamp(dot(p - uStart, axis) / max(dot(axis, axis), 1e-12), 0.0, 1.0);
  int last = textureSize(uColours, 0).x - 1;
  float x = t * float(last);
  int below = min(int(x), last - 1);
  vec4 low = texelFetch(uColours, ivec2(below, 0), 0);
  vec4 high = texelFetch(uColours, ivec2(below + 1, 0), 0);
  fragColor = mix(low, high, x - float(below));
}
