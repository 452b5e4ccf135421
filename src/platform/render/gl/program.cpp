/*
 * Builds a GL program from two shader sources and remembers where its uniforms are. Both stages
 * are compiled with the same version header and defines, then linked, and a failure at any step
 * frees what was made and throws with the driver's log. Uniform setters write to the program in
 * use, so use() must come before them.
 */
#include "platform/render/gl/program.hpp"

#include <stdexcept>
#include <vector>

namespace engine::gl {

namespace {

// Desktop GLSL 3.30 core; every feature used maps to GLSL ES 3.00 by swapping this line.
constexpr const char* kHeader = "#version 330 core\n";

GLuint compile(GLenum stage, const std::string& source, const std::string& defines) {
  const GLuint s = glCreateShader(stage);
  const std::string full = kHeader + defines + source;
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader: ") + log.data());
  }
  return s;
}

}  // namespace

Program::Program(const std::string& vertex, const std::string& fragment,
                 const std::string& defines) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines);
  GLuint fs = 0;
  // The vertex shader has no owner yet, so it is freed by hand if the fragment stage throws.
  try {
    fs = compile(GL_FRAGMENT_SHADER, fragment, defines);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  name_ = ProgramName(glCreateProgram());
  glAttachShader(name_.get(), vs);
  glAttachShader(name_.get(), fs);
  glLinkProgram(name_.get());
  // GL keeps attached shaders alive until the program goes, so their names can be released now.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(name_.get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(name_.get(), sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader link: ") + log);
  }
}

GLint Program::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(name_.get(), name);
  // A missing uniform's -1 is remembered too, and GL ignores a write to it.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace engine::gl
