// ShaderSources: the GLSL bodies of the renderer's programs (no version line; see GlProgram).
// They use only what GLSL ES 3.00 offers.
#pragma once

namespace wf::ShaderSources {

extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const DEPTH_VERTEX;
extern const char* const DEPTH_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const BILLBOARD_VERTEX;
extern const char* const BILLBOARD_FRAGMENT;
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

}  // namespace wf::ShaderSources
