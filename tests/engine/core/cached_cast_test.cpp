// CachedCast answers as dynamic_cast does, from any number of types, through interfaces that
// sit at an offset inside the object, and for objects whose type is only a base while they are
// built or torn down.
#include "engine/core/cached_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rr::test {
namespace {

struct Base {
  virtual ~Base() = default;
};
struct Named {
  virtual ~Named() = default;
  int tag = 7;
};
struct Other {
  virtual ~Other() = default;
  double padding[3] = {};
};
// Many types, more than the table has slots, so clashes happen; the interfaces sit after other
// bases, so the cast moves the pointer.
template <int N>
struct Leaf : Base, Other, Named {};
template <int N>
struct Plain : Base {};

struct Watcher : Base {
  ~Watcher() override { seen.push_back(CachedCast<Named>(static_cast<Base*>(this))); }
  static inline std::vector<const Named*> seen;
};
struct Watched : Watcher, Named {};

template <int... N>
std::vector<std::unique_ptr<Base>> Make(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Base>> out;
  (out.push_back(std::make_unique<Leaf<N>>()), ...);
  (out.push_back(std::make_unique<Plain<N>>()), ...);
  return out;
}

TEST(CachedCastTest, AgreesWithDynamicCastOverManyTypesAndRepeatedCasts) {
  const auto objects = Make(std::make_integer_sequence<int, 40>{});
  for (int round = 0; round < 3; ++round)
    for (const auto& o : objects) {
      EXPECT_EQ(CachedCast<Named>(o.get()), dynamic_cast<Named*>(o.get()));
      EXPECT_EQ(CachedCast<Other>(o.get()), dynamic_cast<Other*>(o.get()));
      if (Named* n = CachedCast<Named>(o.get())) EXPECT_EQ(n->tag, 7);
    }
  EXPECT_EQ(CachedCast<Named>(static_cast<Base*>(nullptr)), nullptr);
  const auto& first = objects.front();
  EXPECT_EQ(CachedCast<Base>(first.get()), first.get());  // an upcast is the pointer itself
}

TEST(CachedCastTest, AnObjectBeingDestroyedCastsAsTheBaseItHasBecome) {
  Watcher::seen.clear();
  auto watched = std::make_unique<Watched>();
  EXPECT_NE(CachedCast<Named>(static_cast<Base*>(watched.get())), nullptr);
  watched.reset();  // ~Watcher runs once the object is only a Watcher, with no Named in it
  ASSERT_EQ(Watcher::seen.size(), 1u);
  EXPECT_EQ(Watcher::seen[0], nullptr);
}

}  // namespace
}  // namespace rr::test
