#include "Graphics/CreatePicture.h"

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/Gpu/TextureLoader.h"

namespace
{
constexpr int kPictureLayer = 12;
constexpr int kFullScreenLayer = 14;
// In screen space the window spans -1 to 1: a scale of 2 covers it.
constexpr float kFullScreenScale = 2.0f;
constexpr std::size_t kPictureReserve = 2;
}  // namespace

GameObject* CreatePicture(GameState* state, const std::string& textureName, const Transformation& transformation,
                          bool fullScreen)
{
    // An engine without a window (the logic tests) has no texture loader: the picture then keeps
    // the asked-for size instead of the texture's proportions.
    Transformation fitted(transformation);
    if (TextureLoader* loader = GetEngine()->GetGraphicsSystem().GetTextureLoader())
    {
        const TextureData& texture = loader->GetTexture(textureName);
        const float w = static_cast<float>(texture.width);
        const float h = static_cast<float>(texture.height);
        const glm::vec3& scale = transformation.GetScale();
        if (h / scale.y > w / scale.x)
            fitted.SetScaleOnX(scale.y * (w / h));
        else
            fitted.SetScaleOnY(scale.x * (h / w));
    }

    GameObject* picture = state->GetData()->GetObjectManager().CreateObject(textureName, kPictureReserve, fitted);
    picture->AddComponent(new SpriteComponent(textureName, fullScreen ? kFullScreenLayer : kPictureLayer,
                                              {1.0f, 1.0f, 1.0f, 1.0f}, "Default"),
                          "Default");
    if (fullScreen)
        picture->GetComponent<TransformComponent>("Default")->SetScale(kFullScreenScale, kFullScreenScale);
    return picture;
}
