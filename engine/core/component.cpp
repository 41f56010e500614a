/*
 * Passes a component's requests on to the world, reached through the owning object. Enabling goes
 * to the world itself, timed sequences to its coroutine scheduler and delayed calls to its
 * invokes, both filed under the behaviour's id so they can be stopped together. The Component
 * methods accept a missing owner, while the Behaviour calls that reach the world dereference it
 * and so need a component that is already attached.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::ObjectName() const {
  static const std::string none;
  return owner_ ? owner_->name : none;
}

// Demangles once per dynamic type, then answers from the map; rr::Transform gives Transform. The
// returned reference survives later insertions because unordered_map keeps its elements in place.
const std::string& Component::TypeName() const {
  static std::unordered_map<std::type_index, std::string> names;
  auto [it, inserted] = names.try_emplace(std::type_index(typeid(*this)));
  if (inserted) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : typeid(*this).name();
    // The demangler's buffer comes from malloc; full already holds a copy, and free accepts null.
    std::free(demangled);
    auto colon = full.rfind("::");
    it->second = colon == std::string::npos ? full : full.substr(colon + 2);
  }
  return it->second;
}

void Component::SetEnabled(bool value) {
  if (owner_) owner_->world().SetComponentEnabled(this, value);
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->tag == tag; }

Behaviour::~Behaviour() = default;

CoroutineHandle Behaviour::StartCoroutine(Coroutine sequence) {
  return gameObject()->world().coroutines().Start(*this, std::move(sequence));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
  if (handle) gameObject()->world().coroutines().Stop(handle.id);
}

void Behaviour::StopAllCoroutines() { gameObject()->world().coroutines().StopAll(id()); }

void Behaviour::Invoke(std::string_view name, std::function<void()> fn, float delay) {
  // A repeat of 0 makes this a one-time call.
  gameObject()->world().invokes().Add(id(), name, std::move(fn), delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float repeatRate) {
  gameObject()->world().invokes().Add(id(), name, std::move(fn), delay, repeatRate);
}

void Behaviour::CancelInvoke() { gameObject()->world().invokes().Cancel(id()); }
void Behaviour::CancelInvoke(std::string_view name) { gameObject()->world().invokes().Cancel(id(), name); }
bool Behaviour::IsInvoking() const { return gameObject()->world().invokes().IsInvoking(id()); }
bool Behaviour::IsInvoking(std::string_view name) const {
  return gameObject()->world().invokes().IsInvoking(id(), name);
}

}  // namespace rr
