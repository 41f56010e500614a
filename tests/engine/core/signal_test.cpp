/*
 * Checks the rules of Signal: which slots an emission reaches when slots connect, disconnect, emit
 * again or destroy the signal while it runs. A ScopedConnection owns its slot and ends it on
 * destruction, and a slot can also be tied to a GameObject's lifetime. The tests let slots append
 * to a list and compare its order. Bind is checked as a way to capture the slots and arguments for
 * a later call.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {
namespace {

TEST(SignalTest, ConnectionsEndWithTheirOwnerAndMayChangeDuringAnEmission) {
  Signal<int> signal;
  std::vector<int> heard;
  std::optional<ScopedConnection> late;
  // Declared before the first slot so that its lambda can refer to it; it is filled in only after
  // that slot is connected.
  ScopedConnection second;

  auto first = signal.Connect([&](int v) {
    heard.push_back(v);
    second.Disconnect();  // ends a later slot of the same emission
    if (!late) late = signal.Connect([&](int w) { heard.push_back(100 + w); });
  });
  second = signal.Connect([&](int v) { heard.push_back(-v); });

  // The first slot logs 1, ends second before its turn, so -1 never appears, and connects late,
  // which sits out this emission. The next one logs 2 and then 100 + 2 = 102.
  signal.Emit(1);
  EXPECT_EQ(heard, (std::vector<int>{1}));  // the ended one is skipped, the new one waits
  signal.Emit(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 102}));
  EXPECT_EQ(signal.size(), 2u);

  {
    auto moved = std::move(first);
    EXPECT_FALSE(first.connected());
    EXPECT_TRUE(moved.connected());
  }  // the moved-to connection ends here
  late.reset();
  EXPECT_TRUE(signal.empty());
  signal.Emit(3);
  EXPECT_EQ(heard.size(), 3u);
}

TEST(SignalTest, SlotsMayDisconnectDuringAnEmission) {
  Signal<int> signal;
  std::vector<std::string> calls;
  ScopedConnection second;
  // The lambda refers to the variable being initialised, which is fine because the slot runs only
  // at Emit, when first already holds the connection.
  ScopedConnection first = signal.Connect([&](int v) {
    calls.push_back("first " + std::to_string(v));
    first.Disconnect();   // itself: still finishes this call
    second.Disconnect();  // not reached yet: skipped this time
  });
  second = signal.Connect([&](int) { calls.push_back("second"); });
  ScopedConnection third = signal.Connect([&](int v) { calls.push_back("third " + std::to_string(v)); });
  signal.Emit(1);
  signal.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "third 2"}));
  {
    ScopedConnection scoped = signal.Connect([&](int) { calls.push_back("scoped"); });
  }
  signal.Emit(3);
  EXPECT_EQ(calls.back(), "third 3");
  EXPECT_EQ(signal.size(), 1u);
}

TEST(SignalTest, AConnectionOutlivingItsSignalIsHarmless) {
  ScopedConnection c;
  {
    Signal<bool> signal;
    c = signal.Connect([](bool) {});
    EXPECT_TRUE(c.connected());
  }
  EXPECT_FALSE(c.connected());
  c.Disconnect();
  // The temporary signal lives until the end of the full expression, so the false result comes
  // from the empty slot and not from a dead signal.
  EXPECT_FALSE(Signal<>().Connect(nullptr).connected());  // an empty slot connects nothing
}

// Groups order the slots whenever they connect, even from inside an emission, and a nested
// emission hears the slots connected before it began.
TEST(SignalTest, GroupsOrderSlotsAndANestedEmissionHearsEarlierConnections) {
  Signal<int> signal;
  std::vector<std::string> calls;
  std::vector<ScopedConnection> kept;
  kept.push_back(signal.Connect([&](int) { calls.push_back("late 1"); }, 1));
  kept.push_back(signal.Connect([&](int v) {
    calls.push_back("early " + std::to_string(v));
    // Only the outer emission nests, which ends the recursion at value 2.
    if (v == 1) {
      kept.push_back(signal.Connect([&](int w) { calls.push_back("early added " + std::to_string(w)); }));
      signal.Emit(2);
    }
  }));
  signal.Emit(1);
  // The nested emission logs "early 2", "early added 2" and the group 1 slot. Then the outer one
  // resumes with its own "late 1", passing over the slot added after it began. Group 1 runs last
  // although it was connected first.
  EXPECT_EQ(calls, (std::vector<std::string>{"early 1", "early 2", "early added 2", "late 1", "late 1"}));
  calls.clear();
  signal.Emit(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"early 3", "early added 3", "late 1"}));
}

TEST(SignalTest, ASlotWithAnOwnerEndsWhenTheOwnerIsDestroyed) {
  World world;
  world.MakeCurrent();
  GameObject* owner = GameObject::Create("Owner");
  Signal<> signal;
  int calls = 0;
  ScopedConnection owned = signal.Connect(owner, [&] { ++calls; });
  signal.Emit();
  EXPECT_TRUE(owned.connected());
  Destroy(owner);
  world.Tick(0.02f);
  EXPECT_FALSE(owned.connected());
  EXPECT_TRUE(signal.empty());
  signal.Emit();
  EXPECT_EQ(calls, 1);
}

TEST(SignalTest, ASlotMayDestroyTheSignal) {
  auto signal = std::make_unique<Signal<>>();
  std::vector<std::string> calls;
  ScopedConnection a = signal->Connect([&] {
    calls.push_back("a");
    // Destroys the signal while its Emit is still on the stack, so Emit must not touch the signal
    // once this slot returns, and b is not called.
    signal.reset();
  });
  ScopedConnection b = signal->Connect([&] { calls.push_back("b"); });
  signal->Emit();
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  EXPECT_FALSE(a.connected());
}

TEST(SignalTest, ABoundCallRunsTheSlotsConnectedWhenItWasBound) {
  auto signal = std::make_unique<Signal<const std::string&>>();
  std::vector<std::string> heard;
  ScopedConnection kept = signal->Connect([&](const std::string& s) { heard.push_back("kept " + s); });
  ScopedConnection dropped = signal->Connect([&](const std::string& s) { heard.push_back("dropped " + s); });
  std::string text = "a";
  // Takes a copy of the argument although the signal passes a reference, so the later change to
  // text is not heard. The slots are fixed here too: dropped still runs and late does not.
  std::function<void()> call = signal->Bind(text);
  text = "changed";
  dropped.Disconnect();
  ScopedConnection late = signal->Connect([&](const std::string& s) { heard.push_back("late " + s); });
  signal.reset();  // the call needs nothing of the signal
  call();
  EXPECT_EQ(heard, (std::vector<std::string>{"kept a", "dropped a"}));
}

}  // namespace
}  // namespace rr
