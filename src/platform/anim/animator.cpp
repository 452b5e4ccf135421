/*
 * Runs a graph of states whose transitions depend on named parameters and on time spent in the
 * state. Each advance adds scaled time, sends the events of the span just passed, then takes at
 * most one due transition. Names are looked up once into resolved_, which resolved() remakes on
 * demand; written_, the state serial and the count of remakes together let an unchanged animator
 * skip the search. States are entered through enter(), which renews the serial, zeroes the time
 * and sends the events at time 0.
 */
#include "platform/anim/animator.hpp"

#include <cmath>

#include "platform/anim/animation_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"
#include "platform/data/scene_file.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {

AnimParamType type_of(const std::string& name) {
  if (name == "float") return AnimParamType::Float;
  if (name == "int") return AnimParamType::Int;
  if (name == "trigger") return AnimParamType::Trigger;
  return AnimParamType::Bool;
}

std::uint64_t next_state_serial() {
  static std::uint64_t last = 0;
  return ++last;
}

// Depth first: a child's whole subtree is searched before the next sibling, so a match deep under
// the first child wins over a direct second child. The object itself is not compared.
SceneObject* find_descendant(const SceneObject& o, std::string_view name) {
  for (SceneObject* c : o.children()) {
    if (c->name() == name) return c;
    if (SceneObject* d = find_descendant(*c, name)) return d;
  }
  return nullptr;
}

}  // namespace

void BoneBinding::fields(Fields& f) { f("bone", bone)("path", path); }

void Animator::fields(Fields& f) {
  f("controller", controller)("graph", graph)("speed", speed)("bones", bones);
  // Reading may refill the lists at the same address and size, which resolved() could not tell
  // from the old ones.
  if (f.reading()) resolved_.valid = false;
}

void Animator::on_created() {
  animation_service();
  resolve_graph();
  reset_to_entry();
}

void Animator::set_graph(AnimatorGraph g) {
  graph = std::move(g);
  resolve_graph();
  reset_to_entry();
}

void Animator::on_enable() {
  animation_service().add(*this);
  if (started()) reset_to_entry();
}

void Animator::on_disable() {
  if (Engine::exists()) animation_service().remove(*this);
}

// A graph given inline wins over the named controller. A load failure is logged and leaves the
// states empty, so advance() does nothing; a graph with a problem is logged too, but kept.
void Animator::resolve_graph() {
  resolved_.valid = false;
  if (graph.empty() && !controller.empty()) {
    try {
      graph = AnimatorControllers::instance().get(controller);
    } catch (const LoadError& e) {
      log_error(std::string("Animator controller '") + controller + "': " + e.what());
    }
  }
  if (auto p = graph.problem(); !p.empty())
    log_error("Animator on '" + object().name() + "': " + p);
}

// Parameters are overwritten or added and never erased, which keeps the pointers held by handles
// and checks good, as map nodes do not move. Those the graph does not declare keep their value,
// unless they are triggers.
void Animator::reset_to_entry() {
  for (const auto& p : graph.parameters)
    params_[p.name] = {type_of(p.type), p.type == "trigger" ? 0 : p.value};
  for (auto& [name, p] : params_)
    if (p.type == AnimParamType::Trigger) p.value = 0;
  // The values above were assigned without write(), so the change is counted here by hand.
  ++written_;
  state_.clear();
  state_serial_ = next_state_serial();
  resolved_.state = -2;
  state_time_ = 0;
  if (graph.states.empty()) return;
  enter(graph.entry.empty() ? graph.states.front().name : graph.entry);
}

// The type counts only when the parameter is added: set_trigger on a declared bool sets it to 1
// but leaves it a Bool, which take() does not use up.
Animator::Param& Animator::param(std::string_view name, AnimParamType type) {
  auto it = params_.find(name);
  if (it == params_.end()) it = params_.emplace(std::string(name), Param{type, 0}).first;
  return it->second;
}

