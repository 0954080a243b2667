// Records 1800 snapshots of a 300-object level (250 still tiles, 50 moving bodies) into the frame
// history and prints the time of one snapshot (median and 99th percentile), the heap bytes the
// 1800 frames hold, the time to drop them, and whether restoring reproduces the recorded state.
// The recorder first lists the state's filed objects in ID order; the scene's objects cannot be
// filed (they are never initialised), so that walk is timed on its own over a manager holding as
// many objects under the scene's names.
//
// Bytes are counted by this program's own operator new and delete: the usable size of every heap
// block the history allocates and has not freed (the allocator's own block headers excluded).
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Scenes/SnapshotScene.h"

namespace
{
constexpr int kSnapshots = 1800;
// The frames the restore check goes back to, counted from the newest.
constexpr int kRestoreChecks[] = {0, 1, 59, 600, 1799};

std::atomic<long long> g_heapBytes{0};

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    g_heapBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void Release(void* block)
{
    if (block == nullptr)
        return;
    g_heapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

double Microseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct WalkFigures
{
    std::size_t objects = 0;
    double medianUs = 0.0;
};

// The median time of listing the filed objects of a manager shaped like the scene.
WalkFigures TimeWalk()
{
    GameObjectManager manager;
    for (int i = 0; i < Scenes::SnapshotScene::kTileCount; ++i)
        manager.CreateObject("Tile", 1, Transformation());
    for (int i = 0; i < Scenes::SnapshotScene::kMoverCount; ++i)
        manager.CreateObject("Mover", 1, Transformation());
    std::vector<double> times;
    times.reserve(kSnapshots);
    WalkFigures figures;
    for (int i = 0; i < kSnapshots; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        figures.objects = manager.GetFiledObjects().size();
        times.push_back(Microseconds(std::chrono::steady_clock::now() - start));
    }
    figures.medianUs = Median(std::move(times));
    return figures;
}

// Restores the movers from the frame `back` steps from the newest and compares every mover with
// where the scene put it at that frame.
bool RestoresExactly(const FrameDeque& history, Scenes::SnapshotScene& scene, int back)
{
    const Frame& frame = history.GetFrame(static_cast<std::size_t>(back));
    for (const ObjectSnapshot& snapshot : frame.GetObjectSnapshots())
        snapshot.RestoreComponents();
    const int recordedAt = kSnapshots - 1 - back;
    const auto& movers = scene.GetMovers();
    for (int m = 0; m < static_cast<int>(movers.size()); ++m)
    {
        const glm::vec3 translation = movers[m]->GetComponent<TransformComponent>()->GetTranslation();
        if (glm::vec2(translation) != Scenes::SnapshotScene::MoverPosition(m, recordedAt))
            return false;
        if (scene.BodiesRestoreVelocity() &&
            scene.BodyVelocity(*movers[m]) != Scenes::SnapshotScene::MoverVelocity(m, recordedAt))
            return false;
    }
    return true;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

int main()
{
    Scenes::SnapshotScene scene;
    FrameDeque history;

    std::vector<double> times;
    times.reserve(kSnapshots);
    const long long before = g_heapBytes.load();
    for (int frame = 0; frame < kSnapshots; ++frame)
    {
        scene.Step(frame);
        const auto start = std::chrono::steady_clock::now();
        const Frame* previous = history.GetSize() > 0 ? &history.GetFrame(0) : nullptr;
        history.PushFront(Frame::Record(scene.GetObjects(), previous));
        times.push_back(Microseconds(std::chrono::steady_clock::now() - start));
    }
    const long long held = g_heapBytes.load() - before - static_cast<long long>(times.capacity() * sizeof(double));

    bool exact = true;
    for (int back : kRestoreChecks)
        exact = RestoresExactly(history, scene, back) && exact;

    const auto dropStart = std::chrono::steady_clock::now();
    history.Clear();
    const double dropMs = Microseconds(std::chrono::steady_clock::now() - dropStart) / 1000.0;

    const WalkFigures walk = TimeWalk();
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p99 = times[(times.size() * 99) / 100];
    std::printf("Snapshot benchmark: %d objects (%d still tiles, %d moving bodies), %d snapshots\n",
                static_cast<int>(scene.GetObjects().size()), Scenes::SnapshotScene::kTileCount,
                Scenes::SnapshotScene::kMoverCount, kSnapshots);
    std::printf("Components: %s\n", scene.DescribeComponents().c_str());
    std::printf("Snapshot time: median %.1f us, 99th percentile %.1f us\n", median, p99);
    std::printf("Listing the %zu filed objects in ID order: median %.1f us\n", walk.objects, walk.medianUs);
    std::printf("Bytes held by %d frames: %lld (%.1f MB)\n", kSnapshots, held, static_cast<double>(held) / (1024.0 * 1024.0));
    std::printf("Time to drop them: %.2f ms\n", dropMs);
    std::printf("Restore exact: %s\n", exact ? "yes" : "NO");
    return exact ? 0 : 1;
}
