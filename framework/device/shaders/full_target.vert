// A triangle that covers the whole target (the whole GL viewport), made from the vertex index
// alone: drawn as three vertices with no buffer, for passes that shade every pixel.
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
