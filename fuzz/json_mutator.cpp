/*
 * Parses the input, alters random places in the tree and writes the result back into libFuzzer's
 * buffer. Collect lists a pointer to every value along with its parent, and Mutate applies one
 * kind of edit to one of them. Those pointers hold only until the tree changes shape, so the list
 * is rebuilt for each edit. The choices made here come from one generator seeded by the caller.
 */
#include "fuzz/json_mutator.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace rr::fuzz {
namespace {

using Json = nlohmann::json;

// A place in the tree, pointing into the document without owning it. key has a meaning only under
// an object and index only under an array; the removal case picks between them by the parent's
// kind.
struct Node {
  Json* value;
  Json* parent;  // null for the root
  std::string key;
  std::size_t index;
};

// Adds j before its children, so the list holds at least the root and the modulo draws in Pick and
// Mutate never divide by zero.
void Collect(Json& j, Json* parent, std::string key, std::size_t index, std::vector<Node>& out) {
  out.push_back({&j, parent, std::move(key), index});
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) Collect(*it, &j, it.key(), 0, out);
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) Collect(j[i], &j, {}, i, out);
  }
}

// Numbers at the edges of what the game reads: signs, whole and not, 32-bit and float limits.
const double kNumbers[] = {0, -0.0, 1, -1, 0.5, -0.5, 7, -50000, 1e9, 1e9 + 1, 2147483647.0, 2147483648.0,
                           -2147483648.0, -2147483649.0, 4294967296.0, 1e10, 1e15, 1e300, -1e300,
                           3.4028234663852886e38, 3.5e38, 1e-45, 1e-300, 0.1, 100000, 100001, -100001};
const char* const kStrings[] = {"", "0", "1200", "x", "#", "#fff", "#ff00ff", "#ff00ff80", "#zzzzzz",
                                "\xc3\xa9", "CollectRots", "Common", "null", "-1"};

// Returns a copy, so a part can be placed inside itself or over one of its ancestors without being
// destroyed while it is read.
Json Pick(std::mt19937& rng, const std::vector<Node>& nodes) { return *nodes[rng() % nodes.size()].value; }

void Mutate(std::mt19937& rng, std::vector<Node>& nodes) {
  Node& n = nodes[rng() % nodes.size()];
  Json& v = *n.value;
  // An edit that does not fit the drawn value, such as removing the root or nudging a boolean,
  // leaves the document as it was.
  switch (rng() % 9) {
    case 0:
      v = kNumbers[rng() % std::size(kNumbers)];
      break;
    case 1:
      v = rng() % 4 == 0 ? std::string(1 + rng() % 400, 'a') : std::string(kStrings[rng() % std::size(kStrings)]);
      break;
    case 2:
      v = rng() % 3 == 0 ? Json(nullptr) : Json(rng() % 2 == 0);
      break;
    case 3:
      v = rng() % 2 ? Json::array() : Json::object();
      break;
    case 4:  // gone
      if (!n.parent) break;
      if (n.parent->is_object())
        n.parent->erase(n.key);
      else
        n.parent->erase(n.index);
      break;
    case 5:  // a list grows or empties
      if (v.is_array() && !v.empty()) {
        if (rng() % 3 == 0)
          v.clear();
        else
          for (unsigned i = 0, times = 1 + rng() % 8; i < times; ++i) v.push_back(v[rng() % v.size()]);
      } else if (v.is_object()) {
        v["extra"] = Pick(rng, nodes);
      }
      break;
    case 6:  // another part of the file in this place
      v = Pick(rng, nodes);
      break;
    case 7:  // a number nudged
      if (v.is_number()) {
        const double d = v.get<double>();
        // For 6 the choices are -6, 60, 7, 5, 2 and 6000000. They are stored as doubles, so a
        // whole number also loses its integer type.
        const double nudged[] = {-d, d * 10, d + 1, d - 1, d / 3, d * 1e6};
        v = nudged[rng() % std::size(nudged)];
      } else if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty()) s.erase(rng() % s.size(), 1);
        v = s;
      }
      break;
    default:  // a number given as text, or text as a number
      if (v.is_number())
        v = v.dump();
      else if (v.is_string())
        v = kNumbers[rng() % std::size(kNumbers)];
      break;
  }
}

}  // namespace

std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  std::mt19937 rng(seed);
  if (rng() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  // The last two arguments turn a syntax error into a discarded value instead of an exception, and
  // let comments through.
  Json doc = Json::parse(data, data + size, nullptr, false, true);
  if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
  // One to three changes, each from a fresh walk (an earlier one may have removed nodes).
  for (unsigned i = 0, changes = 1 + rng() % 3; i < changes; ++i) {
    std::vector<Node> nodes;
    Collect(doc, nullptr, {}, 0, nodes);
    Mutate(rng, nodes);
  }
  // Invalid UTF-8 inside strings is replaced, since the default handler would throw here.
  const std::string text = doc.dump(rng() % 2 ? -1 : 1, ' ', false, Json::error_handler_t::replace);
  // data is still untouched at this point, so the fallback works on the original input.
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace rr::fuzz
