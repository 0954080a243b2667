/*
 * Gives components an empty frame update that derived classes may override.
 */
#include "Engine/Objects/UpdateComponent.h"

void UpdateComponent::Update(float* /*dt*/) {}