const Animator::Param* Animator::find_param(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::set_bool(std::string_view name, bool v) {
  write(param(name, AnimParamType::Bool), v);
}
void Animator::set_float(std::string_view name, float v) {
  write(param(name, AnimParamType::Float), v);
}
void Animator::set_integer(std::string_view name, int v) {
  write(param(name, AnimParamType::Int), v);
}
void Animator::set_trigger(std::string_view name) {
  write(param(name, AnimParamType::Trigger), 1);
  trigger_log_.push_back({std::string(name), Engine::exists() ? engine::time().time : 0});
}
Animator::Handle Animator::handle(std::string_view name, AnimParamType type) {
  Handle h;
  h.param_ = &param(name, type);
  return h;
}
void Animator::reset_trigger(std::string_view name) {
  write(param(name, AnimParamType::Trigger), 0);
}

bool Animator::get_bool(std::string_view name) const {
  const Param* p = find_param(name);
  return p && p->value != 0;
}
float Animator::get_float(std::string_view name) const {
  const Param* p = find_param(name);
  return p ? static_cast<float>(p->value) : 0.f;
}
int Animator::get_integer(std::string_view name) const {
  const Param* p = find_param(name);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
bool Animator::trigger_set(std::string_view name) const { return get_bool(name); }
bool Animator::has_parameter(std::string_view name) const { return find_param(name) != nullptr; }
std::optional<AnimParamType> Animator::parameter_type(std::string_view name) const {
  const Param* p = find_param(name);
  return p ? std::optional(p->type) : std::nullopt;
}

double Animator::state_length() const {
  const AnimState* s = current();
  return s ? s->length : 0;
}

double Animator::normalized_time() const {
  const double len = state_length();
  return len > 0 ? state_time_ / len : 0;
}

// An unknown state is ignored. Events between 0 and the target are not sent: 0.5 in a 2 second
// state starts at 1 second, and enter() has sent only those at time 0.
void Animator::play(std::string_view state, double normalized) {
  if (!graph.state(state)) return;
  enter(std::string(state));
  state_time_ = normalized * state_length();
}

// The first binding of that name decides: whatever its path yields is returned, with no fallback
// to the search by name.
SceneObject* Animator::bone(std::string_view name) const {
  for (const auto& b : bones)
    if (b.bone == name) return object().find(b.path);
  return find_descendant(object(), name);
}

bool Animator::set_bone_local_rotation(std::string_view name, const Quat& rotation) {
  SceneObject* b = bone(name);
  if (b) b->transform().set_local_rotation(rotation);
  return b != nullptr;
}

int Animator::state_index(std::string_view name) const {
  for (std::size_t i = 0; i < graph.states.size(); ++i)
    if (graph.states[i].name == name) return static_cast<int>(i);
  return -2;
}

// Made again when the graph's lists move or change size, or a parameter was added,
// so names are not compared every frame.
const Animator::Resolved& Animator::resolved() const {
  // Address and size show lists that were replaced or grown; the parameter count shows that a
  // parameter missing from a condition may now exist.
  Resolved& r = resolved_;
  if (r.valid && r.states == graph.states.data() && r.transitions == graph.transitions.data() &&
      r.state_count == graph.states.size() && r.transition_count == graph.transitions.size() &&
      r.param_count == params_.size())
    return r;
  r.valid = true;
  ++r.made;
  r.states = graph.states.data();
  r.transitions = graph.transitions.data();
  r.state_count = graph.states.size();
  r.transition_count = graph.transitions.size();
  r.param_count = params_.size();
  r.links.clear();
  r.checks.clear();
  for (const auto& t : graph.transitions) {
    Link& l = r.links.emplace_back();
    l.from = std::string_view(t.from) == "Any" ? -1 : state_index(t.from);
    l.to = state_index(t.to);
    l.first = r.checks.size();
    l.count = t.conditions.size();
    for (const auto& c : t.conditions) {
      auto it = params_.find(c.parameter);
      r.checks.push_back(
          {it == params_.end() ? nullptr : const_cast<Param*>(&it->second), test_of(c.mode)});
    }
  }
  index_by_state(r);
  r.state = state_index(state_);
  return r;
}

// Groups the links by source state in graph order, since the first due one wins. With states A, B,
// C and transitions 0: A to B, 1: B to C, 2: A to C, from_state is {0, 2, 1} and from_first {0, 2,
// 3, 3}, so A owns entries 0 and 1, B entry 2, and C none. A link from an unknown state lands in
// neither list.
void Animator::index_by_state(Resolved& r) const {
  r.from_any.clear();
  r.from_state.clear();
  r.from_first.assign(1, 0);
  r.timed.assign(graph.states.size(), false);
  bool any_timed = false;
  for (std::size_t k = 0; k < r.links.size(); ++k)
    if (r.links[k].from == -1) {
      r.from_any.push_back(k);
      any_timed = any_timed || graph.transitions[k].hasExitTime;
    }
  for (int s = 0; s < static_cast<int>(graph.states.size()); ++s) {
    // A timed transition from any state can leave this one too, so a single one makes every state
    // timed.
    bool timed = any_timed;
    for (std::size_t k = 0; k < r.links.size(); ++k)
      if (r.links[k].from == s) {
        r.from_state.push_back(k);
        timed = timed || graph.transitions[k].hasExitTime;
      }
    r.from_first.push_back(r.from_state.size());
    r.timed[static_cast<std::size_t>(s)] = timed;
  }
}

const AnimState* Animator::current() const {
  const Resolved& r = resolved();
  return r.state >= 0 ? &graph.states[static_cast<std::size_t>(r.state)] : nullptr;
}

Animator::Test Animator::test_of(std::string_view mode) {
  using T = Test;
  if (mode == "if") return T::If;
  if (mode == "ifNot") return T::IfNot;
  if (mode == "greater") return T::Greater;
  if (mode == "less") return T::Less;
  if (mode == "equals") return T::Equals;
  if (mode == "notEqual") return T::NotEqual;
  // None never holds, so a condition with an unknown mode blocks its transition.
  return T::None;
}

bool Animator::holds(const Check& c, double threshold) const {
  // A parameter that does not exist counts as 0, so "ifNot" holds for it, and "less" holds against
  // a threshold of 1.
  const double v = c.param ? c.param->value : 0;
  switch (c.test) {
    case Test::If:
      return v != 0;
    case Test::IfNot:
      return v == 0;
    case Test::Greater:
      return v > threshold;
    case Test::Less:
      return v < threshold;
    case Test::Equals:
      return v == threshold;
    case Test::NotEqual:
      return v != threshold;
    case Test::None:
      break;
  }
  return false;
}

// Transitions from any state are checked first, then the current state's, in order.
int Animator::due_transition(double normalized) const {
  const Resolved& r = resolved();
  // The state is known: only the transitions that can leave it are looked at,
  // and only theirs need to match the lists made of them.
  if (r.state >= 0) {
    if (still_quiet(r)) return -1;
    if (!candidates_match(r)) {
      resolved_.valid = false;  // a transition's conditions were edited in place
      // One repeat is enough: the remade links take their counts from the graph as it is now.
      return due_transition(normalized);
    }
    for (std::size_t k : r.from_any)
      if (due(k, normalized, r)) return static_cast<int>(k);
    const auto s = static_cast<std::size_t>(r.state);
    for (std::size_t j = r.from_first[s]; j < r.from_first[s + 1]; ++j)
      if (due(r.from_state[j], normalized, r)) return static_cast<int>(r.from_state[j]);
    quiet_ = {written_, state_serial_, r.made};
    return -1;
  }
  for (std::size_t k = 0; k < graph.transitions.size(); ++k)
    if (!link_matches(r, k)) {
      resolved_.valid = false;
      return due_transition(normalized);
    }
  // A state the graph does not have (an event swapped the graph) is matched by name.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < graph.transitions.size(); ++k) {
      const AnimTransition& t = graph.transitions[k];
      const Link& l = r.links[k];
      const bool from_any = l.from == -1;
      if (from_any != (pass == 0)) continue;
      if (!from_any && t.from != state_) continue;
      if (from_any && t.to == state_ && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && normalized < t.exitTime) continue;
      bool all = true;
      for (std::size_t c = 0; c < t.conditions.size(); ++c)
        all = all && holds(r.checks[l.first + c], t.conditions[c].threshold);
      if (all) return static_cast<int>(k);
    }
  }
  return -1;
}

