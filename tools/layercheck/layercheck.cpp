// layercheck: checks that the includes between source folders follow the layer order.
// Usage: layercheck SRC_DIR LAYERS_FILE
// LAYERS_FILE is written by the build from src/CMakeLists.txt: one line per library with its
// folders, its level and the libraries it links. An include from one library's folder into
// another's is an error unless the other has a lower level (the engine layer, level 0, includes
// no game folder) and is among the libraries the first one links, directly or through others.
// Libraries that link in a loop, or folders whose includes form a loop, are errors too.
// Every error names the file and line. Exit status 0: clean, 1: errors, 2: bad arguments.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Library {
  std::string name;
  std::vector<std::string> dirs;
  int level = 0;
  std::vector<std::string> links;
};

struct Where {
  std::string file;
  int line = 0;
  std::string included;
};

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, sep))
    if (!item.empty()) out.push_back(item);
  return out;
}

class LayerCheck {
 public:
  bool Load(const std::string& layersFile) {
    std::ifstream in(layersFile);
    if (!in) {
      std::cerr << "layercheck: cannot read " << layersFile << "\n";
      return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      Library lib;
      std::string dirs, level, link;
      if (!(words >> lib.name >> dirs >> level)) {
        std::cerr << layersFile << ":" << number << ": expected 'library folders level links...'\n";
        return false;
      }
      lib.dirs = Split(dirs, ',');
      try {
        lib.level = std::stoi(level);
      } catch (const std::exception&) {
        std::cerr << layersFile << ":" << number << ": level '" << level << "' is not a number\n";
        return false;
      }
      while (words >> link) lib.links.push_back(link);
      for (const auto& d : lib.dirs) _dirOwner[d] = lib.name;
      _libs[lib.name] = lib;
    }
    return true;
  }

  int Run(const fs::path& srcDir) {
    CheckLibraryGraph();
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(srcDir)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    _shownRoot = srcDir.filename().empty() ? srcDir.parent_path().filename() : srcDir.filename();
    for (const auto& f : files) CheckFile(srcDir, f);
    CheckFolderLoops();
    if (_errors > 0) {
      std::cerr << "layercheck: " << _errors << " error(s); the folder order is in docs/architecture.md\n";
      return 1;
    }
    std::cout << "layercheck: " << files.size() << " files, " << _includes
              << " includes between folders, all in order\n";
    return 0;
  }

 private:
  // The library whose folder holds the path (the longest matching folder), or "".
  std::string OwnerOf(const std::string& relDir) const {
    std::string best, bestDir;
    for (const auto& [dir, lib] : _dirOwner) {
      if ((relDir == dir || relDir.rfind(dir + "/", 0) == 0) && dir.size() > bestDir.size()) {
        best = lib;
        bestDir = dir;
      }
    }
    return best;
  }

  std::string FolderName(const std::string& lib) const {
    auto it = _libs.find(lib);
    return it == _libs.end() || it->second.dirs.empty() ? lib : it->second.dirs.front();
  }

  void Error(const std::string& where, const std::string& message) {
    std::cerr << where << ": error: " << message << "\n";
    ++_errors;
  }

