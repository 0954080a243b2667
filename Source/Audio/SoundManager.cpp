/*
 * Keeps one process-wide state, the audio core plus the player's settings, and serves both direct
 * calls and SoundEvent requests from it. A name becomes a path, the path is looked up in the
 * core's instance table, and the action is applied to the instance found; only PlayEvent adds to
 * that table. Groups are a second index over the same instances, filled by PlayEventInGroup and
 * emptied by Pause and Stop requests. Initialize has to run first, because a null core turns
 * requests into no-ops.
 */
#include "Audio/SoundManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Audio/AudioEventInstance.h"
#include "Audio/AudioSystem.h"
#include "Audio/SoundCore.h"
#include "Audio/SoundEvent.h"
#include "Audio/SoundLoader.h"
#include "Engine/Core/EventSystem.h"

namespace
{
const char* const kGlobalBankFolder = "Global";
// The substrings that make a path music or a sound effect.
const char* const kMusicMarker = "music";
const char* const kSFXMarker = "SFX";

struct SoundManagerState
{
    // Null while the manager is not running; code that reaches the audio system tests this first.
    std::unique_ptr<SoundCore> core;
    // The id that Subscribe returned, needed to unsubscribe; 0 while there is no subscription.
    int listenerId = 0;
    bool musicEnabled = true;
    bool sfxEnabled = true;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
};

// Alive for the whole run; at exit its destructor releases a system that Shutdown never did.
SoundManagerState& State()
{
    static SoundManagerState state;
    return state;
}

// The match is case-sensitive: "music" is found in "event:/music/theme" but not in
// "event:/Music/Theme".
bool Contains(const std::string& path, const char* marker) { return path.find(marker) != std::string::npos; }

AudioEventInstance* FindPathInstance(const std::string& path)
{
    SoundManagerState& state = State();
    if (!state.core)
        return nullptr;
    const auto& instances = state.core->GetInstances();
    const auto found = instances.find(path);
    return found != instances.end() ? found->second : nullptr;
}

AudioEventInstance* FindNamedInstance(const std::string& name) { return FindPathInstance(AudioSystem::kEventPrefix + name); }

// Paused instances still count as playing, as they hold their place.
AudioEventInstance* FindPlayingInstance(const std::string& name)
{
    AudioEventInstance* instance = FindNamedInstance(name);
    return instance != nullptr && instance->GetPlaybackState() == AudioPlaybackState::Playing ? instance : nullptr;
}

void WriteResult(float* result, float value)
{
    if (result != nullptr)
        *result = value;
}

// Fades out every instance whose path contains the marker.
void StopInstancesMarked(const char* marker)
{
    SoundManagerState& state = State();
    if (!state.core)
        return;
    for (const auto& entry : state.core->GetInstances())
    {
        // The instance stays in the table after the stop, so a later play finds and reuses it.
        if (Contains(entry.first, marker))
            entry.second->Stop(AudioStopMode::AllowFadeOut);
    }
}

// A new volume setting reaches the instances of its kind that exist already, playing or not.
void SetVolumeOfInstancesMarked(const char* marker, float volume)
{
    SoundManagerState& state = State();
    if (!state.core)
        return;
    for (const auto& entry : state.core->GetInstances())
    {
        if (Contains(entry.first, marker))
            entry.second->SetVolume(volume);
    }
}

// Pauses or stops every instance of a non-zero group, then empties the group.
template <class Action>
void EmptyGroup(std::int32_t group, Action action)
{
    SoundManagerState& state = State();
    if (group == 0 || !state.core)
        return;
    auto& groups = state.core->GetGroups();
    const auto found = groups.find(group);
    if (found == groups.end())
        return;
    // The members are moved out and the group erased before any action runs, so the table is
    // already settled while the instances are handled. A later play into the same group starts a
    // new list.
    const std::vector<AudioEventInstance*> members = std::move(found->second);
    groups.erase(found);
    for (AudioEventInstance* instance : members)
        action(*instance);
}

void HandleSoundEvent(const SoundEvent& event)
{
    switch (event.action)
    {
    case SoundAction::Play:
        SoundManager::PlayEvent(event.eventName);
        break;
    // Name and group are handled independently: a name without an instance still lets the group be
    // paused. As the group is emptied here, a later Stop with the same group no longer reaches
    // these instances unless they are played into it again.
    case SoundAction::Pause:
        if (AudioEventInstance* instance = FindNamedInstance(event.eventName))
            instance->SetPaused(true);
        EmptyGroup(event.group, [](AudioEventInstance& instance) { instance.SetPaused(true); });
        break;
    case SoundAction::Stop:
    {
        const AudioStopMode mode = event.stopImmediately ? AudioStopMode::Immediate : AudioStopMode::AllowFadeOut;
        SoundManager::StopEvent(event.eventName, mode);
        EmptyGroup(event.group, [mode](AudioEventInstance& instance) { instance.Stop(mode); });
        break;
    }
    // Without an instance the result keeps its old value, so a sender that must tell the cases
    // apart has to preset it.
    case SoundAction::GetVolume:
        if (const AudioEventInstance* instance = FindNamedInstance(event.eventName))
            WriteResult(event.result, instance->GetVolume());
        break;
    // The value is passed on as sent and does not change the stored settings. The next PlayEvent
    // of a music or effects path puts the setting's volume back.
    case SoundAction::SetVolume:
        if (AudioEventInstance* instance = FindNamedInstance(event.eventName))
            instance->SetVolume(event.value);
        break;
    case SoundAction::SwapVolumes:
    {
        // Both events must be playing, or neither volume changes. With volumes 0.8 and 0.2 the
        // first ends at 0.2 and the second at 0.8; the first is saved before it is overwritten.
        AudioEventInstance* first = FindPlayingInstance(event.eventName);
        AudioEventInstance* second = FindPlayingInstance(event.secondEventName);
        if (first != nullptr && second != nullptr)
        {
            const float firstVolume = first->GetVolume();
            first->SetVolume(second->GetVolume());
            second->SetVolume(firstVolume);
        }
        break;
    }
    case SoundAction::CheckPlaying:
        // Writes in either case: an event that was never played, or has stopped, reads 0.
        WriteResult(event.result, FindPlayingInstance(event.eventName) != nullptr ? 1.0f : 0.0f);
        break;
    // Unlike SetVolume, this is dropped when the event is not playing, so a sender has to request
    // Play before it.
    case SoundAction::SetParameter:
        if (AudioEventInstance* instance = FindPlayingInstance(event.eventName))
            instance->SetParameterValue(event.parameterName, event.value);
        break;
    // Only a playing instance answers here, and otherwise the result stays untouched.
    // SoundManager::GetParameter differs: it also reads an instance that is not playing and writes
    // 0 when there is none.
    case SoundAction::GetParameter:
        if (const AudioEventInstance* instance = FindPlayingInstance(event.eventName))
            WriteResult(event.result, instance->GetParameterValue(event.parameterName));
        break;
    default:
        break;
    }
}
}  // namespace

