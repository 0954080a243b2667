// The calls that one frame of the engine makes into the other systems.
//
// Engine::IsRunning, Engine::Update and Engine::Draw decide which steps run, in which order and
// with which frame time; the steps themselves live behind this interface, so that the frame
// order can be tested with a recording stand-in and no window. The engine's own implementation,
// in Engine.cpp, calls the real systems.
#pragma once

class FrameSteps
{
public:
    FrameSteps() = default;
    FrameSteps(const FrameSteps&) = delete;
    FrameSteps& operator=(const FrameSteps&) = delete;
    virtual ~FrameSteps() = default;

    // Start of a frame.
    virtual bool IsWindowClosing() = 0;
    virtual void BeginGuiFrame() = 0;
    virtual void PollWindowEvents() = 0;
    virtual void UpdateInput() = 0;

    // Logic.
    virtual void UpdateActions(float dt) = 0;
    virtual void DispatchEvents() = 0;
    virtual void UpdatePhysics(float dt) = 0;
    // One frame of unwinding a cancelled time stop toward the present; true once the present is
    // reached.
    virtual bool CancelTimeStopStep() = 0;
    virtual void UpdateGraphics() = 0;
    virtual void UpdateSound() = 0;

    // Drawing.
    virtual void Render() = 0;
    virtual void SwapBuffers() = 0;

    // The window took a new non-zero size.
    virtual void ResizeGraphics(int width, int height) = 0;
};
