// Lays a viewport's layer over the frame at the viewport's opacity. The layer is the frame's
// size, so a pixel of the frame reads the same pixel of the layer.
uniform sampler2D uImage;  // premultiplied
uniform float uOpacity;
out vec4 fragColor;
void main() {
  fragColor = texelFetch(uImage, ivec2(gl_FragCoord.xy), 0) * uOpacity;
}
