// SequenceTween: a timeline of tweens, intervals and callbacks played as one. It owns the order
// and start time of its elements (the scheduler owns the nodes); elements start (and read their
// start values) when the timeline reaches them, and their own handlers run on the way. An
// endless element is allowed: the sequence then plays until killed or completed. Completing it
// runs every callback and handler still ahead, in order, and lands every element on its end.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/BlockPool.h"
#include "platform/tween/TweenNode.h"

namespace wf {

class SequenceTween final : public TweenNode {
 public:
  explicit SequenceTween(TweenScheduler& scheduler);

  // Building, refused (false) once the sequence has started or sits inside another one, and for
  // a node that has started, is inside a sequence already or is killed.
  bool Append(TweenNode& node);
  // Starts together with the element appended or inserted last.
  bool Join(TweenNode& node);
  bool Insert(double at, TweenNode& node);
  bool AppendInterval(float seconds);
  bool PrependInterval(float seconds);
  // Why the last building call was refused.
  static const char* RefusalReason(const SequenceTween& seq, const TweenNode& node);

 protected:
  bool Apply(double t, bool backwards, const Pass* pass, bool finishing) override;
  void OnLoopWrap(bool forward) override;
  void Rewind() override;
  size_t NestedCount() const override { return _elements.size(); }
  TweenNode* Nested(size_t i) const override { return _elements[i].node; }

 private:
  enum class State : uint8_t { Waiting, Running, Done };
  struct Element {
    TweenNode* node;
    double start;
    State state;
  };

  bool CanBuild() const;
  bool Place(TweenNode& node, double start);
  bool StepTo(double time, const Pass& pass);
  void SeekElements(double time);
  void ResetElements();
  double FiniteEnd() const;

  // By start time; equal starts in the order they were added. Room from the scheduler's pool.
  std::vector<Element, BlockPool::Allocator<Element>> _elements;
  double _end = 0;  // length of one loop
  double _lastStart = 0;
  double _cursor = 0;  // how far this loop has been played forward
};

}  // namespace wf
