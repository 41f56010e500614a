#pragma once
// The runner's JSON state dump: time, scene, every preference, the log and every object with
// its path, active flags, pose and each component's described state keyed by type name (a
// second component of the same type is keyed "Type#2", and so on).
#include <filesystem>
#include <string>

namespace rr {

class World;

std::string StateDumpJson(World& world);
// False (and *error says why) when the file cannot be written.
bool WriteStateDump(World& world, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace rr
