#pragma once
// A linked GL program from one GLSL body that compiles as "#version 330 core" on desktop and
// as "#version 300 es" on phones: the bodies keep to the common subset.
#include <string>

namespace rr {

enum class GlFlavour { DesktopCore, Es3 };

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's log in *error.
  bool Build(GlFlavour flavour, const char* name, const char* vertexBody, const char* fragmentBody,
             std::string* error);
  void Use() const;
  int Uniform(const char* name) const;
  unsigned id() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace rr
