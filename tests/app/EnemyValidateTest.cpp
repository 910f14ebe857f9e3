// --validate-assets on copies of the shipped assets with one enemy fault each: the validator
// names the template, the object and the field; a normal start logs it and plays on.
#include <gtest/gtest.h>

#include "app/AppProcess.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

// One deliberate fault: from is replaced by to in file, a path inside the assets folder, and
// message is the complete line expected on the error output. The text in from has to occur exactly
// once in that file, or the test stops before it runs the program.
struct EnemyFault {
  const char* what;
  const char* file;
  const char* from;
  const char* to;
  const char* message;
};

// The part-list row searches for a closing quote followed directly by a newline, so it matches
// only an entry with no comma after it. The replacement adds one more entry there, which gives the
// 14 of the message against 13 parts.
const EnemyFault FAULTS[] = {
    {"gun without a muzzle", "prefabs/EnemyGun.json", "\"_shotPos\": \"Muzzle\"", "\"_shotPos\": null",
     "EnemyGun: EnemyGun: _shotPos: no muzzle; the gun cannot fire"},
    {"gun without a bullet", "prefabs/EnemyGun.json", "\"_bulletTemplate\": \"EnemyBullet\"",
     "\"_bulletTemplate\": null", "EnemyGun: EnemyGun: _bulletTemplate: not set; the gun cannot fire"},
    {"no ghost skeleton", "prefabs/Human.json", "\"_followTarget\": \"Ghost\"", "\"_followTarget\": null",
     "Human: Human: _humanPartsFollow: its follower has no ghost skeleton"},
    {"part lists out of line", "prefabs/Human.json", "\"Ghost/Armature/waist/thighR/footR\"\n",
     "\"Ghost/Armature/waist/thighR/footR\", \"Ghost/Armature/waist/thighR\"\n",
     "Human: Human: _parts: 13 parts, the ghost's _followTarget lists 14"},
    {"action owner without an enemy", "stages/Stage_E2.json", "\"_humanHub\": \"Enemies/Walker0\"",
     "\"_humanHub\": null", "Stage_E2: Stage_E2/Enemies/Walker0: _humanHub: not set; the enemy never acts"},
};

// GoogleTest finds this by argument-dependent lookup and prints what for the parameter in place of
// its raw bytes.
void PrintTo(const EnemyFault& f, std::ostream* os) { *os << f.what; }

class AppEnemyFaults : public ::testing::TestWithParam<EnemyFault> {};

TEST_P(AppEnemyFaults, ValidatorNamesTemplateObjectAndField) {
  const EnemyFault& f = GetParam();
  ScratchFolder dir;
  const std::string assets = dir.CopyAssets();
  ASSERT_TRUE(ReplaceOnce(assets + "/" + f.file, f.from, f.to)) << "the shipped " << f.file << " changed";
  std::vector<std::string> args = {"--validate-assets", "--assets", assets};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 2) << Describe(args, r);
  bool found = false;
  // The whole line has to equal the message, but other lines may stand around it.
  for (const std::string& line : Lines(r.err)) found |= line == f.message;
  EXPECT_TRUE(found) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, AppEnemyFaults, ::testing::ValuesIn(FAULTS));

}  // namespace
}  // namespace wf::test
