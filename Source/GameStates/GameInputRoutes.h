// The running game's input routes (see InputRoutes.h).
#pragma once

#include "Gameplay/Input/InputRoutes.h"

// Keeps no fields of its own: calls look up the current overlay or player afresh through the
// engine.
class GameInputRoutes final : public InputRoutes
{
public:
    void OpenPauseOverlay() override;
    bool CanStopTime() override;
    void OpenTimeStopOverlay() override;
    // Also true when the current overlay is no time stop.
    bool CanEndTimeStop() override;
    void ResumeTimeStop() override;
    // Only sets the frame deque's cancelling flag; the overlay is not removed here.
    void CancelTimeStop() override;
    void StepTimeStopBack() override;
    void StepTimeStopForward() override;
    void LeaveOverlay() override;
    void PlaySound(const std::string& event) override;
    void StopSound(const std::string& event) override;
    bool IsDebugMode() override;
    void CheckDebugKeys() override;
    void CheckMenuDebugKeys() override;
    void HandleDebugModeInput() override;
};
