/*
 * Holds GLSL text for five pairs of vertex and fragment stages: lit meshes, sky, points, plain
 * coloured geometry and interface quads. The outputs of a vertex stage must match the inputs of
 * its fragment partner in name and type. The lit pair is shaped by macros: PER_PIXEL must be set
 * alike for both stages, since it adds varyings to each, while LAMPS and FOG_MODE matter only to
 * the vertex stage. No source has a version line, so one must go in front, followed by the macros.
 * The sky reads no vertex data: vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and
 * (-1,3), which cover the screen.
 */
#include "platform/render/gl/shaders.hpp"

namespace engine::gl::shaders {

// Lighting and fog per vertex: normals are per face, so the result is flat shading
// at the price of a vertex shader, which software rasterisers pay far less for.
// With PER_PIXEL the lamps alone are left to the fragment shader, so their light
// falls in pools across large faces instead of lighting whole faces at once.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
// Per instance, a lone item's too: one vertex layout for every lit draw.
layout(location = 3) in vec4 a_m0;
layout(location = 4) in vec4 a_m1;
layout(location = 5) in vec4 a_m2;
layout(location = 6) in vec4 a_m3;
layout(location = 7) in vec4 a_tint;  // moving items' own; static batches' are white
uniform mat4 u_view_projection;
uniform vec3 u_eye;
uniform vec4 u_tint;
uniform float u_unlit;
uniform float u_two_sided;
uniform vec3 u_sun_direction;  // towards the sun
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec4 u_fog;  // unused, density, start, end
uniform vec3 u_fog_color;
uniform int u_lamp_count;
uniform vec4 u_lamp_position[4];  // xyz, range
uniform vec3 u_lamp_color[4];
uniform vec4 u_lamp_spot[4];  // shining direction, cosine of the cone's half angle (-2: all round)
// One colour a face, from its last vertex: the rasteriser interpolates nothing.
flat out vec4 v_color;
#ifdef PER_PIXEL
flat out vec3 v_base;
flat out vec3 v_normal;
flat out float v_visible;
out vec3 v_world;
#endif

// The fog mode and whether lamps shine are compiled in: a software rasteriser runs
// every branch of a vertex shader for every vertex.
#ifndef FOG_MODE
#define FOG_MODE 0
#endif
float fog_visible(float d) {
#if FOG_MODE == 1
  return clamp((u_fog.w - d) / max(u_fog.w - u_fog.z, 0.0001), 0.0, 1.0);
#elif FOG_MODE == 2
  return clamp(exp(-u_fog.y * d), 0.0, 1.0);
#elif FOG_MODE == 3
  float k = u_fog.y * d;
  return clamp(exp(-k * k), 0.0, 1.0);
#else
  return 1.0;
#endif
}

void main() {
  mat4 model = mat4(a_m0, a_m1, a_m2, a_m3);
  vec4 world = model * vec4(a_position, 1.0);
  vec3 n = normalize(mat3(model) * a_normal);
  // Two-sided blades show either face: light them as the face towards the sun.
  float facing = dot(n, u_sun_direction);
  vec3 light = u_ambient + u_sun_color * max(mix(facing, abs(facing), u_two_sided), 0.0);
#if defined(LAMPS) && !defined(PER_PIXEL)
  for (int i = 0; i < u_lamp_count; ++i) {
    vec3 to_lamp = u_lamp_position[i].xyz - world.xyz;
    float d = length(to_lamp);
    vec3 l = to_lamp / max(d, 0.001);
    float fall = clamp(1.0 - d / u_lamp_position[i].w, 0.0, 1.0);
    float cone = smoothstep(u_lamp_spot[i].w, mix(u_lamp_spot[i].w, 1.0, 0.3), dot(-l, u_lamp_spot[i].xyz));
    light += u_lamp_color[i] * fall * fall * cone * max(dot(n, l), 0.0);
  }
#endif
  vec4 base = a_color * u_tint * a_tint;
  vec3 lit = mix(base.rgb * light, base.rgb, u_unlit);
  float visible = fog_visible(length(world.xyz - u_eye));
  v_color = vec4(mix(u_fog_color, lit, visible), base.a);
#ifdef PER_PIXEL
  v_base = base.rgb * (1.0 - u_unlit);
  v_normal = n;
  v_visible = visible;
  v_world = world.xyz;
#endif
  gl_Position = u_view_projection * world;
}
)";

