// The breakable mesh pieces of the real human template: a dead enemy's fast part comes off as a
// free body of its own with the part's velocity; a piece breaks once; the pieces hanging from it
// go along, still attached to it.
#include "EnemyTestSupport.h"

#include "bodies/BreakableHumanoidParts.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace wf::test {
namespace {

class BreakablePieces : public EnemyWorld {};

TEST_F(BreakablePieces, AttachedPiecesDrawTheirPartsMeshWithoutPhysics) {
  Human* h = Spawn({0, 0, 3});
  ASSERT_NE(h, nullptr);
  Frames(1);
  HumanChild* forearm = h->GetParts(HumanParts::forearmR);
  BreakableHumanoidParts* piece = forearm->GetBreakableParts();
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(forearm->transform().Find("mesh")->gameObject().GetComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(piece->GetComponent<MeshRenderer>()->enabled());
  Rigidbody* body = piece->GetRigidbody();
  EXPECT_TRUE(!body || !body->enabled()) << "no body of its own while attached";
}

TEST_F(BreakablePieces, ADeadEnemysFastPartComesOffAsAFreeBody) {
  Human* h = Spawn({0, 0, 3});
  ASSERT_NE(h, nullptr);
  Frames(1);
  HumanChild* forearm = h->GetParts(HumanParts::forearmR);
  HumanChild* hand = h->GetParts(HumanParts::handR);
  BreakableHumanoidParts* piece = forearm->GetBreakableParts();
  BreakableHumanoidParts* handPiece = hand->GetBreakableParts();
  h->OnBreak();
  Frames(1);
  const glm::vec3 fling(-12, 3, 0);  // outward: the enemy faces the player, its right is -x
  forearm->GetRigidbody()->SetVelocity(fling);
  world->Frame(0.0f);  // a frame without a physics step: the part still moves at 12
  EXPECT_TRUE(piece->IsBreak());
  EXPECT_FALSE(forearm->gameObject().activeSelf()) << "the part hands over to its piece";
  EXPECT_EQ(piece->transform().parent(), &h->transform().parent()->gameObject().transform());
  Rigidbody* body = piece->GetRigidbody();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->enabled());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(body->velocity(), fling);
  EXPECT_TRUE(piece->GetComponent<MeshCollider>()->enabled());
  EXPECT_EQ(piece->gameObject().layer(), Layers::NameToLayer("Ignore Raycast"));
  EXPECT_TRUE(handPiece->IsBreak()) << "the hand's piece hangs from the forearm's";
  EXPECT_EQ(handPiece->transform().parent(), &piece->transform());
  EXPECT_TRUE(handPiece->gameObject().activeInHierarchy());
  const glm::vec3 before = piece->transform().position();
  Seconds(0.5f);
  EXPECT_GT(glm::distance(piece->transform().position(), before), 2.0f) << "flies off on its own";
}

TEST_F(BreakablePieces, BreakingAPieceTwiceDoesNothingTheSecondTime) {
  Human* h = Spawn({0, 0, 3});
  ASSERT_NE(h, nullptr);
  Frames(1);
  BreakableHumanoidParts* piece = h->GetParts(HumanParts::head)->GetBreakableParts();
  int breaks = 0;
  piece->AddOnBreakCallback(nullptr, [&] { ++breaks; });
  piece->Break({0, 2, 0}, nullptr);
  Transform* parent = piece->transform().parent();
  piece->GetRigidbody()->SetVelocity({1, 0, 0});
  piece->Break({0, 9, 0}, &group->transform());
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(piece->transform().parent(), parent);
  EXPECT_EQ(piece->GetRigidbody()->velocity(), glm::vec3(1, 0, 0));
}

}  // namespace
}  // namespace wf::test
