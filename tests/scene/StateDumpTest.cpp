// Names from data reach the state dump as JSON strings: whatever they hold, the dump stays valid
// JSON and reads back as the same name.
#include <gtest/gtest.h>

#include "platform/scene/StateDump.h"

namespace wf {
namespace {

TEST(StateDump, QuotedNamesReadBackUnchanged) {
  struct Case {
    std::string text, quoted;
  };
  const Case cases[] = {
      {"enemy", R"("enemy")"},
      {"", R"("")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\b)", R"("a\\b")"},
      {"tab\there\n", R"("tab\u0009here\u000a")"},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonQuoted(c.text), c.quoted) << c.text;
    StateDump dump;
    ASSERT_TRUE(dump.SetRaw("name", JsonQuoted(c.text))) << c.text;
    StateDump plain;
    plain.Set("name", c.text);
    EXPECT_EQ(dump.ToString(), plain.ToString()) << c.text;
  }
}

}  // namespace
}  // namespace wf
