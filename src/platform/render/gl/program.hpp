#pragma once
// A linked shader program with its uniforms looked up by name once.
#include <map>
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/gl/gl_handle.hpp"

namespace engine::gl {

class Program {
 public:
  // Throws std::runtime_error with the driver's log when a stage fails.
  Program(const std::string& vertex, const std::string& fragment, const std::string& defines = {});
  void use() const { glUseProgram(name_.get()); }
  GLint uniform(const char* name);
  void set(const char* name, float v) { glUniform1f(uniform(name), v); }
  void set(const char* name, int v) { glUniform1i(uniform(name), v); }
  void set(const char* name, const Vec2& v) { glUniform2fv(uniform(name), 1, &v[0]); }
  void set(const char* name, const Vec3& v) { glUniform3fv(uniform(name), 1, &v[0]); }
  void set(const char* name, const Vec4& v) { glUniform4fv(uniform(name), 1, &v[0]); }
  void set(const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &m[0][0]);
  }

 private:
  ProgramName name_;
  std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace engine::gl
