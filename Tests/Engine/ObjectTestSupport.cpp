/*
 * Initialize and Update append their log line before they run the test's action, so lines logged
 * by calls made inside the action follow the line of the call that ran it. The log is one static
 * vector that lives on from test to test, so a test that counts lines has to clear it first.
 */
#include "ObjectTestSupport.h"

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"

GenerateClassData(ObjectTestProbe)
GenerateClassData(ObjectTestMarker)

std::vector<std::string>& ProbeLog()
{
    static std::vector<std::string> log;
    return log;
}

void ClearProbeLog()
{
    ProbeLog().clear();
}

std::vector<std::string> ProbeLines(const std::string& suffix)
{
    std::vector<std::string> lines;
    for (const std::string& line : ProbeLog())
    {
        // The size test comes first because the unsigned subtraction would wrap for a line shorter
        // than the suffix. With suffix "A.init", the line "Gun/A.init" is compared from position
        // 10 - 6 = 4. An empty suffix matches every line.
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            lines.push_back(line);
    }
    return lines;
}

ObjectTestProbe::ObjectTestProbe() : UpdateComponent(TypeInfo()) {}

ObjectTestProbe::~ObjectTestProbe()
{
    // Prototypes and unowned clones stay silent: the log may be gone when they are destroyed.
    if (GetOwner())
        Log("delete");
}

BaseComponent* ObjectTestProbe::CopyStateFrom(const BaseComponent* other)
{
    // The cast is unchecked, so other must be an ObjectTestProbe. Only value is carried over; the
    // load count and the actions stay as they were.
    value = static_cast<const ObjectTestProbe*>(other)->value;
    return this;
}

void ObjectTestProbe::Log(const char* call) const
{
    // Needs an owner, since its name starts the line; the destructor checks for one before it
    // logs.
    ProbeLog().push_back(GetOwner()->GetName() + "/" + GetName() + "." + call);
}

void ObjectTestProbe::Initialize()
{
    Log("init");
    if (onInitialize)
        onInitialize(*this);
}

void ObjectTestProbe::Shutdown()
{
    Log("shutdown");
}

void ObjectTestProbe::Update(float* /*dt*/)
{
    Log("update");
    if (onUpdate)
        onUpdate(*this);
}

void ObjectTestProbe::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddFloat("Value", value);
}

void ObjectTestProbe::Load(const DataNode& node)
{
    node.GetFloat("Value", value);
    ++loads;
}

ObjectTestMarker::ObjectTestMarker() : BaseComponent(TypeInfo()) {}

void ObjectTestMarker::Load(const DataNode& node)
{
    node.GetFloat("Value", value);
}

void ObjectTestMarker::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddFloat("Value", value);
}

void AddTestArchetype(Engine& engine, const std::string& name, std::vector<BaseComponent*> prototypes, bool collatable)
{
    ArchetypeEntry& entry = engine.GetArchetypeTable()[name];
    entry.prototypes = std::move(prototypes);
    entry.collatable = collatable;
}
