/*
 * Loads banks of events, shares their samples by file path, and moves the events on with a
 * replaceable clock. Loading passes parsed entries through a check against known events and a
 * separate table of new samples; the shared tables change only in the last step, AddBank.
 * Initialize has to come before loading, GetEvent and updating. Release takes things down from the
 * users to what they use: voices, events, samples, then the output.
 */
#include "Audio/AudioSystem.h"

#include <chrono>
#include <limits>
#include <utility>

#include "Audio/AudioEventDescription.h"
#include "Audio/AudioException.h"
#include "Audio/AudioSample.h"
#include "Audio/BankFileReader.h"
#include "Audio/NullAudioOutput.h"
#include "Audio/OpenALAudioOutput.h"

namespace
{
// A steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only differences between readings mean anything.
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

AudioSystem::AudioSystem() : m_clock(SteadySeconds) {}

AudioSystem::~AudioSystem() { Release(); }

void AudioSystem::Initialize(int channelCount, AudioOutputChoice output)
{
    if (IsInitialized())
        throw AudioException("The audio system is already initialised.");
    if (channelCount <= 0)
        throw AudioException("The audio system needs at least one channel, not " + std::to_string(channelCount) + ".");
    if (output == AudioOutputChoice::Device)
        m_output = OpenALAudioOutput::Open(channelCount);
    // Still null when the silent output was asked for or when opening the device gave nothing;
    // only the second case is worth a warning.
    if (m_output == nullptr)
    {
        if (output == AudioOutputChoice::Device)
        {
            GetActiveTracer().SetModeForLine(Tracer::kModeRelease).SetKindForLine(Tracer::kKindWarning)
                << kSilentNotice << std::endl;
        }
        m_output = std::make_unique<NullAudioOutput>();
    }
    m_channelCount = channelCount;
    // Starts the elapsed time here, so the first Update does not count the time before
    // initialisation.
    m_lastUpdate = m_clock();
}

bool AudioSystem::IsOutputSilent() const { return m_output == nullptr || m_output->IsSilent(); }

void AudioSystem::RequireInitialized() const
{
    if (!IsInitialized())
        throw AudioException("The audio system is not initialised.");
}

namespace
{
[[noreturn]] void FailBank(const std::string& path, int line, const std::string& reason)
{
    throw AudioException("Bad bank file '" + path + "' line " + std::to_string(line) + ": " + reason);
}
}  // namespace

// The steps that can reject a bank come before AddBank, so a bad file, a known event or an
// unreadable sample leaves the banks, events and samples already loaded as they were.
AudioBank& AudioSystem::LoadBankFile(const std::string& path)
{
    RequireInitialized();
    const std::vector<BankEventEntry> entries = BankFileReader::Read(path);
    CheckEventsAreNew(path, entries);
    SampleTable added = OpenNewSamples(path, entries);
    return AddBank(path, entries, added);
}

void AudioSystem::CheckEventsAreNew(const std::string& path, const std::vector<BankEventEntry>& entries) const
{
    for (const BankEventEntry& entry : entries)
    {
        // The key is built the same way as the path given to the event in AddBank; the two must
        // match for a clash to be found. Only banks loaded earlier are compared, not the entries
        // with each other.
        const auto known = m_events.find(kEventPrefix + entry.name);
        if (known != m_events.end())
            FailBank(path, entry.line, "the event '" + entry.name + "' is already declared by the bank '" +
                                           known->second.bank->GetPath() + "'.");
    }
}

AudioSample* AudioSystem::FindSample(const std::string& samplePath, const SampleTable& added) const
{
    // Looks in the loaded samples first, then in those of the bank being loaded, so a file used by
    // two banks or twice in one is opened once.
    for (const SampleTable* table : {&m_samples, &added})
    {
        const auto found = table->find(samplePath);
        if (found != table->end())
            return found->second.get();
    }
    return nullptr;
}

// The bank's new sound files stay apart until every one of them is ready, so that a failed bank
// leaves nothing behind.
AudioSystem::SampleTable AudioSystem::OpenNewSamples(const std::string& path,
                                                     const std::vector<BankEventEntry>& entries)
{
    SampleTable added;
    for (const BankEventEntry& entry : entries)
    {
        for (std::size_t i = 0; i < entry.samplePaths.size(); ++i)
        {
            if (FindSample(entry.samplePaths[i], added) != nullptr)
                continue;
            try
            {
                added.emplace(entry.samplePaths[i], AudioSample::Open(entry.samplePaths[i]));
            }
            catch (const AudioException& error)
            {
                // Adds the bank's path and the line that named the sample. GetText leaves out the
                // prefix, which the new exception puts on again. sampleLines runs parallel to
                // samplePaths.
                FailBank(path, entry.sampleLines[i], error.GetText());
            }
        }
    }
    try
    {
        for (auto& sample : added)
            m_output->PrepareSample(*sample.second);
    }
    catch (...)
    {
        // Releases every new sample, including the one that failed and those not reached yet, so
        // an output's ReleaseSample has to cope with samples it never finished preparing.
        for (auto& sample : added)
            m_output->ReleaseSample(*sample.second);
        throw;
    }
    return added;
}

AudioBank& AudioSystem::AddBank(const std::string& path, const std::vector<BankEventEntry>& entries,
                                SampleTable& added)
{
    auto bank = std::make_unique<AudioBank>(path);
    for (const BankEventEntry& entry : entries)
    {
        std::vector<AudioSample*> layers;
        // Each path is found, because OpenNewSamples has opened those that were not loaded before.
        // The raw pointers stay valid when the samples move to m_samples below, since only their
        // owning pointers move.
        for (const std::string& samplePath : entry.samplePaths)
            layers.push_back(FindSample(samplePath, added));
        bank->AddEvent(std::make_unique<AudioEventDescription>(kEventPrefix + entry.name, std::move(layers), entry.loop,
                                                               entry.volume, entry.fadeOutSeconds, entry.parameters,
                                                               *m_output));
        // Passes the address of m_clock rather than a copy, so a clock set later through SetClock
        // reaches events that are already loaded.
        bank->GetEvents().back()->SetClock(&m_clock);
    }
    for (auto& sample : added)
        m_samples.emplace(sample.first, std::move(sample.second));
    m_banks.push_back(std::move(bank));
    const AudioBank& loaded = *m_banks.back();
    // Indexed only once the bank is stored, as the table holds plain pointers into it. emplace
    // keeps an existing key, so if a bank repeats a name, the first event is the one found.
    for (const auto& event : loaded.GetEvents())
        m_events.emplace(event->GetPath(), KnownEvent{event.get(), &loaded});
    return *m_banks.back();
}

AudioEventDescription& AudioSystem::GetEvent(const std::string& path) const
{
    RequireInitialized();
    const auto found = m_events.find(path);
    if (found == m_events.end())
        throw AudioException("The event '" + path + "' is not in any loaded bank.");
    return *found->second.event;
}

bool AudioSystem::HasEvent(const std::string& path) const { return m_events.count(path) != 0; }

void AudioSystem::Update()
{
    RequireInitialized();
    const double now = m_clock();
    const double elapsed = now - m_lastUpdate;
    // Saved before the events advance, so time spent in the loop counts toward the next update.
    m_lastUpdate = now;
    for (const auto& bank : m_banks)
    {
        for (const auto& event : bank->GetEvents())
            event->Advance(elapsed, now);
    }
}

void AudioSystem::Update(double elapsedSeconds)
{
    RequireInitialized();
    for (const auto& bank : m_banks)
    {
        // NaN as the time turns off the cap for newly started instances: each one moves on by the
        // full step given, whatever the clock says. The clock is not read here and m_lastUpdate
        // stays unchanged.
        for (const auto& event : bank->GetEvents())
            event->Advance(elapsedSeconds, std::numeric_limits<double>::quiet_NaN());
    }
}

void AudioSystem::SetClock(std::function<double()> clock)
{
    m_clock = std::move(clock);
    // Read again from the new clock, because a difference between readings of two clocks would
    // give a meaningless step. The function must therefore be callable already.
    m_lastUpdate = m_clock();
}

void AudioSystem::Release() noexcept
{
    // Makes a repeated call harmless, such as the destructor's after an explicit Release.
    if (!IsInitialized())
        return;
    for (const auto& bank : m_banks)
    {
        for (const auto& event : bank->GetEvents())
            event->ReleaseVoices();
    }
    m_events.clear();
    // Destroying the banks destroys the instances, whose destructors still use the output by
    // reference, so it has to be alive here. The samples follow, once no voice or layer list
    // refers to them.
    m_banks.clear();
    for (auto& sample : m_samples)
        m_output->ReleaseSample(*sample.second);
    m_samples.clear();
    m_output.reset();
    m_channelCount = 0;
}
