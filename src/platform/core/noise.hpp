#pragma once
// Smooth noise for things that waver (a flickering flame): nearby inputs give
// nearby values, the same inputs the same value every run.
namespace engine {

// Two-dimensional gradient noise mapped to 0..1 (0.5 on whole-number points).
// Never leaves 0..1 and gives 0.5 for inputs that are not finite.
float smooth_noise(float x, float y);

}  // namespace engine
