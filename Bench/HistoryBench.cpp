// What a busy W1_L3 history holds (or another level's, --level). The real level in a real engine
// with a window (run under Xvfb), played for 2400 logic frames (nothing drawn, each frame exactly
// 1/60 s) by seeded random keys through the input system, the mix the soak's random play uses for a level
// (running right and left, jumping, dashing, pounding, standing), in god mode (the developer
// chord), so that the level's enemies do not end the run. Every 300 frames it prints:
// - the filed objects by name: how many, and how many of them are shut down;
// - the allocator's bytes in use (glibc's mallinfo2, ordinary and mmapped blocks), in MB (10^6
//   bytes);
// - the newest frame against the one before: its objects, runs and how many of them it shares,
//   the component lists it made, the packed bytes, and the clones it made by component class.
// At the end, the whole history's storage: distinct runs, component lists, state blocks and
// clones by class (the clones' own allocation, malloc_usable_size; what a clone owns besides is
// in the allocator's remainder), against the bytes in use that dropping the history frees.
// Usage: HistoryBench [--level W1_L1|W1_L2|W1_L3] [--seed S] [--frames N] [--calm | --tour] [--mortal]
// (--calm: the soak tour's gentle play; --tour: its busy play of W1_L3; --mortal: without god mode).
#include <imgui.h>
#include <imgui_internal.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Levels/W1_L2GameState.h"
#include "GameStates/Levels/W1_L3GameState.h"
#include "Gameplay/Input/InputSystem.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Platform/KeyCodes.h"
#include "ScriptedEngineParts.h"
#include "SoakRules.h"

namespace
{
using bench::HeapInUse;
using bench::ScriptedKeys;

constexpr int kLoadFrames = 10;
constexpr int kGodModeFrom = 4;
constexpr int kGodModeTo = 8;
constexpr int kReportEvery = 300;

double MB(long long bytes) { return static_cast<double>(bytes) / 1e6; }

// The key code of one of the keys the soak's tour plays with, by its X key-symbol name; -1 for
// none.
int KeyCodeOf(const char* name)
{
    if (name == nullptr)
        return -1;
    static const std::pair<const char*, int> kCodes[] = {
        {"d", Key::D}, {"a", Key::A}, {"e", Key::E}, {"s", Key::S}, {"space", Key::Space}};
    for (const auto& [symbol, code] : kCodes)
    {
        if (std::strcmp(symbol, name) == 0)
            return code;
    }
    std::fprintf(stderr, "HistoryBench: no key code for '%s'\n", name);
    std::exit(1);
}

// The keys of the soak's random level play, one move at a time: a key held for a while, or none.
class BusyPlay
{
public:
    enum class Kind
    {
        kRandom,  // the soak's random level play
        kCalm,    // the tour's gentle play
        kTour,    // the tour's busy play of W1_L3
    };
    BusyPlay(unsigned seed, Kind kind) : m_random(seed), m_kind(kind) {}

