// Emptying every render layer without freeing what the layers' holders still point at.
#include "Graphics/GraphicsSystem.h"

void GraphicsSystem::ClearLayers()
{
    for (RenderLayer& layer : m_layers)
    {
        for (auto& group : layer.textureGroups)
        {
            m_clearedSprites.insert(m_clearedSprites.end(), group.second.begin(), group.second.end());
            group.second.clear();
        }
        m_clearedSprites.insert(m_clearedSprites.end(), layer.rectangles.begin(), layer.rectangles.end());
        layer.rectangles.clear();
        layer.skeletons.clear();
    }
}
