/*
 * Keeps a process-wide table that maps a slot and generation to a live tween node, and builds the
 * handle's calls on it. A node registers when constructed and gives its slot back when killed or
 * destroyed. Each handle call looks the node up again through node(), so a stale handle finds null
 * and does nothing. Control calls also refuse elements of a sequence, while configuration calls
 * reach them.
 */
#include "platform/tween/TweenHandle.h"

#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace wf {

namespace detail {
namespace {
// The generation tells successive users of one slot apart. If slot 3 at generation 1 is released,
// the next tween there gets generation 2 and a handle holding (3, 1) no longer resolves.
struct TweenSlot {
  TweenNode* node = nullptr;
  uint32_t generation = 1;
};
std::vector<TweenSlot>& TweenSlots() {
  static std::vector<TweenSlot> slots(1);  // slot 0 is never used: a zero handle is empty
  return slots;
}
std::vector<uint32_t>& FreeTweenSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

std::pair<uint32_t, uint32_t> RegisterTween(TweenNode* node) {
  auto& slots = TweenSlots();
  auto& free = FreeTweenSlots();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    // Slots are addressed by index because growing the vector moves its entries.
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[slot].node = node;
  return {slot, slots[slot].generation};
}

// Call once per registration: a slot listed twice as free would be given to two tweens. TweenNode
// ensures this by zeroing its own slot afterwards.
void ReleaseTween(uint32_t slot) {
  auto& s = TweenSlots()[slot];
  s.node = nullptr;
  if (++s.generation == 0) s.generation = 1;
  FreeTweenSlots().push_back(slot);
}

TweenNode* ResolveTween(uint32_t slot, uint32_t generation) {
  auto& slots = TweenSlots();
  if (slot == 0 || slot >= slots.size()) return nullptr;
  const TweenSlot& s = slots[slot];
  return s.generation == generation ? s.node : nullptr;
}
}  // namespace detail

TweenHandle::TweenHandle(TweenNode* node) {
  if (node && !node->killed()) {
    _slot = node->slot();
    _generation = node->generation();
  }
}

// Not a pure lookup: if the root's linked object is gone, CheckLink kills the whole tree silently,
// so even IsActive can end a tween. Use the pointer at once and do not store it.
TweenNode* TweenHandle::node() const {
  TweenNode* n = detail::ResolveTween(_slot, _generation);
  if (!n || !n->Root().CheckLink()) return nullptr;
  return n;
}

bool TweenHandle::IsActive() const { return node() != nullptr; }

bool TweenHandle::IsPlaying() const {
  TweenNode* n = node();
  if (!n) return false;
  // Pausing is read from the root, completion from the node itself. A tween still waiting out its
  // delay counts as playing.
  TweenNode& root = n->Root();
  return !root.paused() && !n->complete();
}

bool TweenHandle::IsComplete() const {
  TweenNode* n = node();
  // A top-level tween that auto-kills reads true only while its last handlers run; after that the
  // handle is inactive and this gives false.
  return n && n->complete();
}

// TweenNode's Kill, Complete and Restart return at once on a node with a parent, so the warning is
// what makes such a call visible.
TweenNode* TweenHandle::Controllable(const char* what) const {
  TweenNode* n = node();
  if (n && n->nested()) {
    Log::Warning(std::string("tween: ") + what + " on a tween inside a sequence is ignored; control the sequence");
    return nullptr;
  }
  return n;
}

void TweenHandle::Kill(bool complete) const {
  if (TweenNode* n = Controllable("Kill")) n->Kill(complete);
}
void TweenHandle::Complete() const {
  if (TweenNode* n = Controllable("Complete")) n->Complete();
}
void TweenHandle::Restart() const {
  if (TweenNode* n = Controllable("Restart")) n->Restart();
}
void TweenHandle::Pause() const {
  if (TweenNode* n = Controllable("Pause")) n->Pause();
}
void TweenHandle::Play() const {
  if (TweenNode* n = Controllable("Play")) n->Play();
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenNode* n = node()) n->SetEase(ease);
  return *this;
}
TweenHandle TweenHandle::SetEase(EaseCurve curve) const {
  if (TweenNode* n = node()) n->SetCurve(std::move(curve));
  return *this;
}
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  // The warning is for a live node that refused; an inactive handle stays silent.
  if (TweenNode* n = node())
    if (!n->SetLoops(loops, type))
      Log::Warning("tween: SetLoops after the tween started or joined a sequence is ignored");
  return *this;
}
TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenNode* n = node())
    if (!n->SetDelay(seconds))
      Log::Warning("tween: SetDelay after the tween started or joined a sequence is ignored");
  return *this;
}
TweenHandle TweenHandle::SetLink(Ref<GameObject> obj) const {
  if (TweenNode* n = node()) n->SetLink(obj);
  return *this;
}
TweenHandle TweenHandle::SetAutoKill(bool on) const {
  if (TweenNode* n = node()) n->SetAutoKill(on);
  return *this;
}
TweenHandle TweenHandle::SetRealTime(bool on) const {
  if (TweenNode* n = node()) n->SetTimeMode(on ? TimeMode::Real : TimeMode::Game);
  return *this;
}

TweenHandle TweenHandle::SetFrom(const TweenValue& v, bool setNow) const {
  if (TweenNode* n = node())
    if (!n->SetFrom(v, setNow)) Log::Warning("tween: From value of the wrong kind is ignored");
  return *this;
}
TweenHandle TweenHandle::From(float v, bool setNow) const { return SetFrom(v, setNow); }
TweenHandle TweenHandle::From(const glm::vec2& v, bool setNow) const { return SetFrom(v, setNow); }
TweenHandle TweenHandle::From(const glm::vec3& v, bool setNow) const { return SetFrom(v, setNow); }
TweenHandle TweenHandle::From(const Color& v, bool setNow) const { return SetFrom(v, setNow); }

TweenHandle TweenHandle::On(TweenEvent e, Ref<Object> owner, bool owned, Handler h) const {
  // owned is stored apart from owner because an empty reference alone could mean either that no
  // owner was given or that the owner has died, and only the second may skip the handler.
  if (TweenNode* n = node()) n->SetHandler(e, owner, owned, std::move(h));
  return *this;
}

}  // namespace wf