    void Next(ScriptedKeys& keys)
    {
        if (m_left-- > 0)
            return;
        keys.Set(m_key, false);
        m_key = -1;
        if (m_kind == Kind::kTour || m_kind == Kind::kCalm)
        {
            // The soak tour's busy cycle (which keeps the player near the start, before the first
            // pit) or its gentle one.
            const soak::TourMove& next = soak::TourMoveAt(m_kind == Kind::kTour, m_move++);
            m_key = KeyCodeOf(next.key);
            m_left = static_cast<int>(next.frames) + 2;
        }
        else
        {
            // The weights of the soak's PlayStep without its time stops, pauses and level ends.
            static const int weights[] = {24, 18, 16, 6, 5, 10};
            std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
            switch (pick(m_random))
            {
            case 0: Hold(Key::D, 10, 90); break;
            case 1: Hold(Key::A, 10, 60); break;
            case 2: Hold(Key::Space, 2, 12); break;
            case 3: Hold(Key::E, 2, 8); break;
            case 4: Hold(Key::S, 2, 8); break;
            default: Hold(-1, 5, 30); break;
            }
        }
        if (m_key >= 0)
            keys.Set(m_key, true);
    }

private:
    void Hold(int key, int low, int high)
    {
        m_key = key;
        // The soak taps through X at about 20 frames a second of the game's: its frame counts are the game's.
        m_left = std::uniform_int_distribution<int>(low, high)(m_random) + 2;
    }
    std::mt19937 m_random;
    Kind m_kind;
    int m_key = -1;
    int m_left = 0;
    int m_move = 0;
};

void PrintObjects(const std::vector<GameObject*>& objects)
{
    std::map<std::string, std::pair<int, int>> byName;  // filed, shut down
    int dead = 0;
    for (const GameObject* object : objects)
    {
        auto& counts = byName[object->GetName()];
        ++counts.first;
        if (object->IsDestroyed())
        {
            ++counts.second;
            ++dead;
        }
    }
    std::printf("  filed objects: %zu (%d shut down):", objects.size(), dead);
    for (const auto& entry : byName)
    {
        if (entry.second.first >= 3 || entry.second.second > 0)
            std::printf(" %s %d/%d", entry.first.c_str(), entry.second.first, entry.second.second);
    }
    std::printf("  (name filed/shut down; names with fewer than 3 and none shut down left out)\n");
}

void PrintNewest(const FrameDeque& history)
{
    if (history.GetSize() < 2)
        return;
    const Frame& now = history.GetFrame(0);
    const Frame& before = history.GetFrame(1);
    std::size_t sharedRuns = 0;
    for (std::size_t r = 0; r < now.GetRuns().size(); ++r)
        sharedRuns += r < before.GetRuns().size() && now.GetRuns()[r] == before.GetRuns()[r];
    std::unordered_set<const ObjectSnapshot::ComponentList*> oldLists;
    std::unordered_set<const BaseComponent*> oldClones;
    for (const ObjectSnapshot& s : before.GetObjectSnapshots())
    {
        if (s.GetSharedComponents() == nullptr)
            continue;
        oldLists.insert(s.GetSharedComponents().get());
        for (const ComponentSnapshot& c : *s.GetSharedComponents())
            oldClones.insert(c.GetSharedClone().get());
    }
    std::size_t newLists = 0, deadObjects = 0, deadInChangedRuns = 0;
    std::size_t packed = 0;
    std::set<const StateBlock*> blocks;
    std::map<std::string, int> newClones;
    std::map<std::string, int> newCloneObjects;
    const Frame::ObjectSnapshots snapshots = now.GetObjectSnapshots();
    for (std::size_t i = 0; i < snapshots.size(); ++i)
    {
        const ObjectSnapshot& s = snapshots[i];
        const bool runShared = i / Frame::kRunLength < before.GetRuns().size() &&
                               now.GetRuns()[i / Frame::kRunLength] == before.GetRuns()[i / Frame::kRunLength];
        if (s.GetLifeState() == kLifeShutDown)
        {
            ++deadObjects;
            deadInChangedRuns += !runShared;
        }
        if (s.GetStateBlock())
            blocks.insert(s.GetStateBlock().get());
        if (s.GetSharedComponents() == nullptr || oldLists.count(s.GetSharedComponents().get()) != 0)
            continue;
        ++newLists;
        for (const ComponentSnapshot& c : *s.GetSharedComponents())
        {
            if (oldClones.count(c.GetSharedClone().get()) == 0)
            {
                ++newClones[c.GetTypeName() + (c.IsPacked() ? "(packed)" : "")];
                ++newCloneObjects[s.GetObject()->GetName()];
            }
        }
    }
    for (const StateBlock* block : blocks)
        packed += block->GetSize();
    std::printf("  newest frame: %zu objects (%zu shut down, %zu of them in runs it does not share), %zu runs "
                "(%zu shared with the frame before), %zu new component lists, %zu packed bytes\n",
                snapshots.size(), deadObjects, deadInChangedRuns, now.GetRuns().size(), sharedRuns, newLists, packed);
    std::printf("  its new clones by class:");
    for (const auto& entry : newClones)
        std::printf(" %s %d", entry.first.c_str(), entry.second);
    std::printf("\n  its new clones by object name:");
    for (const auto& entry : newCloneObjects)
        std::printf(" %s %d", entry.first.c_str(), entry.second);
    std::printf("\n");
}

std::size_t Usable(const void* pointer) { return pointer == nullptr ? 0 : malloc_usable_size(const_cast<void*>(pointer)); }

void PrintStorage(const FrameDeque& history)
{
    std::unordered_set<const Frame::Run*> runs;
    std::unordered_set<const ObjectSnapshot::ComponentList*> lists;
    std::unordered_set<const StateBlock*> blocks;
    std::unordered_set<const BaseComponent*> clones;
    std::map<std::string, std::pair<std::size_t, std::size_t>> clonesByClass;  // count, bytes
    std::size_t runBytes = 0, listBytes = 0, blockBytes = 0, frameBytes = 0, snapshots = 0, deadSnapshots = 0;
    for (std::size_t f = 0; f < history.GetSize(); ++f)
    {
        const Frame& frame = history.GetFrame(f);
        frameBytes += frame.GetRuns().capacity() * sizeof(void*) * 2;
        for (const auto& run : frame.GetRuns())
        {
            if (!runs.insert(run.get()).second)
                continue;
            runBytes += run->capacity() * sizeof(ObjectSnapshot) + 48;
            for (const ObjectSnapshot& s : *run)
            {
                ++snapshots;
                deadSnapshots += s.GetLifeState() == kLifeShutDown;
                if (s.GetStateBlock() && blocks.insert(s.GetStateBlock().get()).second)
                    blockBytes += s.GetStateBlock()->GetSize() + 64;
                if (s.GetSharedComponents() == nullptr || !lists.insert(s.GetSharedComponents().get()).second)
                    continue;
                listBytes += s.GetSharedComponents()->capacity() * sizeof(ComponentSnapshot) + 48;
                for (const ComponentSnapshot& c : *s.GetSharedComponents())
                {
                    const BaseComponent* clone = c.GetSharedClone().get();
                    if (clone == nullptr || !clones.insert(clone).second)
                        continue;
                    auto& entry = clonesByClass[c.GetTypeName()];
                    ++entry.first;
                    entry.second += Usable(dynamic_cast<const void*>(clone)) + 16;
                }
            }
        }
    }
    std::size_t cloneBytes = 0;
    for (const auto& entry : clonesByClass)
        cloneBytes += entry.second.second;
    std::printf("history of %zu frames: %zu distinct runs (%.2f MB, %zu snapshots in them, %zu of shut-down objects), "
                "%zu component lists (%.2f MB), %zu state blocks (%.2f MB), the frames' run tables %.2f MB, "
                "%zu clones (%.2f MB their own blocks)\n",
                history.GetSize(), runs.size(), MB(static_cast<long long>(runBytes)), snapshots, deadSnapshots,
                lists.size(), MB(static_cast<long long>(listBytes)), blocks.size(), MB(static_cast<long long>(blockBytes)),
                MB(static_cast<long long>(frameBytes)), clones.size(), MB(static_cast<long long>(cloneBytes)));
    std::vector<std::pair<std::size_t, std::string>> order;
    for (const auto& entry : clonesByClass)
        order.emplace_back(entry.second.second, entry.first);
    std::sort(order.rbegin(), order.rend());
    std::printf("  clones by class (count, MB of their own blocks):");
    for (const auto& entry : order)
        std::printf(" %s %zu %.2f;", entry.second.c_str(), clonesByClass[entry.second].first, MB(static_cast<long long>(entry.first)));
    std::printf("\n");
}
}  // namespace

