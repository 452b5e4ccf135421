/*
 * Wraps each GL object name in a move-only value whose type fixes the call that frees it, so a
 * buffer's owner cannot take a texture. The make functions generate one name and hand it straight
 * to its owner. Zero stands for empty throughout, and a GL context must be current whenever a
 * non-empty handle is reset or destroyed.
 */
#pragma once
// Owners of OpenGL objects: each frees its name once, when it goes.
#include <epoxy/gl.h>

#include <utility>

namespace engine::gl {

template <void (*Free)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint name) : name_(name) {}
  ~Handle() { reset(); }
  Handle(Handle&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
  Handle& operator=(Handle&& o) noexcept {
    // Without this test a self-move would free the name and leave the handle empty.
    if (this != &o) {
      reset();
      name_ = std::exchange(o.name_, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void reset() {
    if (name_) Free(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

inline void free_buffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void free_vertex_array(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void free_texture(GLuint n) { glDeleteTextures(1, &n); }
inline void free_program(GLuint n) { glDeleteProgram(n); }

using Buffer = Handle<free_buffer>;
using VertexArray = Handle<free_vertex_array>;
using Texture = Handle<free_texture>;
using ProgramName = Handle<free_program>;

inline Buffer make_buffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return Buffer(n);
}
inline VertexArray make_vertex_array() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return VertexArray(n);
}
inline Texture make_texture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return Texture(n);
}

}  // namespace engine::gl
