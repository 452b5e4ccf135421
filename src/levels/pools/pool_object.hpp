#pragma once

namespace game {

// A component of a pooled animal that wants to know each time it is handed out.
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual void OnObjectSpawn() = 0;
};

// A component of a pooled animal that knows its copy is spent (killed): the
// pool treats such a copy like a removed one and never hands out a corpse.
class IPoolSpent {
 public:
  virtual ~IPoolSpent() = default;
  virtual bool IsSpent() const = 0;
};

}  // namespace game
