// Frame times measured by the game itself.
//
// With the environment switch ORBRISK_FRAME_STATS=1 the engine stamps every frame: its start, the
// end of its logic (input, states, actions, events, physics, graphics and sound updates) and the
// end of its drawing. A frame lasts from its start to the next frame's start, so the third share,
// swap and wait, holds the buffer swap, the pacing sleep and the wait for the snapshot. At exit
// the engine prints the frame count and the median, 95th and 99th percentile of each share and of
// the whole frame. Minimised frames draw nothing and are not counted. A number above 1 as the
// switch's value (ORBRISK_FRAME_STATS=600) also ends the game after that many counted frames, for
// measured runs without a player.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

class FrameStats
{
public:
    // The environment variable that switches the measurement on ("1"; unset, empty or "0" is off).
    static constexpr const char* kEnvironmentSwitch = "ORBRISK_FRAME_STATS";
    static bool RequestedByEnvironment();
    // Measures with the frame limit of the switch's value (0 = none).
    static FrameStats FromEnvironment();

    explicit FrameStats(std::size_t frameLimit = 0) : m_frameLimit(frameLimit) {}

    // Clock readings in nanoseconds. A frame is kept once the next one begins, if it was drawn.
    void BeginFrame(std::int64_t now);
    void EndLogic(std::int64_t now);
    void EndDrawing(std::int64_t now);
    // Keeps the last frame, ending it now (at exit).
    void EndRun(std::int64_t now);

    std::size_t GetFrameCount() const { return m_frames.size(); }
    // Whether the frame limit is reached: the game should stop.
    bool IsComplete() const;
    // Writes the report: one line with the count, then one per share.
    void Print(std::ostream& out) const;

    // The nearest-rank percentile (share 0.5 = median) of the values, 0 for none.
    static double Percentile(std::vector<double> values, double share);

private:
    struct Frame
    {
        double logic = 0.0;    // milliseconds
        double drawing = 0.0;  // milliseconds
        double swapWait = 0.0; // milliseconds
    };

    std::size_t m_frameLimit;
    std::vector<Frame> m_frames;
    std::int64_t m_start = 0;
    std::int64_t m_logicEnd = 0;
    std::int64_t m_drawEnd = 0;
    bool m_open = false;
};
