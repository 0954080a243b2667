#include "Audio/SoundCore.h"

SoundCore::SoundCore(AudioOutputChoice output) { m_system.Initialize(kChannelCount, output); }

SoundCore::~SoundCore()
{
    // The tables point into the system: empty them before it frees what they point at.
    m_groups.clear();
    m_instances.clear();
    m_banks.clear();
    m_system.Release();
}
