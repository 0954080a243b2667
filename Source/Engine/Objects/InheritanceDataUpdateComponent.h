// The update-class registry: beside the component class registry (InheritanceDataBaseComponent.h),
// the first instance of every update-component class enters a second registry of the same shape,
// keyed by the same type name and holding that instance's update part. The game creates and frees
// it but never looks anything up in it; its listing is for tests and tools. Like the first, it is
// filled during static initialisation and only read afterwards.
#pragma once

#include <string>
#include <vector>

class InheritanceDataUpdateComponent
{
public:
    InheritanceDataUpdateComponent() = default;
    // A copy is never a prototype.
    InheritanceDataUpdateComponent(const InheritanceDataUpdateComponent&) {}
    InheritanceDataUpdateComponent& operator=(const InheritanceDataUpdateComponent&) { return *this; }
    // A prototype that goes away leaves the registry.
    virtual ~InheritanceDataUpdateComponent();

    // Number of registered update-component classes.
    static unsigned GetUpdateClassCount();
    // Their type names ("class X"), sorted.
    static std::vector<std::string> GetUpdateClassNames();
    // The registered update part of the class with that type name; null when there is none.
    static const InheritanceDataUpdateComponent* FindUpdatePrototype(const std::string& typeName);

protected:
    // Enters this object under typeName unless the name is already registered.
    void RegisterUpdatePrototype(const std::string& typeName);

private:
    const std::string* m_prototypeOf = nullptr;  // the registered name, when this is a prototype
};
