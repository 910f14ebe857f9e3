// Routine: a C++20 coroutine run by a Behaviour. `co_await NextFrame{}` resumes it in the next
// frame's routine step; `co_await WaitUntil{pred}` resumes it in the first routine step where
// pred() holds (an asynchronous operation completing, for instance). Keep a WaitUntil in a named
// variable (`WaitUntil done{...}; co_await done;`): g++ 12 destroys a temporary awaiter that holds
// a lambda twice across the suspension.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace wf {

class Routine {
 public:
  struct promise_type {
    std::function<bool()> ready;  // what the routine waits for; empty = next frame
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (_h) _h.destroy();
  }
  Handle Release() { return std::exchange(_h, {}); }

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().ready = nullptr; }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) { h.promise().ready = pred; }
  void await_resume() const noexcept {}
};

}  // namespace wf