void SoundManager::Initialize(AudioOutputChoice output) { Initialize(output, SoundLoader::kAudioRoot); }

void SoundManager::Initialize(AudioOutputChoice output, const std::string& audioRoot)
{
    // The old system has to be released before a new one is created, as only one device output may
    // exist at a time.
    Shutdown();
    auto core = std::make_unique<SoundCore>(output);
    // Loading works on the local core: if a bank throws, that core is destroyed on the way out and
    // the state stays shut down, with no subscription. Moving the unique_ptr afterwards does not
    // move the core, so the pointers in its tables stay valid.
    const SoundLoader loader(*core, kGlobalBankFolder, audioRoot);
    SoundManagerState& state = State();
    state.core = std::move(core);
    state.listenerId = EventSystem<SoundEvent>::Subscribe(&HandleSoundEvent);
}

void SoundManager::Update()
{
    if (SoundManagerState& state = State(); state.core)
        state.core->GetSystem().Update();
}

void SoundManager::Shutdown()
{
    SoundManagerState& state = State();
    // Unsubscribing comes first, so that no request is delivered for a core that is going away.
    EventSystem<SoundEvent>::Unsubscribe(state.listenerId);
    state.listenerId = 0;
    state.core.reset();
}

bool SoundManager::IsInitialized() { return State().core != nullptr; }

bool SoundManager::IsMusicEnabled() { return State().musicEnabled; }

void SoundManager::ToggleMusic()
{
    if (IsMusicEnabled())
        DisableMusic();
    else
        EnableMusic();
}

