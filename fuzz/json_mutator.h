#pragma once
// libFuzzer's custom mutator for the data/*.json files: mostly one change of structure to a
// document that parses (a value of another kind, of an edge or absurd size, a member or
// element gone or repeated, a list emptied, a part of the file copied over another), written
// back as JSON, so the loaders behind the parser get exercised; now and then, and whenever the
// input does not parse, libFuzzer's own byte mutations, for the parser.
#include <cstddef>
#include <cstdint>

namespace rr::fuzz {

std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

}  // namespace rr::fuzz