// Comparing the serial rather than the name also notices a state that was entered again.
bool Animator::still_quiet(const Resolved& r) const {
  return !r.timed[static_cast<std::size_t>(r.state)] && quiet_.written == written_ &&
         quiet_.serial == state_serial_ && quiet_.made == r.made;
}

// Whether a transition still has the conditions its link was made for.
bool Animator::link_matches(const Resolved& r, std::size_t k) const {
  return r.links[k].count == graph.transitions[k].conditions.size();
}

// Walking every transition of the graph each frame would read each one's
// memory, for the few that can be taken from here.
bool Animator::candidates_match(const Resolved& r) const {
  for (std::size_t k : r.from_any)
    if (!link_matches(r, k)) return false;
  const auto s = static_cast<std::size_t>(r.state);
  for (std::size_t j = r.from_first[s]; j < r.from_first[s + 1]; ++j)
    if (!link_matches(r, r.from_state[j])) return false;
  return true;
}

// A transition of the known state's (or from any state) that is due now.
bool Animator::due(std::size_t k, double normalized, const Resolved& r) const {
  const AnimTransition& t = graph.transitions[k];
  const Link& l = r.links[k];
  // Without this, a condition that stays true would enter the same state again on each check and
  // keep it at its start.
  if (l.from == -1 && l.to == r.state && !t.canTransitionToSelf) return false;
  if (t.hasExitTime && normalized < t.exitTime) return false;
  bool all = true;
  for (std::size_t c = 0; c < t.conditions.size(); ++c)
    all = all && holds(r.checks[l.first + c], t.conditions[c].threshold);
  return all;
}