void SoundManager::EnableMusic() { State().musicEnabled = true; }

void SoundManager::DisableMusic()
{
    // The flag makes PlayEvent refuse later music; the stop deals with what is already sounding.
    State().musicEnabled = false;
    StopInstancesMarked(kMusicMarker);
}

bool SoundManager::IsSFXEnabled() { return State().sfxEnabled; }

void SoundManager::ToggleSFX()
{
    if (IsSFXEnabled())
        DisableSFX();
    else
        EnableSFX();
}

void SoundManager::EnableSFX() { State().sfxEnabled = true; }

void SoundManager::DisableSFX()
{
    State().sfxEnabled = false;
    StopInstancesMarked(kSFXMarker);
}

void SoundManager::SetMusicVolume(float volume)
{
    // Clamped before storing, so 1.7 becomes 1 and -0.5 becomes 0, and the instances get the
    // clamped value.
    State().musicVolume = std::min(1.0f, std::max(0.0f, volume));
    SetVolumeOfInstancesMarked(kMusicMarker, State().musicVolume);
}

float SoundManager::GetMusicVolume() { return State().musicVolume; }

void SoundManager::SetSFXVolume(float volume)
{
    State().sfxVolume = std::min(1.0f, std::max(0.0f, volume));
    SetVolumeOfInstancesMarked(kSFXMarker, State().sfxVolume);
}

float SoundManager::GetSFXVolume() { return State().sfxVolume; }

void SoundManager::PlayEvent(const std::string& name)
{
    SoundManagerState& state = State();
    if (!state.core)
        return;
    const std::string path = AudioSystem::kEventPrefix + name;
    // "event:/SFX/Player/sfx_player_jump" is an effect because of the upper-case folder name. A
    // path with both markers needs both switches on and takes the music volume.
    const bool isMusic = Contains(path, kMusicMarker);
    const bool isSFX = Contains(path, kSFXMarker);
    if ((isMusic && !state.musicEnabled) || (isSFX && !state.sfxEnabled))
        return;

    AudioEventInstance* instance = FindPathInstance(path);
    if (instance == nullptr)
    {
        // An exception from GetEvent leaves the table unchanged, so the next play of the path
        // tries again.
        instance = state.core->GetSystem().GetEvent(path).CreateInstance();
        state.core->GetInstances().emplace(path, instance);
    }
    // A paused instance continues from where it was held; Start would play it from the beginning.
    if (instance->GetPaused())
        instance->SetPaused(false);
    else
        instance->Start();

    // Applied at each play, because a volume set before the instance existed could not reach it,
    // and because a SetVolume request may have changed it since.
    if (isMusic)
        instance->SetVolume(state.musicVolume);
    else if (isSFX)
        instance->SetVolume(state.sfxVolume);
}

void SoundManager::PlayEventInGroup(const std::string& name, std::int32_t group)
{
    PlayEvent(name);
    AudioEventInstance* instance = FindNamedInstance(name);
    // A play that a switched-off kind refused files nothing.
    if (group == 0 || instance == nullptr || instance->GetPlaybackState() != AudioPlaybackState::Playing)
        return;
    // An instance was found, so the core exists. The lookup creates the group at its first use,
    // and the search keeps an instance played twice from being listed twice.
    std::vector<AudioEventInstance*>& members = State().core->GetGroups()[group];
    if (std::find(members.begin(), members.end(), instance) == members.end())
        members.push_back(instance);
}

void SoundManager::StopEvent(const std::string& name, AudioStopMode mode)
{
    if (AudioEventInstance* instance = FindNamedInstance(name))
        instance->Stop(mode);
}

void SoundManager::GetParameter(const std::string& name, const std::string& parameterName, float* value)
{
    if (value == nullptr)
        return;
    const AudioEventInstance* instance = FindNamedInstance(name);
    *value = instance != nullptr ? instance->GetParameterValue(parameterName) : 0.0f;
}

// The instance belongs to the running audio system: do not keep the pointer across Shutdown or
// another Initialize.
const AudioEventInstance* SoundManager::FindInstance(const std::string& name) { return FindNamedInstance(name); }

AudioSystem* SoundManager::GetAudioSystem()
{
    SoundManagerState& state = State();
    return state.core ? &state.core->GetSystem() : nullptr;
}
