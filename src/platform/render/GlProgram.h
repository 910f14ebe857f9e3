// GlProgram: one linked GL shader program. Sources are written once for GLSL ES 3.0 and desktop
// GL 3.3 core; the version line (and, on ES, default precisions) is prepended here to suit the
// current context. Uniform locations are looked up once per name and kept.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace wf {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links, replacing any program built before; on failure returns false with the
  // compiler's log in error (and holds no program).
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);
  void Use() const;
  // -1 for a name the program does not use.
  int Uniform(const char* name) const;
  void Set(const char* name, const glm::mat4& m) const;
  void Set(const char* name, const glm::vec2& v) const;
  void Set(const char* name, const glm::vec3& v) const;
  void Set(const char* name, const glm::vec4& v) const;
  void Set(const char* name, float f) const;
  void Set(const char* name, int i) const;
  unsigned id() const { return _program; }

  // Whether id names a live program of the current context.
  static bool Exists(unsigned id);
  // The version and precision lines for the current context.
  static const char* Preamble();

 private:
  void Release();

  unsigned _program = 0;
  // Looked up by the name's text without making a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> _uniforms;
};

}  // namespace wf
