// A level-like screen for the renderer's benchmark and screenshot: world layers of flat shapes
// and pictures, glowing orbs for the bloom, the level HUD in screen space, the recording symbol
// and the countdown text drawn through the GUI.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"

class LevelTimer;
class RecordingIndicator;

class RenderShowcaseState : public GameState
{
public:
    RenderShowcaseState();
    ~RenderShowcaseState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

private:
    std::unique_ptr<LevelTimer> m_timer;
    std::unique_ptr<RecordingIndicator> m_recording;
};
