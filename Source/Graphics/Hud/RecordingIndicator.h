// The record, rewind, fast-forward, play and pause symbol in the upper-left corner of a level.
// Its object "RecordingSymbol" belongs to the state; the indicator only steers it.
#pragma once

class GameObject;
class SpriteComponent;

class RecordingIndicator
{
public:
    enum Mode : int
    {
        kPause = 0,
        kRewind = 1,
        kFastForward = 2,
        kPlay = 3,
        kRecord = 4,
        kHidden = 5,
    };

    // Creates the symbol in the current state, recording.
    RecordingIndicator();
    // Picture and opacity of the mode; values outside 0 to 5 change nothing.
    void SetMode(int mode);
    // Advances the blink; in record mode the opacity follows sin(phase).
    void Update(float dt);
    void SetRate(float radiansPerSecond) { m_rate = radiansPerSecond; }

    int GetMode() const { return m_mode; }
    GameObject* GetSymbol() const { return m_symbol; }

private:
    SpriteComponent& Sprite() const;

    GameObject* m_symbol = nullptr;
    int m_mode = kRecord;
    float m_phase = 0.0f;
    float m_rate;
};
