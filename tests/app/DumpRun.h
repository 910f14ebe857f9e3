// DumpRun: runs the game with --dump-state among its arguments and returns the state it printed.
// A run that does not exit cleanly, or whose stdout is not one JSON object, fails the calling
// test (non-fatally: the dump is then not an object, which the caller may ASSERT on).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppProcess.h"

namespace wf::test {

nlohmann::json RunDump(const std::vector<std::string>& args, AppResult& r, const AppProcess& app = AppProcess());
nlohmann::json RunDump(const std::vector<std::string>& args, const AppProcess& app = AppProcess());

}  // namespace wf::test
