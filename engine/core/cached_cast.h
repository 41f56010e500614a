#pragma once
// dynamic_cast with its answer kept per dynamic type. Whether an object holds a T, and where,
// depends only on the object's most derived type, so only the first cast from each type walks
// the class tree (and compares type names); later ones are a table look-up. The lookups by
// type over a scene's components (GetComponent and its kin, Ref to an interface) use it.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace rr {

namespace cached_cast_detail {
struct Entry {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;  // from the object to its T, or kNotA
};
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
inline constexpr int kEntryBits = 4;
}  // namespace cached_cast_detail

// The same result as dynamic_cast<T*>(object), null for null.
template <class T, class From>
T* CachedCast(From* object) {
  using namespace cached_cast_detail;
  if constexpr (std::is_base_of_v<T, From>) {
    return object;
  } else {
    if (!object) return nullptr;
    const std::type_info* type = &typeid(*object);
    // Direct mapped, one table per target type and thread; a clash only costs a real cast.
    thread_local Entry table[1 << kEntryBits];
    const auto slot =
        static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - kEntryBits));
    Entry& e = table[slot];
    char* const base = reinterpret_cast<char*>(object);
    if (e.type != type) {
      T* cast = dynamic_cast<T*>(object);
      e.type = type;
      e.offset = cast ? reinterpret_cast<char*>(cast) - base : kNotA;
      return cast;
    }
    return e.offset == kNotA ? nullptr : reinterpret_cast<T*>(base + e.offset);
  }
}

}  // namespace rr
