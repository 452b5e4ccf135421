#pragma once

namespace game {

// A component of a pooled animal that wants to know each time it is handed out.
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual void OnObjectSpawn() = 0;
};

}  // namespace game
