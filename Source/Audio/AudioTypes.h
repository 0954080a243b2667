// The small vocabulary of our event-based audio layer, shared by its callers.
#pragma once

// How an event instance stops.
enum class AudioStopMode : int
{
    AllowFadeOut = 0,  // fades over the event's fade-out time (at once when it has none)
    Immediate = 1,     // silent at once
};

// Where an event instance is in its life. A paused instance keeps the state it had.
enum class AudioPlaybackState : int
{
    Playing = 0,
    Stopping = 1,  // fading out after a stop that allows it
    Stopped = 2,
};

// Which output the audio system opens.
enum class AudioOutputChoice : int
{
    Device = 0,  // the default sound device; the silent output when none can be opened
    Silent = 1,  // the silent output, without looking for a device (tests, tools)
};
