// The base of the engine's long-lived systems that take part in start-up (the graphics system and
// the frame history): an initialisation hook and a second hook, both empty unless a system needs them.
#pragma once

class System
{
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    virtual void Initialize() {}
    virtual void SecondaryHook() {}
};
