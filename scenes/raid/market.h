#pragma once
// The market: a strip of rots bought with coins (data/rot_catalogue.json, "market"), each with a
// navigation agent, off until bought, that walks it home.
namespace rr {

class Transform;

// Call before the navigation mesh is baked.
void BuildMarket(Transform& env);

}  // namespace rr
