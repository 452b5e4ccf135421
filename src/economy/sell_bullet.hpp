#pragma once
// A key name and a quantity on a shop item; data only.
#include <string>

#include "platform/core/component.hpp"

namespace game {

class Sell_Bullet : public engine::Component {
  ENGINE_COMPONENT(Sell_Bullet)
 public:
  std::string BulletName;
  int quantity = 0;

  void fields(engine::Fields& f) override;
};

}  // namespace game
