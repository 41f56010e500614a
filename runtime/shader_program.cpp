/*
 * Compiles a vertex and a fragment body under a header chosen for the GL flavour and links them
 * into the one program the object owns. On failure the GL objects made so far are deleted, the log
 * goes to the caller and program_ stays 0 or returns to it. A GL context must be current for
 * Build, Use, Uniform and the deletion of a built program.
 */
#include "runtime/shader_program.h"

#include <vector>

#include "runtime/gl.h"

namespace rr {
namespace {

// GLSL ES gives fragment shaders no default float precision, so the ES header has to set one.
const char* Header(GlFlavour f, bool fragment) {
  if (f == GlFlavour::Es3)
    return fragment ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                    : "#version 300 es\nprecision highp float;\n";
  return "#version 330 core\n";
}

GLuint Compile(GLenum type, GlFlavour f, const char* body, std::string& log) {
  // The header goes first because #version must come before the rest of the source.
  const char* sources[] = {Header(f, type == GL_FRAGMENT_SHADER), body};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 2, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // The extra byte keeps the text terminated even when the driver reports a log length of 0.
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    glGetShaderInfoLog(s, n, nullptr, text.data());
    log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(GlFlavour f, const char* name, const char* vs, const char* fs, std::string* error) {
  std::string log;
  GLuint v = Compile(GL_VERTEX_SHADER, f, vs, log);
  if (!v) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint g = Compile(GL_FRAGMENT_SHADER, f, fs, log);
  if (!g) {
    glDeleteShader(v);
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, g);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion here; GL frees it when the program
  // goes.
  glDeleteShader(v);
  glDeleteShader(g);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    glGetProgramInfoLog(program_, n, nullptr, text.data());
    if (error) *error = std::string(name) + " link: " + text.data();
    glDeleteProgram(program_);
    // Zero keeps the destructor from deleting the program a second time.
    program_ = 0;
    return false;
  }
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace rr
