// GlProgram: one linked GL shader program. Sources are written once for GLSL ES 3.0 and desktop
// GL 3.3 core; the version line is prepended here.
#pragma once
#include <string>

#include <glm/glm.hpp>

namespace wf {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns false with the compiler's log in error.
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);
  void Use() const;
  int Uniform(const char* name) const;
  void Set(const char* name, const glm::mat4& m) const;
  void Set(const char* name, const glm::vec3& v) const;
  void Set(const char* name, float f) const;
  void Set(const char* name, int i) const;
  unsigned id() const { return _program; }

 private:
  unsigned _program = 0;
};

}  // namespace wf
