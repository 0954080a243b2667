// The game's sound: plays, stops and adjusts sound events by path ("event:/" + the name a sender
// gives, such as "SFX/Player/sfx_player_jump"), carries out the SoundEvent requests that any code
// sends through EventSystem<SoundEvent>, and holds the player's audio settings.
//
// An event counts as music when its path contains "music" and as a sound effect when it
// contains "SFX" (case-sensitive). Each path has one instance, created at its first play and
// reused for every later request, so one event never sounds twice at once.
//
// The settings (music and effects on, their volumes) live for the whole run, in memory only.
// Before Initialize and after Shutdown there is no audio system: requests do nothing and
// GetParameter reads 0, while the settings still work. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Audio/AudioTypes.h"

class AudioEventInstance;
class AudioSystem;

class SoundManager
{
public:
    SoundManager() = delete;

    // Start-up: the audio system with 32 channels, the banks of the "Global" audio folder
    // (audioRoot + "Global/Banks/*.bank", in name order) and the subscription to sound events.
    // A bank that cannot be loaded raises AudioException and leaves the manager shut down.
    // Initialising a running manager starts it over.
    static void Initialize(AudioOutputChoice output = AudioOutputChoice::Device);
    // The same with the audio folders under another root (ending in "/") than "Assets/Audio/".
    static void Initialize(AudioOutputChoice output, const std::string& audioRoot);
    // Once per frame, after the graphics update.
    static void Update();
    // Unsubscribes and releases the audio system, once; safe to call again or without Initialize.
    static void Shutdown();
    static bool IsInitialized();

    static bool IsMusicEnabled();
    // Turning music off stops every music instance with fade-out; turning it on starts nothing.
    static void ToggleMusic();
    static void EnableMusic();
    static void DisableMusic();
    static bool IsSFXEnabled();
    static void ToggleSFX();
    static void EnableSFX();
    static void DisableSFX();
    // Stored clamped to 0..1 and given at once to every instance of the kind, playing or not.
    static void SetMusicVolume(float volume);
    static float GetMusicVolume();
    static void SetSFXVolume(float volume);
    static float GetSFXVolume();

    // Plays "event:/" + name, unless its kind is switched off: a paused instance resumes, any
    // other starts (over). Music and effects get their volume setting. Raises AudioException at
    // the first play of a path that no bank holds.
    static void PlayEvent(const std::string& name);
    // The same, and for a non-zero group the instance is also filed under that group (once), so
    // that a Pause or Stop request carrying the group reaches it.
    static void PlayEventInGroup(const std::string& name, std::int32_t group);
    // Stops the path's instance, if it has one.
    static void StopEvent(const std::string& name, AudioStopMode mode);
    // Writes the parameter of the path's instance, playing or not, to *value; 0 when the path has
    // no instance. Raises AudioException when its event declares no such parameter.
    static void GetParameter(const std::string& name, const std::string& parameterName, float* value);

    // The instance of "event:/" + name; null when it was never played.
    static const AudioEventInstance* FindInstance(const std::string& name);
    // The running audio system; null before Initialize and after Shutdown.
    static AudioSystem* GetAudioSystem();
};
