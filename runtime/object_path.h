#pragma once
// Object paths as scripts and dumps write them: names joined with "/" from the scene root
// ("HUD/PickBtn"). A bare name matches the first object of that name anywhere, in creation
// order, active or not.
#include <string>
#include <string_view>

namespace rr {

class GameObject;
class Object;
class World;

std::string ObjectPath(const GameObject& object);
// The path of a GameObject, or of a component's object; empty for anything else.
std::string ObjectPath(const Object& object);
// Null when nothing matches.
GameObject* FindObjectByPath(const World& world, std::string_view path);

}  // namespace rr
