#pragma once
// The renderer's shader sources. Everything stays inside what GLSL ES 3.00 has:
// explicit attribute locations, in/out, no double precision, no geometry stages.
namespace engine::gl::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPointVertex;
extern const char* const kPointFragment;
extern const char* const kFlatVertex;  // screen-space and world lines: position and colour
extern const char* const kFlatFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
