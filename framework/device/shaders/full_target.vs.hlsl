// A triangle that covers the whole target (the whole viewport), made from the vertex index
// alone: drawn as three vertices with no buffer, for passes that shade every pixel.
float4 main(uint id : SV_VertexID) : SV_Position {
  float2 corner = float2((id << 1) & 2, id & 2);
  return float4(corner * 2.0 - 1.0, 0.0, 1.0);
}