// The overshoot is worked out before enter(), which resets the time and changes state_length(). In
// a 2 second state with exit time 1, reaching 2.1 leaves 0.1, and the next state begins there.
void Animator::take(int k) {
  const AnimTransition& t = graph.transitions[static_cast<std::size_t>(k)];
  const Resolved& r = resolved();
  // A transition uses up the triggers it waited for.
  for (std::size_t c = 0; c < t.conditions.size(); ++c)
    if (Param* p = r.checks[r.links[static_cast<std::size_t>(k)].first + c].param;
        p && p->type == AnimParamType::Trigger)
      write(*p, 0);
  // Time past the exit time goes on in the next state, so chains of timed states
  // keep their lengths whatever the frame time.
  const double overshoot = t.hasExitTime ? state_time_ - t.exitTime * state_length() : 0;
  enter(t.to);
  const AnimState* next = current();
  if (overshoot > 0 && next) {
    // enter() already sent the events at 0, so this range starts after 0 and does not repeat them.
    fire_events(*next, 0, overshoot);
    state_time_ = overshoot;
  }
}

void Animator::enter(const std::string& state) {
  state_ = state;
  state_serial_ = next_state_serial();
  resolved();
  // resolved() sets this index only when it remakes the lists, so it is stored here for the usual
  // case that they are kept.
  resolved_.state = state_index(state_);
  state_time_ = 0;
  // Starting at -1 takes in events at time 0, which the next advance, its range open at the start,
  // would leave out.
  if (const AnimState* s = current()) fire_events(*s, -1, 0);
}

void Animator::fire_events(const AnimState& s, double from, double to) {
  if (s.events.empty()) return;
  // Past the end the range is empty: with length 2, a step from 3 to 4 asks for times after 3 up
  // to 2. An event exactly at 2 is sent by the step that reaches it.
  if (!s.loop || s.length <= 0) {
    fire_clip_events(s.events, from, std::min(to, s.length), object());
    return;
  }
  // A looping state fires its events once per pass.
  const double cycle_from = from < 0 ? -1 : std::fmod(from, s.length);
  // The start of -1 is raised to 0, so entering a state does not count as a pass. With length 2,
  // going from 1.5 to 2.5 gives one pass, sent as times after 1.5 up to 2, then 0 to 0.5.
  const double passes = std::floor(to / s.length) - std::floor(std::max(from, 0.0) / s.length);
  const double cycle_to = std::fmod(to, s.length);
  if (passes == 0) {
    fire_clip_events(s.events, cycle_from, cycle_to, object());
    return;
  }
  fire_clip_events(s.events, cycle_from, s.length, object());
  // Including 0 covers a step that ends exactly on the seam, where cycle_to is 0; the next step
  // starts after 0 and does not send it again.
  fire_clip_events(s.events, -1, cycle_to, object());
}

void Animator::advance(double dt) {
  const AnimState* s = current();
  if (!s) return;
  const double before = state_time_;
  state_time_ += dt * speed * s->speed;
  fire_events(*s, before, state_time_);
  // The time is read again after the events, as a receiver may have called play() and moved the
  // animator to another state.
  if (const int t = due_transition(normalized_time()); t >= 0) take(t);
}

}  // namespace engine
