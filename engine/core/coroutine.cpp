#include "engine/core/coroutine.h"

#include <array>
#include <new>

#include "engine/core/component.h"
#include "engine/core/coroutine_scheduler.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {
namespace {

// Coroutine frames are recycled through free lists by size class, so starting and finishing
// sequences in steady play does not touch the heap.
class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 32;  // up to 2 KiB; larger frames use the heap

  void* Allocate(std::size_t size) {
    std::size_t c = (size + kGranule - 1) / kGranule;
    if (c == 0 || c > kClasses) return ::operator new(size);
    Node*& head = free_[c - 1];
    if (head) {
      Node* n = head;
      head = n->next;
      return n;
    }
    return ::operator new(c * kGranule);
  }
  void Release(void* p, std::size_t size) {
    std::size_t c = (size + kGranule - 1) / kGranule;
    if (c == 0 || c > kClasses) {
      ::operator delete(p);
      return;
    }
    Node* n = static_cast<Node*>(p);
    n->next = free_[c - 1];
    free_[c - 1] = n;
  }
  ~FramePool() {
    for (Node* head : free_)
      while (head) {
        Node* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }

 private:
  struct Node {
    Node* next;
  };
  std::array<Node*, kClasses> free_{};
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }
void Coroutine::promise_type::operator delete(void* p, std::size_t size) noexcept { Pool().Release(p, size); }

void Coroutine::promise_type::unhandled_exception() {
  Debug::LogError("A timed sequence ended with an exception.");
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (h_) h_.destroy();
}

Coroutine::promise_type::ChildAwaiter Coroutine::promise_type::await_transform(Coroutine&& child) {
  CoroutineScheduler& s = World::Current().coroutines();
  Behaviour* owner = nullptr;
  // The parent is the sequence that is running now; its owner owns the child too.
  if (id != 0) owner = s.OwnerOf(id);
  if (!owner) return {0, true};
  CoroutineHandle h = s.Start(*owner, std::move(child), id);
  return {h.id, !s.IsRunning(h.id)};
}

void Coroutine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  auto& w = h.promise().wait;
  w.kind = CoroutineWait::Kind::Child;
  w.child = child;
  w.frame = detail::SchedulerFrame();
}

namespace detail {
double SchedulerTime() { return World::Current().time().time; }
double SchedulerRealtime() { return World::Current().time().unscaledTime; }
std::uint64_t SchedulerFrame() { return World::Current().time().frameCount; }
}  // namespace detail

// ---------------------------------------------------------------------------------------------

CoroutineScheduler::~CoroutineScheduler() { StopEverything(); }

CoroutineHandle CoroutineScheduler::Start(Behaviour& owner, Coroutine sequence, std::uint64_t parent) {
  Coroutine::Handle h = sequence.Release();
  if (!h) return {};
  GameObject* go = owner.gameObject();
  if (!go || !go->activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" + owner.ObjectName() +
                          "' is inactive.",
                      &owner);
    h.destroy();
    return {};
  }
  const std::uint64_t id = nextId_++;
  h.promise().id = id;
  entries_.push_back({h, id, parent, owner.id(), go->id(), false, false});
  Step(entries_.size() - 1);
  return {id};
}

Behaviour* CoroutineScheduler::OwnerOf(std::uint64_t id) const {
  const Entry* e = Find(id);
  return e ? static_cast<Behaviour*>(ObjectRegistry::Resolve(e->owner)) : nullptr;
}

CoroutineScheduler::Entry* CoroutineScheduler::Find(std::uint64_t id) {
  for (Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

const CoroutineScheduler::Entry* CoroutineScheduler::Find(std::uint64_t id) const {
  for (const Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

bool CoroutineScheduler::IsRunning(std::uint64_t id) const {
  const Entry* e = Find(id);
  return e && !e->dead;
}

std::size_t CoroutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (const Entry& e : entries_) n += !e.dead;
  return n;
}

void CoroutineScheduler::Kill(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  const std::uint64_t id = e.id;
  if (!e.running) {
    e.handle.destroy();
    e.handle = {};
  }
  // A nested sequence is part of its parent and ends with it. Index loop: entries may not grow here.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].parent == id) Kill(entries_[i]);
}

void CoroutineScheduler::Stop(std::uint64_t id) {
  if (Entry* e = Find(id)) Kill(*e);
}

void CoroutineScheduler::StopAll(ObjectId owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].owner == owner) Kill(entries_[i]);
}

void CoroutineScheduler::StopAllOn(const GameObject& object) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].object == object.id()) Kill(entries_[i]);
}

void CoroutineScheduler::StopEverything() {
  for (std::size_t i = 0; i < entries_.size(); ++i) Kill(entries_[i]);
}

void CoroutineScheduler::Step(std::size_t index) {
  // Only appends can happen while a sequence runs, so the index stays valid.
  Coroutine::Handle h = entries_[index].handle;
  entries_[index].running = true;
  CoroutineWait& w = h.promise().wait;
  w.kind = CoroutineWait::Kind::None;
  w.predicate = nullptr;
  h.resume();
  Entry& e = entries_[index];
  e.running = false;
  if (h.done() || e.dead) {
    h.destroy();
    e.handle = {};
    if (!e.dead) {
      e.dead = true;
      // Children cannot outlive a parent that returned.
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].parent == e.id) Kill(entries_[i]);
    }
  }
}

bool CoroutineScheduler::Ready(const Entry& e) const {
  const CoroutineWait& w = e.handle.promise().wait;
  switch (w.kind) {
    case CoroutineWait::Kind::None: return true;
    case CoroutineWait::Kind::NextFrame: return time_.frameCount > w.frame;
    // Waits are given in float seconds; a microsecond of slack keeps 3 x 0.1 s from missing 0.3 s.
    case CoroutineWait::Kind::Seconds: return time_.frameCount > w.frame && time_.time + 1e-6 >= w.until;
    case CoroutineWait::Kind::Realtime: return time_.frameCount > w.frame && time_.unscaledTime + 1e-6 >= w.until;
    case CoroutineWait::Kind::Until: return time_.frameCount > w.frame && (!w.predicate || w.predicate());
    case CoroutineWait::Kind::Child: return !IsRunning(w.child);
  }
  return true;
}

void CoroutineScheduler::Resume() {
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead || e.running) continue;
    if (!ObjectRegistry::Resolve(e.owner)) {
      Kill(e);
      continue;
    }
    // A WaitUntil predicate is game code: it may stop sequences, its own among them, or start
    // new ones (the vector may grow). Marked running, a stopped entry keeps its frame, and
    // with it the predicate, until the predicate has returned.
    e.running = true;
    const bool ready = Ready(e);
    Entry& checked = entries_[i];
    checked.running = false;
    if (checked.dead) {
      checked.handle.destroy();
      checked.handle = {};
      continue;
    }
    if (ready) Step(i);
  }
  Compact();
}

void CoroutineScheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.running; });
}

}  // namespace rr