  // Libraries link only lower levels and never in a loop; a link to a library the build does
  // not know is reported too (a misspelt name would quietly allow nothing).
  void CheckLibraryGraph() {
    for (const auto& [name, lib] : _libs) {
      for (const auto& link : lib.links) {
        auto it = _libs.find(link);
        if (it == _libs.end()) {
          Error("src/CMakeLists.txt", name + " links " + link + ", which is not declared");
          continue;
        }
        const int to = it->second.level;
        if (to > 0 && to >= lib.level)
          Error("src/CMakeLists.txt", name + " (level " + std::to_string(lib.level) + ") links " + link +
                                          " (level " + std::to_string(to) +
                                          "): a library links only lower levels");
      }
    }
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& n) {
      state[n] = 1;
      path.push_back(n);
      for (const auto& m : _libs[n].links) {
        if (!_libs.count(m)) continue;
        if (state[m] == 1) {
          std::string loop;
          for (auto it = std::find(path.begin(), path.end(), m); it != path.end(); ++it) loop += *it + " -> ";
          Error("src/CMakeLists.txt", "libraries link in a loop: " + loop + m);
        } else if (state[m] == 0) {
          visit(m);
        }
      }
      path.pop_back();
      state[n] = 2;
    };
    for (const auto& [name, lib] : _libs)
      if (state[name] == 0) visit(name);
  }

  bool Links(const std::string& from, const std::string& to) {
    std::set<std::string> seen;
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
      std::string n = todo.back();
      todo.pop_back();
      if (!seen.insert(n).second) continue;
      if (n == to && n != from) return true;
      auto it = _libs.find(n);
      if (it != _libs.end())
        for (const auto& m : it->second.links) todo.push_back(m);
    }
    return false;
  }

  void CheckFile(const fs::path& srcDir, const fs::path& file) {
    const std::string rel = fs::relative(file, srcDir).generic_string();
    const std::string shown = (_shownRoot / rel).generic_string();
    const std::string from = OwnerOf(fs::path(rel).parent_path().generic_string());
    if (from.empty()) return;
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::ifstream in(file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(text, m, include)) continue;
      const std::string included = m[1].str();
      const std::string to = OwnerOf(fs::path(included).parent_path().generic_string());
      if (to.empty() || to == from) continue;
      ++_includes;
      const std::string where = shown + ":" + std::to_string(number);
      const Library& a = _libs[from];
      const Library& b = _libs[to];
      const std::string what = "includes \"" + included + "\": ";
      if (b.level > 0 && b.level >= a.level) {
        Error(where, what + FolderName(from) + " (level " + std::to_string(a.level) + ") may not include " +
                         FolderName(to) + " (level " + std::to_string(b.level) +
                         "); a lower folder tells a higher one through the hub's callback lists or an "
                         "interface it declares");
      } else if (!Links(from, to)) {
        Error(where,
              what + from + " does not link " + to + "; add it to " + from + "'s libraries in src/CMakeLists.txt");
      }
      _edges[from].emplace(to, Where{shown, number, included});
    }
  }

  // Folders whose includes form a loop, each step named with one include that makes it.
  void CheckFolderLoops() {
    std::map<std::string, int> state;
    std::vector<std::string> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& n) {
      state[n] = 1;
      path.push_back(n);
      for (const auto& [m, where] : _edges[n]) {
        if (state[m] == 1) {
          auto start = std::find(path.begin(), path.end(), m);
          std::vector<std::string> loop(start, path.end());
          std::vector<std::string> key = loop;
          std::sort(key.begin(), key.end());
          std::string id;
          for (const auto& k : key) id += k + " ";
          if (!reported.insert(id).second) continue;
          std::string names, steps;
          for (size_t i = 0; i < loop.size(); ++i) {
            const std::string& next = i + 1 < loop.size() ? loop[i + 1] : m;
            const Where& w = _edges[loop[i]].at(next);
            names += FolderName(loop[i]) + " -> ";
            steps += "\n  " + w.file + ":" + std::to_string(w.line) + ": includes \"" + w.included + "\"";
          }
          Error(_edges[loop.back()].at(m).file + ":" + std::to_string(_edges[loop.back()].at(m).line),
                "folders include each other in a loop: " + names + FolderName(m) + steps);
        } else if (state[m] == 0) {
          visit(m);
        }
      }
      path.pop_back();
      state[n] = 2;
    };
    for (const auto& [name, lib] : _libs)
      if (state[name] == 0) visit(name);
  }

  fs::path _shownRoot;
  std::map<std::string, Library> _libs;
  std::map<std::string, std::string> _dirOwner;
  // from library -> to library -> the first include that makes the step
  std::map<std::string, std::map<std::string, Where>> _edges;
  int _errors = 0;
  int _includes = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layercheck SRC_DIR LAYERS_FILE\n";
    return 2;
  }
  if (!fs::is_directory(argv[1])) {
    std::cerr << "layercheck: " << argv[1] << " is not a folder\n";
    return 2;
  }
  LayerCheck check;
  if (!check.Load(argv[2])) return 2;
  return check.Run(argv[1]);
}
