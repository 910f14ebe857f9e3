/*
 * Turns one run's stdout into JSON; the shorter overload only supplies a throwaway result, so both
 * record the same failures.
 */
#include "app/DumpRun.h"

#include <gtest/gtest.h>

namespace wf::test {

nlohmann::json RunDump(const std::vector<std::string>& args, AppResult& r, const AppProcess& app) {
  r = app.Run(args);
  EXPECT_EQ(r.status, 0) << Describe(args, r);
  // With exceptions off, bad text becomes a discarded value, which is not an object.
  nlohmann::json dump = nlohmann::json::parse(r.out, nullptr, false);
  EXPECT_TRUE(dump.is_object()) << "stdout is not one JSON object:\n" << r.out;
  return dump;
}

nlohmann::json RunDump(const std::vector<std::string>& args, const AppProcess& app) {
  AppResult r;
  return RunDump(args, r, app);
}

}  // namespace wf::test
