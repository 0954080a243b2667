#include "Gameplay/TimeControl/ObjectSnapshot.h"

#include "Engine/Objects/GameObject.h"

ObjectSnapshot::ObjectSnapshot(GameObject* object, int lifeState, std::shared_ptr<const ComponentList> components)
    : m_object(object), m_lifeState(lifeState), m_components(std::move(components))
{
}

const ObjectSnapshot::ComponentList& ObjectSnapshot::GetComponents() const
{
    static const ComponentList kNone;
    return m_components ? *m_components : kNone;
}

int ObjectSnapshot::RestoreComponents() const
{
    int restored = 0;
    for (const ComponentSnapshot& recorded : GetComponents())
    {
        if (!m_object->HasComponentByTypeName(recorded.GetTypeName(), recorded.GetComponentName()))
            continue;
        recorded.RestoreInto(*m_object->GetComponentByTypeName(recorded.GetTypeName(), recorded.GetComponentName()));
        ++restored;
    }
    return restored;
}
