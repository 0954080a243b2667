/*
 * Moves one column of pictures by a common step per frame, in two phases parted by m_turnedAround:
 * up until the team picture reaches y = 0, then to and fro in growing steps until it falls below
 * m_endLimit. m_timer counts seconds for the pauses and the effect, while m_speed counts pixels
 * per frame. OnLoad resets the phases and OnInitialize places the column, so both must come before
 * OnUpdate.
 */
#include "GameStates/Menus/CreditsGameState.h"

#include <string>

#include "Audio/StaticSoundComponent.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "Graphics/CreatePicture.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"

namespace
{
// Callers use the result without a test, so the object must carry a TransformComponent named
// "Default".
TransformComponent* TransformOf(GameObject* object) { return object->GetComponent<TransformComponent>("Default"); }
}  // namespace

CreditsGameState::CreditsGameState() : GameState(kStateMenu, new GameStateBaseData(true)) {}

void CreditsGameState::OnLoad()
{
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    if (TextureLoader* textures = graphics.GetTextureLoader())
    {
        textures->LoadFolder("Credits");
        textures->FinishLoads();
    }
    GetData()->CreateDefaultCamera();
    m_turnedAround = false;
    m_speed = kStartSpeed;
    m_left = false;
    m_timer = 0.0f;
    graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, false, GraphicsSystem::kAllLayers);
    graphics.SetBloomEnabled(false);
}

void CreditsGameState::OnInitialize()
{
    const glm::vec2 size = screen::WindowSize();
    const int height = static_cast<int>(screen::WindowHeight());
    GameObjectManager& objects = GetData()->GetObjectManager();
    for (int i = 0; i < kSlideCount; ++i)
    {
        RetireScreenObject(objects, m_slides[i]);
        // Each slide starts one window height below the one before: at 1080 high with no offset,
        // the third (i = 2) sits at -2160.
        const float y = m_scrollOffset - static_cast<float>(i) * size.y;
        m_slides[i] = CreatePicture(this, "Slide" + std::to_string(i + 1) + ".jpg",
                                    Transformation({0.0f, y}, 0.0f, size), false);
    }
    // Just past the last slide: at 1080 high this is -8640, which 4.5 pixels a frame cover in 1920
    // frames, or 32 seconds at 60 per second.
    m_endLimit = -(kSlideCount * height);
    RetireScreenObject(objects, m_teamLogo);
    m_teamLogo = CreatePicture(this, "TeamLogo.jpg",
                               Transformation({0.0f, static_cast<float>(m_endLimit)}, 0.0f, size), false);
    m_teamLogo->AddComponent(new StaticSoundComponent("music/music_credits", true, EventableSounds::Credits),
                             "Default");
}

void CreditsGameState::OnShutdown()
{
    GameObjectManager& objects = GetData()->GetObjectManager();
    for (GameObject*& slide : m_slides)
        RetireScreenObject(objects, slide);
    RetireScreenObject(objects, m_teamLogo);
}

void CreditsGameState::MoveAll(float dy)
{
    for (GameObject* slide : m_slides)
        TransformOf(slide)->SetTranslationY(TransformOf(slide)->GetTranslation().y + dy);
    TransformOf(m_teamLogo)->SetTranslationY(TransformOf(m_teamLogo)->GetTranslation().y + dy);
}

void CreditsGameState::Leave()
{
    if (m_left)
        return;
    m_left = true;
    ::PopGameState();
}

void CreditsGameState::OnUpdate(float* dt)
{
    using namespace screen;
    if (KeyTriggered(kKeyEnter) || KeyTriggered(kKeyEscape) || PadTriggered(kPadB) || PadTriggered(kPadStart))
        Leave();
    m_timer += *dt;
    // MoveAll dereferences the pictures untested; the team picture is made last, so its presence
    // stands for the slides too. m_left stops the motion once the pop is asked for.
    if (!m_left && m_teamLogo != nullptr && m_timer > kPause)
    {
        if (!m_turnedAround)
        {
            m_scrollOffset += m_speed;
            MoveAll(m_speed);
            if (TransformOf(m_teamLogo)->GetTranslation().y >= 0.0f)
            {
                m_turnedAround = true;
                // Zeroed so that kPause is waited out again before the shaking.
                m_timer = 0.0f;
            }
        }
        else
        {
            // The negative factor flips the direction each frame and lengthens the step by 5%:
            // 4.5, -4.725, 4.961. From y = 0 at 1080 high, the swing passes -8640 on its 169th
            // frame.
            m_speed *= kShakeGrowth;
            GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
            graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, true, GraphicsSystem::kAllLayers);
            graphics.SetBloomEnabled(true);
            graphics.SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, m_timer - 2.0f, GraphicsSystem::kAllLayers);
            MoveAll(m_speed);
            if (TransformOf(m_teamLogo)->GetTranslation().y < static_cast<float>(m_endLimit))
                Leave();
        }
    }
    StorePadState();
}

GameState* CreditsGameState::NewInstance() { return new CreditsGameState(); }
