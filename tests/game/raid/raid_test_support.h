/*
 * Turns what a component describes about itself into values a test can look up by name, and builds
 * the ground and the animator contract that raid scenes need. A Fields object calls Describe once,
 * in its constructor, and the overrides sort what arrives into one map per kind of value. The
 * getters read that snapshot, so a test that changes the component afterwards needs a new Fields
 * to see the change.
 */
#pragma once
// Helpers shared by the raid's tests: reading a component's described fields by name, and a
// flat ground to stand on.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/box_collider.h"

namespace rr::test {

// The top-level fields a component describes, as numbers and texts (nested ones are skipped).
class Fields final : public Inspector {
 public:
  // Members are initialized before this body runs and the class is final, so the callbacks
  // Describe makes here already reach the overrides below with depth_ at 0.
  explicit Fields(const Component& c) { c.Describe(*this); }

  double number(const std::string& name) const { return Get(numbers_, name); }
  // Booleans share numbers_ with integers and doubles, so any non-zero number reads as true.
  bool flag(const std::string& name) const { return Get(numbers_, name) != 0; }
  std::string text(const std::string& name) const { return Get(texts_, name); }
  Vector3 vec3(const std::string& name) const { return Get(vectors_, name); }
  // Unlike the getters, this records no test failure for a missing name. A colour is never found,
  // because Col drops it.
  bool has(const std::string& name) const {
    return numbers_.count(name) || texts_.count(name) || vectors_.count(name) || refs_.count(name);
  }
  const Object* reference(const std::string& name) const { return Get(refs_, name); }

  void Bool(std::string_view n, bool v) override { Put(numbers_, n, v ? 1.0 : 0.0); }
  // Integers are kept as doubles, so a magnitude beyond 2^53 may come back rounded.
  void Int(std::string_view n, std::int64_t v) override { Put(numbers_, n, static_cast<double>(v)); }
  void Number(std::string_view n, double v) override { Put(numbers_, n, v); }
  void String(std::string_view n, std::string_view v) override { Put(texts_, n, std::string(v)); }
  void Vec2(std::string_view n, const Vector2& v) override { Put(vectors_, n, Vector3(v, 0)); }
  void Vec3(std::string_view n, const Vector3& v) override { Put(vectors_, n, v); }
  void Col(std::string_view, const Color&) override {}
  void Reference(std::string_view n, const Object* t) override { Put(refs_, n, t); }
  void BeginObject(std::string_view) override { ++depth_; }
  void EndObject() override { --depth_; }
  void BeginArray(std::string_view) override { ++depth_; }
  void EndArray() override { --depth_; }

 private:
  template <class M, class V>
  void Put(M& m, std::string_view n, V v) {
    // A top-level name described twice within one map keeps the last value. The key is copied, so
    // it doesn't depend on the describer's buffer.
    if (depth_ == 0) m[std::string(n)] = v;
  }
  template <class M>
  static typename M::mapped_type Get(const M& m, const std::string& n) {
    auto it = m.find(n);
    // ADD_FAILURE fails the test but lets it run on, so a value must still be returned: a default
    // one, such as 0 or null.
    if (it == m.end()) ADD_FAILURE() << "no described field " << n;
    return it == m.end() ? typename M::mapped_type{} : it->second;
  }
  std::map<std::string, double> numbers_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, Vector3> vectors_;
  std::map<std::string, const Object*> refs_;
  int depth_ = 0;
};

// A solid box on the "Ground" layer whose top is at topY.
inline GameObject* MakeGround(float topY = 0, Vector3 size = {200, 1, 200}, Vector3 center = {0, 0, 0}) {
  GameObject* g = GameObject::Create("Ground");
  g->layer = LayerMask::NameToLayer("Ground");
  // With topY 0 and a height of 1 the object sits at y = -0.5. center.y is not used, since topY
  // decides the height.
  g->transform()->SetPosition({center.x, topY - size.y * 0.5f, center.z});
  auto* box = g->AddComponent<BoxCollider>();
  box->SetSize(size);
  return g;
}

// The character animation contract with an "AttackBlend" of one second that the attack button
// enters, and an upper-body layer.
inline AnimatorControllerPtr CharacterAnimator() {
  // Built on the first call and then shared, so every caller gets the same controller.
  static const AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("TestCharacter");
    for (const char* f : {"MoveSide", "MoveForward", "MovementSpeed", "AttackType", "HitType"}) c->AddFloat(f);
    c->AddBool("isGrounded", true);
    c->AddBool("HandUp");
    for (const char* t : {"DoAttack", "DoHit", "StandUp"}) c->AddTrigger(t);
    AnimatorState locomotion;
    locomotion.name = "Locomotion";
    locomotion.loop = true;
    c->AddState(locomotion);
    AnimatorState attack;
    attack.name = "AttackBlend";
    attack.length = 1;
    c->AddState(attack);
    AnimatorStateTransition toAttack;
    toAttack.destination = "AttackBlend";
    toAttack.conditions = {{AnimatorConditionMode::If, "DoAttack", 0}};
    c->AddAnyStateTransition(toAttack);
    AnimatorStateTransition back;
    back.destination = "Locomotion";
    // No condition is set here, so the attack goes back to locomotion by exit time alone.
    back.hasExitTime = true;
    c->AddTransition("AttackBlend", back);
    int upper = c->AddLayer("UpperBody", 0);
    AnimatorState empty;
    empty.name = "Empty";
    empty.loop = true;
    c->AddState(empty, upper);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

}  // namespace rr::test
