// Components and helpers for the tests of game objects, their manager and the data files: probe
// components that write their life-cycle calls into one log and can run a test's action from
// inside a call, and an archetype table filled for the length of a test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Objects/BaseComponent.h"
#include "Engine/Engine.h"
#include "Engine/Objects/UpdateComponent.h"

// The calls of every probe, as "<object>/<component>.<call>"; cleared by ClearProbeLog.
std::vector<std::string>& ProbeLog();
void ClearProbeLog();
// The log lines that end in suffix, in order.
std::vector<std::string> ProbeLines(const std::string& suffix);

// An update component that logs init, shutdown, update and delete (when owned) and runs the
// action set for a call from inside it. "Value" is read by Load; each Load is counted.
class ObjectTestProbe : public UpdateComponent
{
    COMPONENT_TYPE(ObjectTestProbe)
public:
    using Action = std::function<void(ObjectTestProbe&)>;

    ObjectTestProbe();
    ObjectTestProbe(const ObjectTestProbe& other) = default;
    ~ObjectTestProbe() override;
    BaseComponent* Clone() const override { return new ObjectTestProbe(*this); }
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    float value = 0.0f;
    int loads = 0;
    Action onInitialize;
    Action onUpdate;

private:
    void Log(const char* call) const;
};

// A component without an update, holding one value that Load reads from "Value".
class ObjectTestMarker : public BaseComponent
{
    COMPONENT_TYPE(ObjectTestMarker)
public:
    ObjectTestMarker();
    ObjectTestMarker(const ObjectTestMarker& other) = default;
    BaseComponent* Clone() const override { return new ObjectTestMarker(*this); }
    void Load(const DataNode& node) override;
    void Save(DataNode& node) const override;

    float value = 0.0f;
};

// Adds archetypes to the engine's table; the engine deletes their prototypes.
void AddTestArchetype(Engine& engine, const std::string& name, std::vector<BaseComponent*> prototypes,
                      bool collatable = false);
