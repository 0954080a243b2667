// The component class registry: one prototype per component class, keyed by its type name.
//
// A component class's first instance enters the registry as its prototype; GenerateClassData makes
// that instance a static object, built during static initialisation before anything else can
// construct one. CreateComponent makes components by class name (as archetype and level files
// name them) by cloning the prototype. Copies never touch the registry. The registry is filled
// during static initialisation and only read afterwards, so the recorder thread's clones and
// deletions never race with it.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Tracer.h"

class BaseComponent;
class ComponentTypeInfo;

class InheritanceDataBaseComponent
{
public:
    class ComponentMissingClassData : public Tracer::Exception
    {
    public:
        explicit ComponentMissingClassData(const std::string& className)
            : Tracer::Exception("The class '" + className + "' did not call GenerateClassData in it's cpp!")
        {
        }
    };

    InheritanceDataBaseComponent() = default;
    // A copy is never a prototype.
    InheritanceDataBaseComponent(const InheritanceDataBaseComponent&) {}
    InheritanceDataBaseComponent& operator=(const InheritanceDataBaseComponent&) { return *this; }
    // A prototype that goes away (at process exit, or a test's local class) leaves the registry.
    virtual ~InheritanceDataBaseComponent();

    virtual BaseComponent* Clone() const = 0;

    // Number of registered classes.
    static unsigned GetClassCount();
    // Registered type names ("class X"), sorted.
    static std::vector<std::string> GetClassNames();

protected:
    // Enters this object as the prototype of typeName unless the name is already registered.
    void RegisterPrototype(const std::string& typeName);

private:
    const std::string* m_prototypeOf = nullptr;  // the registered name, when this is a prototype
};

// A new component of the class named className ("SpriteComponent", without "class "), cloned from
// its prototype; the caller owns it. A class without a prototype, or whose prototype clones to
// nothing, writes an error line to the tracer and raises ComponentMissingClassData.
BaseComponent* CreateComponent(const std::string& className);
// The same by type information; the message quotes the full type name ("class X").
BaseComponent* CreateComponentByType(const ComponentTypeInfo& type);
