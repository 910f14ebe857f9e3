// Field values from asset text: every kind of value converts to the field's type.
#include <glm/gtc/epsilon.hpp>

#include "assets/AssetTest.h"

namespace wf::test {
namespace {

using ValueReadTest = AssetTest;

// Whole numbers are accepted for float fields, as "b": 2 and "stiffness": 3 show, and nested
// values such as the map and the Spring struct convert member by member.
TEST_F(ValueReadTest, EveryKindOfFieldConverts) {
  GameObject* o = Make("All", R"json({
    "components": [{"type": "Probe",
      "_speed": 2.5, "_count": -3, "_mask": 56, "_on": true, "_label": "hi",
      "_offset": [1, 2, 3], "_turn": [0, 90, 0], "_tint": [255, 128, 0],
      "_mode": "Flee", "_steps": [4, 5, 6], "_weights": {"a": 0.5, "b": 2},
      "_spring": {"stiffness": 3, "count": 2}}]})json");
  Probe* p = o->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->_speed, 2.5f);
  EXPECT_EQ(p->_count, -3);
  EXPECT_EQ(p->_mask, 56u);
  EXPECT_TRUE(p->_on);
  EXPECT_EQ(p->_label, "hi");
  EXPECT_EQ(p->_offset, glm::vec3(1, 2, 3));
  // A rotation is written as Euler angles in degrees, so [0, 90, 0] is a quarter turn about y. The
  // comparison allows a small error because the conversion goes through sines and cosines.
  glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(p->_turn, yaw90, 1e-5f)));
  EXPECT_EQ(p->_tint, Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(p->_mode, Mode::Flee);
  EXPECT_EQ(p->_steps, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(p->_weights, (std::map<std::string, float>{{"a", 0.5f}, {"b", 2.0f}}));
  EXPECT_FLOAT_EQ(p->_spring.stiffness, 3);
  EXPECT_EQ(p->_spring.count, 2);
}

// Mode has gaps in its numbering, so 5 has to be read as the value of Flee and not as a position
// in the list. 7 has no name and still passes.
TEST_F(ValueReadTest, EnumsReadByNameOrNumber) {
  struct Case {
    const char* value;
    Mode expected;
  };
  const Case cases[] = {{"\"Idle\"", Mode::Idle},
                        {"\"Chase\"", Mode::Chase},
                        {"5", Mode::Flee},
                        {"1", Mode::Chase},
                        {"7", Mode(7)} /* numbers pass as written (masks) */};
  for (const Case& c : cases) {
    // The value is pasted into the JSON as it stands, which is why the string cases carry their
    // own quotes.
    std::string json = std::string(R"({"components": [{"type": "Probe", "_mode": )") + c.value + "}]}";
    // The case text also serves as the template name, which keeps the names distinct in the one
    // database the loop shares.
    Probe* p = Make(c.value, json)->GetComponent<Probe>();
    EXPECT_EQ(p->_mode, c.expected) << c.value;
  }
}

// Channels run from 0 to 255 and a missing alpha means opaque. 51 / 255 gives 0.2, and in the
// eight-digit form the last pair, 80, is alpha 128. Hex digits may be upper or lower case.
TEST_F(ValueReadTest, ColoursAre8BitRgba) {
  struct Case {
    const char* value;
    Color expected;
  };
  const Case cases[] = {
      {"[255, 128, 0]", Color(1, 128 / 255.0f, 0, 1)},
      {"[0, 51, 255, 0]", Color(0, 0.2f, 1, 0)},
      {"\"#FF8000\"", Color(1, 128 / 255.0f, 0, 1)},
      {"\"#ff800080\"", Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
  };
  for (const Case& c : cases) {
    std::string json = std::string(R"({"components": [{"type": "Probe", "_tint": )") + c.value + "}]}";
    Probe* p = Make(c.value, json)->GetComponent<Probe>();
    EXPECT_EQ(p->_tint, c.expected) << c.value;
    EXPECT_EQ(p->_tint.ToBytes(), c.expected.ToBytes()) << c.value;
  }
}

// A half goes to the even neighbour: 0.5 scales to 127.5 and gives 128, while 126.5 gives 126.
// Values outside 0 to 1 are clamped, and NaN becomes 0.
TEST(ColorTest, ToBytesClampsScalesAndRoundsHalfToEven) {
  struct Case {
    float in;
    uint8_t out;
  };
  // k / 255 * 255 is exactly k in float for these, so the halves really are halves.
  const Case cases[] = {{0.5f, 128}, {2.5f / 255, 2}, {3.5f / 255, 4}, {126.5f / 255, 126}, {0.0f, 0},
                        {1.0f, 255}, {-0.5f, 0},      {1.5f, 255},     {std::nanf(""), 0},  {0.2f, 51}};
  for (const Case& c : cases) {
    EXPECT_EQ(Color(c.in, 0, 0, 1).ToBytes()[0], c.out) << c.in;
    // Alpha gets the same cases as red, so the two cannot round or clamp differently.
    EXPECT_EQ(Color(0, 0, 0, c.in).ToBytes()[3], c.out) << c.in;
  }
  for (int b = 0; b < 256; ++b)  // every byte survives the trip through float
    EXPECT_EQ(Color::FromBytes(uint8_t(b), 0, 0).ToBytes()[0], b);
}

TEST_F(ValueReadTest, ObjectSettingsAndTransform) {
  // The resolver is shared by the whole process, so it is set only while the template is built and
  // cleared straight after. Left in place, it would answer layer names in later tests.
  SetLayerNameResolver([](const std::string& n) { return n == "Human1" ? 20 : -1; });
  GameObject* o = Make("Obj", R"json({"name": "Root", "tag": "Enemy", "layer": "Human1", "active": false,
    "transform": {"position": [1, 2, 3], "rotation": [90, 0, 0], "scale": 2},
    "children": [{"name": "kid", "layer": 7, "transform": {"scale": [1, 2, 3]}}],
    "components": [{"type": "Marker", "enabled": false}]})json");
  SetLayerNameResolver(nullptr);
  // A name written in the template wins over the name it was added under, "Obj".
  EXPECT_EQ(o->name(), "Root");
  EXPECT_EQ(o->tag(), "Enemy");
  EXPECT_EQ(o->layer(), 20);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->transform().localPosition(), glm::vec3(1, 2, 3));
  // The angle is read back from a quaternion, so it is compared with a tolerance.
  EXPECT_NEAR(o->transform().localEulerAngles().x, 90, 1e-3);
  EXPECT_EQ(o->transform().localScale(), glm::vec3(2));
  EXPECT_FALSE(o->GetComponent<Marker>()->enabled());
  GameObject* kid = At(o, "kid");
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(kid->layer(), 7);
  // The kid does not inherit the root's tag. It is active itself, but the inactive root makes it
  // inactive in the hierarchy.
  EXPECT_EQ(kid->tag(), "Untagged");
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_FALSE(kid->activeInHierarchy());
  EXPECT_EQ(kid->transform().localScale(), glm::vec3(1, 2, 3));
}

// Only the root falls back to the template name; an unnamed child is called "GameObject" and can
// be found by that name.
TEST_F(ValueReadTest, UnnamedTemplateRootTakesTheTemplateName) {
  EXPECT_EQ(Make("Crate", R"({"children": [{}]})")->name(), "Crate");
  EXPECT_EQ(At(world.Find("Crate"), "GameObject")->name(), "GameObject");
}

}  // namespace
}  // namespace wf::test
