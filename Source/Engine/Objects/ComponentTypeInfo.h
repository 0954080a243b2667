// The identity of a component class: its "class X" type name, given by the class itself.
//
// Every component class names itself with COMPONENT_TYPE as the first line of its body and defines
// its prototype with GenerateClassData in its .cpp file:
//     class SpriteComponent : public UpdateComponent
//     {
//         COMPONENT_TYPE(SpriteComponent)
//     public:
//         SpriteComponent() : UpdateComponent(TypeInfo()) {}
//         ...
//     };
//     GenerateClassData(SpriteComponent)   // in SpriteComponent.cpp, at namespace scope
// The names never come from typeid, whose names are mangled under g++.
#pragma once

#include <string>

class ComponentTypeInfo
{
public:
    explicit ComponentTypeInfo(const char* typeName) : m_typeName(typeName) {}
    ComponentTypeInfo(const ComponentTypeInfo&) = delete;
    ComponentTypeInfo& operator=(const ComponentTypeInfo&) = delete;

    // "class " followed by the class name, the key of the registry and of objects' tables.
    const std::string& GetName() const { return m_typeName; }

private:
    std::string m_typeName;
};

// Declares the static TypeInfo() and TypeName() of a component class; leaves access public.
// The information is a function-local static, so it is ready during static initialisation.
#define COMPONENT_TYPE(T)                                       \
public:                                                         \
    static const ComponentTypeInfo& TypeInfo()                  \
    {                                                           \
        static const ComponentTypeInfo info("class " #T);       \
        return info;                                            \
    }                                                           \
    static const std::string& TypeName() { return TypeInfo().GetName(); }

// Defines the class's prototype: one static instance, built during static initialisation and so
// before any other instance, which makes it the instance CreateComponent clones. Its constructor
// must not rely on other files' static objects (their initialisation order is unknown).
#define GenerateClassData(T) \
    namespace                \
    {                        \
    T g_classData_##T;       \
    }
