#include "platform/core/service.hpp"

#include <algorithm>

namespace engine {

void ServiceSet::add(const std::type_info& type, std::unique_ptr<Service> service) {
  Service* raw = service.get();
  entries_.push_back({&type, std::move(service)});
  // Stable: services of equal order keep the order they were added in.
  auto at = std::upper_bound(ordered_.begin(), ordered_.end(), raw,
                             [](Service* a, Service* b) { return a->order() < b->order(); });
  ordered_.insert(at, raw);
}

void ServiceSet::clear() {
  ordered_.clear();
  // Last added goes first: later services may lean on earlier ones.
  while (!entries_.empty()) entries_.pop_back();
}

}  // namespace engine
