// The level countdown: a "Time Left" box at the top centre of the screen and the glowing bar
// ("OrbriskIcon_TimerBarGlow") whose width shows the share of time left.
#pragma once

#include <string>

class LevelTimer
{
public:
    explicit LevelTimer(unsigned seconds);

    // Draws the box, scales the bar and counts down by dt unless paused; true once time is up.
    // A negative dt gives time back, up to the total.
    bool UpdateAndDraw(float dt);
    float GetTimeLeft() const { return m_remaining; }
    float GetTotalTime() const { return m_total; }
    bool IsPaused() const { return m_paused; }
    void TogglePause() { m_paused = !m_paused; }

    // "mm:ss" of whole seconds, each part at least two digits: 65 gives "01:05".
    static std::string FormatTime(float seconds);

private:
    void Draw() const;
    void ScaleBar() const;

    float m_remaining;
    float m_total;
    bool m_paused = false;
};
