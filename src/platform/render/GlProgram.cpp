/*
 * Compiles two shader bodies behind a preamble chosen for the current context, links them and sets
 * uniforms by name. Build starts by releasing the old program, so a failed build leaves none. The
 * Set overloads write to whichever program is bound, so Use must come first. A current GL context
 * is needed throughout, including at destruction if a program is held.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace wf {

namespace {
const char* kDesktop = "#version 330 core\n";
// ES has no default float precision in fragment shaders and none for shadow or array samplers.
const char* kEs =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DArray;\n"
    "precision highp sampler2DShadow;\n";

// Returns 0 on failure, with the shader already deleted and its log in error; on success the
// caller owns the shader.
unsigned Compile(GLenum kind, const char* body, std::string& error) {
  unsigned s = glCreateShader(kind);
  const char* parts[] = {GlProgram::Preamble(), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

const char* GlProgram::Preamble() { return epoxy_is_desktop_gl() ? kDesktop : kEs; }

bool GlProgram::Exists(unsigned id) { return id != 0 && glIsProgram(id) == GL_TRUE; }

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
  if (_program) glDeleteProgram(_program);
  _program = 0;
  // Locations belong to one linked program, so they must not outlive it.
  _uniforms.clear();
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error) {
  Release();
  unsigned vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
  if (!vs) {
    error = std::string(name) + ": " + error;
    return false;
  }
  unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
  if (!fs) {
    // The vertex shader has already compiled and has no program to hold it yet, so it is deleted
    // here.
    glDeleteShader(vs);
    error = std::string(name) + ": " + error;
    return false;
  }
  _program = glCreateProgram();
  glAttachShader(_program, vs);
  glAttachShader(_program, fs);
  glLinkProgram(_program);
  // Attached shaders are only marked for deletion; GL frees them when the program goes, so the
  // program keeps working.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(_program, sizeof(log), nullptr, log);
    error = std::string(name) + ": link: " + log;
    Release();
    return false;
  }
  return true;
}

void GlProgram::Use() const { glUseProgram(_program); }

int GlProgram::Uniform(const char* name) const {
  auto it = _uniforms.find(std::string_view(name));
  // A missing name is cached as -1 too, so it is asked for once; GL ignores writes to location -1.
  if (it == _uniforms.end()) it = _uniforms.emplace(name, glGetUniformLocation(_program, name)).first;
  return it->second;
}

void GlProgram::Set(const char* name, const glm::mat4& m) const {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const glm::vec2& v) const {
  glUniform2fv(Uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec3& v) const {
  glUniform3fv(Uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec4& v) const {
  glUniform4fv(Uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, float f) const { glUniform1f(Uniform(name), f); }
void GlProgram::Set(const char* name, int i) const { glUniform1i(Uniform(name), i); }

}  // namespace wf
