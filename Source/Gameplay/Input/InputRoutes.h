// What the input system does to the rest of the game besides sending ActionSignal events: open
// and leave overlays, stop and resume time, request sounds, and hand over to the developer keys.
// Each effect goes through exactly one function here, so the states and systems that carry it
// out plug in at one place. The game's routes are GameInputRoutes; tests record the calls.
#pragma once

#include <string>

class InputRoutes
{
public:
    InputRoutes() = default;
    InputRoutes(const InputRoutes&) = delete;
    InputRoutes& operator=(const InputRoutes&) = delete;
    virtual ~InputRoutes() = default;

    // The pause key or button: the options screen as the pause overlay of a level.
    virtual void OpenPauseOverlay() = 0;
    // Whether a time stop would open now; when not, the time-stop key or trigger does nothing at
    // all (no signal that freezes the skeletons, no sound).
    virtual bool CanStopTime() { return true; }
    // The time-stop key or trigger: the time-stop overlay over the level.
    virtual void OpenTimeStopOverlay() = 0;
    // Whether the time stop may be resumed or cancelled now; when not, those keys and buttons do
    // nothing (after a death the overlay first rewinds by itself).
    virtual bool CanEndTimeStop() { return true; }
    // Under the time-stop overlay: keep the rewound present and remove the overlay.
    virtual void ResumeTimeStop() = 0;
    // Under the time-stop overlay: unwind back to the present, after which the engine removes the
    // overlay.
    virtual void CancelTimeStop() = 0;
    // Under the time-stop overlay: one step of its cursor into the past, or toward the present.
    virtual void StepTimeStopBack() {}
    virtual void StepTimeStopForward() {}
    // Escape under an overlay of a level other than the time stop.
    virtual void LeaveOverlay() = 0;

    virtual void PlaySound(const std::string& event) = 0;
    virtual void StopSound(const std::string& /*event*/) {}

    // The developer keys: while debug mode is on they replace the gameplay input of a level.
    virtual bool IsDebugMode() = 0;
    virtual void CheckDebugKeys() = 0;
    virtual void CheckMenuDebugKeys() = 0;
    virtual void HandleDebugModeInput() = 0;
};
