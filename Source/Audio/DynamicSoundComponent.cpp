/*
 * Drives one sound purely by name: each action leaves as a SoundEvent, and no handle to the
 * playing sound is kept. Initialize sends Play and Shutdown sends Stop; in between, Update takes
 * one of two paths, chosen by m_usesDistance. One measures the owner against the listener, the
 * other adds up frame time until the next flip.
 */
#include "Audio/DynamicSoundComponent.h"

#include "Audio/SoundDistance.h"
#include "Audio/SoundEvent.h"
#include "Audio/SoundManager.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"

GenerateClassData(DynamicSoundComponent)

namespace
{
const char* const kGlitchParameter = "glitch";

void SendParameter(const std::string& soundName, const char* parameter, float value)
{
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::SetParameter, soundName, false, nullptr, value, parameter));
}
}  // namespace

DynamicSoundComponent::DynamicSoundComponent() : UpdateComponent(TypeInfo()) {}

DynamicSoundComponent::DynamicSoundComponent(std::string soundName, bool usesDistance)
    : UpdateComponent(TypeInfo()), m_soundName(std::move(soundName)), m_usesDistance(usesDistance)
{
}

DynamicSoundComponent::DynamicSoundComponent(const DynamicSoundComponent& other)
    : UpdateComponent(other),
      m_soundName(other.m_soundName),
      m_usesDistance(other.m_usesDistance),
      m_glitchTimer(other.m_glitchTimer)
{
}

BaseComponent* DynamicSoundComponent::Clone() const { return new DynamicSoundComponent(*this); }

void DynamicSoundComponent::Initialize() { EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, m_soundName)); }

// Stops by the current name, which must still be the one Initialize played.
void DynamicSoundComponent::Shutdown() { EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Stop, m_soundName)); }

void DynamicSoundComponent::Update(float* dt)
{
    if (m_usesDistance)
        UpdateDistance();
    else
        UpdateGlitch(*dt);
}

void DynamicSoundComponent::UpdateDistance()
{
    const GameObject* player = FindSoundListener();
    // A component used without an object has no position to measure from, so it sends nothing.
    if (player == nullptr || GetOwner() == nullptr)
        return;
    const float distance = DistanceBetween(*GetOwner(), *player);
    if (distance >= kHearingRange)
        return;
    m_lastDistance = distance;
    SendParameter(m_soundName, kDistanceParameter, DistanceParameterValue(distance));
}

void DynamicSoundComponent::UpdateGlitch(float dt)
{
    m_glitchTimer += dt;
    if (m_glitchTimer < kGlitchInterval)
        return;
    // The current value is read back, not remembered here. Starting at 0 means that a read which
    // writes nothing leads to sending 1.
    float glitch = 0.0f;
    SoundManager::GetParameter(m_soundName, kGlitchParameter, &glitch);
    SendParameter(m_soundName, kGlitchParameter, glitch == 0.0f ? 1.0f : 0.0f);
    // Time beyond the interval is dropped: a flip at 10.3 seconds still leaves a full 10 until the
    // next.
    m_glitchTimer = 0.0f;
}

void DynamicSoundComponent::Save(DataNode& node) const
{
    UpdateComponent::Save(node);
    // Neither the glitch timer nor the last distance is written.
    node.AddString("SoundName", m_soundName);
    node.AddBool("UsesDistance", m_usesDistance);
}

void DynamicSoundComponent::Load(const DataNode& node)
{
    UpdateComponent::Load(node);
    node.GetString("SoundName", m_soundName);
    node.GetBool("UsesDistance", m_usesDistance);
}
