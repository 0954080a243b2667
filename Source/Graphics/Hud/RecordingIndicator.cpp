/*
 * Steers one sprite object through a table of looks indexed by mode. The constructor creates the
 * object and its sprite; SetMode then applies picture, opacity and blink rate from the table,
 * skipping the fields marked as keep. Update advances a phase shared by all modes, but only record
 * mode turns it into opacity.
 */
#include "Graphics/Hud/RecordingIndicator.h"

#include <cmath>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/SpriteComponent.h"

namespace
{
const char* const kSymbolObject = "RecordingSymbol";
// Screen space: a small symbol in the upper-left quarter of the window.
constexpr int kSymbolLayer = 15;
constexpr float kSymbolScale = 0.15f;
constexpr float kSymbolX = -0.75f;
constexpr float kSymbolY = 0.75f;
// Blink rates in radians per second: recording blinks every 2 pi / 3 seconds.
constexpr float kRecordRate = 3.0f;
constexpr float kSteadyRate = 6.0f;

struct ModeLook
{
    const char* picture;  // null: keep the picture
    float opacity;        // negative: keep the opacity
    float rate;           // negative: keep the rate
};

// Index = mode.
const ModeLook kLooks[] = {
    {"Pause.png", -1.0f, kSteadyRate},
    {"Rewind.png", 1.0f, -1.0f},
    {"FastForward.png", 1.0f, -1.0f},
    {"Play.png", -1.0f, kSteadyRate},
    {"Record.png", -1.0f, kRecordRate},
    {nullptr, 0.0f, -1.0f},
};
}  // namespace

RecordingIndicator::RecordingIndicator() : m_rate(kRecordRate)
{
    m_symbol = CreateObject(kSymbolObject, 2, Transformation());
    TransformComponent& transform = *m_symbol->GetComponent<TransformComponent>("Default");
    transform.SetScale(kSymbolScale, kSymbolScale);
    transform.SetTranslation(kSymbolX, kSymbolY);
    m_symbol->AddComponent(new SpriteComponent("Record.png", kSymbolLayer, {1.0f, 1.0f, 1.0f, 1.0f}, "Default"),
                           "Default");
}

SpriteComponent& RecordingIndicator::Sprite() const
{
    return *m_symbol->GetComponent<SpriteComponent>("Default");
}

void RecordingIndicator::SetMode(int mode)
{
    // Keeps mode a valid index into kLooks, whose rows must stay in the order of the enum.
    if (mode < kPause || mode > kHidden)
        return;
    m_mode = mode;
    const ModeLook& look = kLooks[mode];
    if (look.picture != nullptr)
        Sprite().SetTexture(look.picture);
    // Pause and play keep the opacity last set, so coming from record they freeze the blink at its
    // current level.
    if (look.opacity >= 0.0f)
        Sprite().SetAlpha(look.opacity);
    if (look.rate >= 0.0f)
        m_rate = look.rate;
}

void RecordingIndicator::Update(float dt)
{
    // The phase runs on in every mode without a reset; at rate 3 it goes from 0 to pi / 2, full
    // opacity, in about 0.52 seconds.
    m_phase += m_rate * dt;
    if (m_mode == kRecord)
        Sprite().SetAlpha(std::sin(m_phase));
}
