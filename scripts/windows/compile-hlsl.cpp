// Compiles HLSL shader stages into Direct3D bytecode at build time and writes them as one C++
// source, so that the program carries its shaders and needs no shader compiler where it runs.
// A Windows program: a Linux build runs it under Wine, whose d3dcompiler_47 does the work.
//
//   compile-hlsl OUTPUT.cpp HEADER NAME PROFILE SOURCE [NAME PROFILE SOURCE]...
//
// Each stage's entry point is main; NAME is the TShaderBytecode the source defines for it.
#include <d3dcompiler.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Fail(const std::string& message) {
  std::fprintf(stderr, "compile-hlsl: %s\n", message.c_str());
  return false;
}

bool Compile(const std::string& name, const std::string& profile, const std::string& path, std::ostream& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  ID3DBlob* code = nullptr;
  ID3DBlob* errors = nullptr;
  const HRESULT result = D3DCompile(source.data(), source.size(), path.c_str(), nullptr, nullptr, "main",
                                    profile.c_str(), D3DCOMPILE_ENABLE_STRICTNESS, 0, &code, &errors);
  if (FAILED(result)) {
    std::string why = errors
                          ? std::string(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize())
                          : "no reason given";
    if (errors) errors->Release();
    return Fail(path + ": " + why);
  }
  if (errors) errors->Release();
  const auto* bytes = static_cast<const unsigned char*>(code->GetBufferPointer());
  const std::size_t size = code->GetBufferSize();
  out << "\nconstexpr unsigned char " << name << "Bytes[] = {";
  for (std::size_t i = 0; i < size; ++i) out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(bytes[i]) << ",";
  out << "\n};\nconst TShaderBytecode " << name << "{" << name << "Bytes, sizeof " << name << "Bytes};\n";
  code->Release();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 3) % 3 != 0) {
    std::fprintf(stderr, "usage: compile-hlsl OUTPUT.cpp HEADER NAME PROFILE SOURCE [NAME PROFILE SOURCE]...\n");
    return 2;
  }
  std::ostringstream out;
  out << "// Generated at build time by compile-hlsl from the HLSL beside the GLSL; do not edit.\n"
      << "#include \"" << argv[2] << "\"\n\nnamespace framework::hlsl {\n";
  for (int i = 3; i < argc; i += 3)
    if (!Compile(argv[i], argv[i + 1], argv[i + 2], out)) return 1;
  out << "\n}  // namespace framework::hlsl\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  if (!file.flush()) return Fail(std::string("cannot write ") + argv[1]), 1;
  return 0;
}