int main(int argc, char** argv)
{
    unsigned seed = 1;
    int frames = 2400;
    BusyPlay::Kind kind = BusyPlay::Kind::kRandom;
    bool god = true;
    std::string levelName = "W1_L3";
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--calm") == 0)
            kind = BusyPlay::Kind::kCalm;
        else if (std::strcmp(argv[i], "--tour") == 0)
            kind = BusyPlay::Kind::kTour;
        else if (std::strcmp(argv[i], "--mortal") == 0)
            god = false;
        else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc)
            levelName = argv[++i];
    }
    auto owner = std::make_unique<Engine>();
    Engine& engine = *owner;
    ScriptedKeys& keys = bench::StartScriptedEngine(engine);
    GameStateManager& states = *engine.GetGameStateManager();
    GameState* const level = states.SetGameState(levelName == "W1_L1"   ? static_cast<GameState*>(new W1_L1GameState())
                                                 : levelName == "W1_L2" ? static_cast<GameState*>(new W1_L2GameState())
                                                                        : static_cast<GameState*>(new W1_L3GameState()));
    auto frame = [&engine] {
        engine.Update();
        engine.Draw();
    };
    auto logicFrame = [&engine, &states] {
        engine.Update();
        if (GImGui != nullptr && GImGui->WithinFrameScope)
            ImGui::EndFrame();
        states.WaitForSnapshot();
        engine.GetFrameTime() = engine.IsTimeFrozen() ? 0.0f : engine.GetTargetFrameTime();
        engine.GetTotalTime() += engine.GetFrameTime();
    };
    for (int i = 0; i < kLoadFrames && states.GetGameState() != level; ++i)
        frame();
    frame();
    if (states.GetGameState() != level || states.GetPlayer() == nullptr)
    {
        std::printf("%s did not come up with a player\n", levelName.c_str());
        return 1;
    }
    FrameDeque& history = engine.GetFrameDeque();
    const long long heapAtStart = HeapInUse();
    static const char* const kinds[] = {"the soak's random", "the tour's gentle", "the tour's busy"};
    std::printf("%s, %s play (seed %u), %s, %d logic frames; in use at the start %.1f MB\n", levelName.c_str(),
                kinds[static_cast<int>(kind)], seed, god ? "god mode" : "no god mode", frames, MB(heapAtStart));
    BusyPlay play(seed, kind);
    for (int f = 1; f <= frames; ++f)
    {
        keys.Set(Key::LeftControl, god && f >= kGodModeFrom && f < kGodModeTo);
        keys.Set(Key::Digit0 + 1, god && f >= kGodModeFrom + 1 && f < kGodModeTo);
        if (f >= kGodModeTo)
            play.Next(keys);
        logicFrame();
        if (!engine.IsRunning() || states.GetGameState() != level)
        {
            std::printf("frame %d: the level ended\n", f);
            break;
        }
        if (states.IsPaused())
        {
            // A death stops time; the run ends there.
            std::printf("frame %d: the level paused (a death's time stop?): player at x %.0f\n", f,
                        states.GetPlayer() ? states.GetPlayer()->GetComponent<TransformComponent>()->GetTranslation().x : 0.0f);
            break;
        }
        if (f % kReportEvery == 0 || f == frames)
        {
            const GameObject* player = states.GetPlayer();
            const glm::vec3 at = player ? player->GetComponent<TransformComponent>()->GetTranslation() : glm::vec3(0.0f);
            std::printf("frame %d: history %zu frames, in use %.1f MB (+%.1f since the start), player at (%.0f, %.0f)\n", f,
                        history.GetSize(), MB(HeapInUse()), MB(HeapInUse() - heapAtStart), at.x, at.y);
            PrintObjects(level->GetData()->GetObjectManager().GetFiledObjects());
            PrintNewest(history);
            std::fflush(stdout);
        }
    }
    PrintStorage(history);
    const long long with = HeapInUse();
    history.Clear();
    std::printf("dropping the history freed %.1f MB in use\n", MB(with - HeapInUse()));
    engine.Quit();
    owner.reset();
    SetEngine(nullptr);
    return 0;
}
