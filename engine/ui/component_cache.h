#pragma once
// A remembered GetComponent<T>() on one object, looked up again whenever that object or its
// component list changes. Layout and hit tests ask the same questions many times a frame.
#include <cstddef>

#include "engine/core/game_object.h"

namespace rr {

template <class T>
class ComponentCache {
 public:
  T* Get(const GameObject& g) const {
    if (owner_ != g.id() || count_ != g.components().size()) {
      owner_ = g.id();
      count_ = g.components().size();
      found_ = g.GetComponent<T>();
    }
    return found_.get();
  }

 private:
  mutable ObjectId owner_;
  mutable std::size_t count_ = 0;
  mutable Ref<T> found_;
};

}  // namespace rr