// Without PER_PIXEL the face's finished colour passes straight through. With it, v_color already
// holds sun, ambient and fog, so lamp light is added on top, scaled by v_visible to fade in fog as
// the rest does; v_base is black for unlit items, which therefore take no lamp light. Falloff is
// squared: with range 10, a lamp 5 away gives 0.5 * 0.5 = 0.25 of its colour, and beyond 10
// nothing. A cone cosine of -2 puts the soft edge between -2 and -1.1, below any possible cosine,
// so the lamp shines all round. Keep this loop in step with the one in the vertex stage.
const char* const kLitFragment = R"(
precision mediump float;
flat in vec4 v_color;
#ifdef PER_PIXEL
flat in vec3 v_base;
flat in vec3 v_normal;
flat in float v_visible;
in vec3 v_world;
uniform int u_lamp_count;
uniform vec4 u_lamp_position[4];
uniform vec3 u_lamp_color[4];
uniform vec4 u_lamp_spot[4];
#endif
out vec4 o_color;
void main() {
#ifdef PER_PIXEL
  vec3 light = vec3(0.0);
  for (int i = 0; i < u_lamp_count; ++i) {
    vec3 to_lamp = u_lamp_position[i].xyz - v_world;
    float d = length(to_lamp);
    vec3 l = to_lamp / max(d, 0.001);
    float fall = clamp(1.0 - d / u_lamp_position[i].w, 0.0, 1.0);
    float cone = smoothstep(u_lamp_spot[i].w, mix(u_lamp_spot[i].w, 1.0, 0.3), dot(-l, u_lamp_spot[i].xyz));
    light += u_lamp_color[i] * fall * fall * cone * max(dot(v_normal, l), 0.0);
  }
  o_color = vec4(v_color.rgb + v_base * light * v_visible, v_color.a);
#else
  o_color = v_color;
#endif
}
)";

// One triangle over the screen; each pixel's view direction picks the sky's colour.
const char* const kSkyVertex = R"(
uniform mat4 u_inverse_view_projection;
out vec3 v_direction;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_inverse_view_projection * vec4(p, 1.0, 1.0);
  vec4 near = u_inverse_view_projection * vec4(p, -1.0, 1.0);
  v_direction = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the horizon colour give way quickly: at up = 0.25 the sky is already
// halfway to the zenith. Below the horizon the ground colour is reached in full at up = -0.25. The
// glow adds a tight disc (64th power) and a wide halo (6th power), together 1.05 times u_sun_glow
// at the sun's centre. Clamping s1 at zero matters because even powers would otherwise put a
// second sun on the opposite side. u_sun_direction must have unit length, or the powers blow up or
// vanish.
const char* const kSkyFragment = R"(
precision mediump float;
in vec3 v_direction;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_glow;
out vec4 o_color;
void main() {
  vec3 d = normalize(v_direction);
  float up = d.y;
  // Powers by squaring: a software rasteriser pays dearly for pow() on every pixel.
  vec3 sky = up >= 0.0 ? mix(u_horizon, u_zenith, sqrt(up)) : mix(u_horizon, u_ground, min(-up * 4.0, 1.0));
  float s1 = max(dot(d, u_sun_direction), 0.0);
  float s2 = s1 * s1;
  float s4 = s2 * s2;
  float s8 = s4 * s4;
  float s64 = s8 * s8;
  s64 *= s64;
  s64 *= s64;
  sky += u_sun_glow * (s64 * 0.8 + s4 * s2 * 0.25);
  o_color = vec4(sky, 1.0);
}
)";

// Stars and particles: round points, sized in pixels.
const char* const kPointVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_size;  // world size; negative: pixels
uniform mat4 u_view_projection;
uniform float u_pixels_per_unit;  // at distance 1
out vec4 v_color;
void main() {
  gl_Position = u_view_projection * vec4(a_position, 1.0);
  gl_PointSize = a_size < 0.0 ? -a_size : max(1.0, a_size * u_pixels_per_unit / max(gl_Position.w, 0.01));
  v_color = a_color;
}
)";

// Cuts the square point to a disc: r is the squared distance from the centre, 1 at the rim. Alpha
// falls off late, so halfway out (r = 0.25) about 0.94 is left, and it reaches 0 at the rim; the
// soft edge shows only with blending on.
const char* const kPointFragment = R"(
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec2 c = gl_PointCoord * 2.0 - 1.0;
  float r = dot(c, c);
  if (r > 1.0) discard;
  o_color = vec4(v_color.rgb, v_color.a * (1.0 - r * r));
}
)";

// Applies neither light nor fog. Unlike the lit pair's colour, v_color is interpolated, so a line
// whose ends differ in colour shades smoothly between them.
const char* const kFlatVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_projection;
out vec4 v_color;
void main() {
  gl_Position = u_view_projection * vec4(a_position, 1.0);
  v_color = a_color;
}
)";

// Alpha is passed on as it is, so a fading line needs blending to show it.
const char* const kFlatFragment = R"(
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Flips y, since clip space grows upwards: on an 800 by 600 screen, pixel (200, 150) lands at
// (-0.5, 0.5). Both parts of u_screen must be above zero because they are divisors.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;  // pixels, top-left origin
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

// A texel of all ones leaves the vertex colour as it is, which lets plain rectangles, pictures and
// glyphs share one program and differ only in the texture bound.
const char* const kUiFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

}  // namespace engine::gl::shaders
