#include "Engine/UpdateComponent.h"

// Ignores its time step and changes nothing, so null is harmless.
void UpdateComponent::Update(float* /*dt*/) {}
