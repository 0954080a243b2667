// Records 1800 snapshots of a level built from the game's own classes (Tests/Scenes/SnapshotScene:
// 250 still tiles, 50 moving bodies, the skeleton-animated player and the parallax backdrop) into
// the frame history, through the same handshake the game-state manager runs with its recorder
// thread, and prints per 1800 frames:
// - the time of one snapshot on the recorder thread (recording the frame and pushing it into the
//   history), median and 99th percentile;
// - the main thread's wait for the recorder per frame (from waking it until the state is copied,
//   plus the wait at the end of the frame), median and 99th percentile, with 1 ms of other frame
//   work (graphics, drawing) overlapping the push;
// - the heap in use as the allocator reports it (glibc's mallinfo2), before recording and with
//   the 1800 frames, and their difference, in MB (10^6 bytes);
// - the time to drop the history, and whether restoring frames reproduces the recorded state.
// Times are wall-clock; the recorder's and the drop's own CPU time are printed beside them, as
// wall time on a busy machine includes waiting for a core.
// The recorder lists the state's filed objects in ID order first; the scene's objects are never
// filed (they are not initialised), so that walk is timed on its own over a manager holding as
// many objects under the scene's names.
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Physics/RigidBody.h"
#include "Scenes/SnapshotScene.h"

namespace
{
constexpr int kSnapshots = 1800;
// The frames the restore check goes back to, counted from the newest.
constexpr int kRestoreChecks[] = {0, 1, 59, 600, 1799};
// The other work of a frame that overlaps the push into the history, in microseconds.
constexpr double kOtherFrameWorkUs = 1000.0;
constexpr double kBytesPerMB = 1e6;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

// The calling thread's own CPU time, in microseconds: unlike wall time it does not grow while
// the thread waits for a core on a busy machine.
double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Spread
{
    double median = 0.0;
    double p99 = 0.0;
};

Spread SpreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[(times.size() * 99) / 100]};
}

long long HeapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

double MB(long long bytes) { return static_cast<double>(bytes) / kBytesPerMB; }

// The recorder thread's side of the game-state manager's handshake: woken after a frame's
// logic, it records the frame, says the state is copied, pushes the frame and says it is done.
class Recorder
{
public:
    Recorder(const std::vector<GameObject*>& objects, FrameDeque& history)
        : m_objects(objects), m_history(history), m_thread(&Recorder::Loop, this)
    {
    }
    ~Recorder()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_running = false;
        }
        m_condition.notify_one();
        m_thread.join();
    }

    void Wake()
    {
        m_copying.store(true, std::memory_order_relaxed);
        m_busy.test_and_set(std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_request = true;
        }
        m_condition.notify_one();
    }
    void WaitUntilStateCopied()
    {
        while (m_copying.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void WaitForSnapshot()
    {
        while (m_busy.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
        m_busy.clear(std::memory_order_relaxed);
    }
    // Read after WaitForSnapshot.
    std::vector<double>& SnapshotTimes() { return m_times; }
    std::vector<double>& SnapshotCpuTimes() { return m_cpuTimes; }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;)
        {
            m_condition.wait(lock, [this] { return m_request || !m_running; });
            if (!m_running)
                return;
            m_request = false;
            lock.unlock();
            const auto start = Clock::now();
            const double cpuStart = ThreadCpuMicroseconds();
            const Frame* previous = m_history.GetSize() > 0 ? &m_history.GetFrame(0) : nullptr;
            Frame frame = Frame::Record(m_objects, previous,
                                        [this] { m_copying.store(false, std::memory_order_release); });
            m_history.PushFront(std::move(frame));
            m_times.push_back(Microseconds(Clock::now() - start));
            m_cpuTimes.push_back(ThreadCpuMicroseconds() - cpuStart);
            m_busy.clear(std::memory_order_release);
            lock.lock();
        }
    }

    const std::vector<GameObject*>& m_objects;
    FrameDeque& m_history;
    std::vector<double> m_times;
    std::vector<double> m_cpuTimes;
    std::mutex m_lock;
    std::condition_variable m_condition;
    bool m_request = false;
    bool m_running = true;
    std::atomic<bool> m_copying{false};
    std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
    std::thread m_thread;
};

void Work(double microseconds)
{
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::micro>(microseconds));
    while (Clock::now() < until)
    {
    }
}

// The median time of listing the filed objects of a manager shaped like the scene.
double TimeWalk(std::size_t& objects)
{
    GameObjectManager manager;
    for (int i = 0; i < Scenes::SnapshotScene::kTileCount; ++i)
        manager.CreateObject("Tile", 1, Transformation());
    for (int i = 0; i < Scenes::SnapshotScene::kMoverCount; ++i)
        manager.CreateObject("Mover", 1, Transformation());
    manager.CreateObject("Player", 1, Transformation());
    manager.CreateObject("Parallax", 1, Transformation());
    std::vector<double> times;
    for (int i = 0; i < kSnapshots; ++i)
    {
        const auto start = Clock::now();
        objects = manager.GetFiledObjects().size();
        times.push_back(Microseconds(Clock::now() - start));
    }
    return SpreadOf(std::move(times)).median;
}

// Restores the frame `back` steps from the newest and compares the movers and the backdrop with
// where the scene put them at that frame.
bool RestoresExactly(const FrameDeque& history, Scenes::SnapshotScene& scene, int back)
{
    for (const ObjectSnapshot& snapshot : history.GetFrame(static_cast<std::size_t>(back)).GetObjectSnapshots())
        snapshot.RestoreComponents();
    const int recordedAt = kSnapshots - 1 - back;
    const auto& movers = scene.GetMovers();
    bool exact = true;
    for (int m = 0; m < static_cast<int>(movers.size()); ++m)
    {
        exact = exact && glm::vec2(movers[m]->GetComponent<TransformComponent>()->GetTranslation()) ==
                             Scenes::SnapshotScene::MoverPosition(m, recordedAt);
        exact = exact && movers[m]->GetComponent<RigidBody>()->GetVelocity() ==
                             Scenes::SnapshotScene::MoverVelocity(m, recordedAt);
    }
    // The backdrop as the scene puts it at that frame: step a second scene there and compare.
    Scenes::SnapshotScene reference;
    reference.Step(recordedAt);
    for (const char* tile : {"layer_1.0", "layer_4.1", "layer_7.0"})
        exact = exact && scene.GetParallax().GetComponent<TransformComponent>(tile)->GetTranslation() ==
                             reference.GetParallax().GetComponent<TransformComponent>(tile)->GetTranslation();
    return exact;
}
}  // namespace

int main()
{
    Scenes::SnapshotScene scene;
    FrameDeque history;
    std::vector<double> waits;
    waits.reserve(kSnapshots);
    long long heapBefore = 0;
    long long heapWithFrames = 0;
    Spread snapshot;
    Spread snapshotCpu;
    {
        Recorder recorder(scene.GetObjects(), history);
        recorder.SnapshotTimes().reserve(kSnapshots);
        recorder.SnapshotCpuTimes().reserve(kSnapshots);
        heapBefore = HeapInUse();
        for (int frame = 0; frame < kSnapshots; ++frame)
        {
            scene.Step(frame);  // the frame's logic
            const auto start = Clock::now();
            recorder.Wake();
            recorder.WaitUntilStateCopied();
            double wait = Microseconds(Clock::now() - start);
            Work(kOtherFrameWorkUs);  // graphics update, drawing, swap, pacing
            const auto end = Clock::now();
            recorder.WaitForSnapshot();
            wait += Microseconds(Clock::now() - end);
            waits.push_back(wait);
        }
        heapWithFrames = HeapInUse();
        snapshot = SpreadOf(recorder.SnapshotTimes());
        snapshotCpu = SpreadOf(recorder.SnapshotCpuTimes());
    }
    const Spread wait = SpreadOf(std::move(waits));

    bool exact = true;
    for (int back : kRestoreChecks)
        exact = RestoresExactly(history, scene, back) && exact;

    const auto dropStart = Clock::now();
    const double dropCpuStart = ThreadCpuMicroseconds();
    history.Clear();
    const double dropMs = Microseconds(Clock::now() - dropStart) / 1000.0;
    const double dropCpuMs = (ThreadCpuMicroseconds() - dropCpuStart) / 1000.0;

    std::size_t walkObjects = 0;
    const double walkUs = TimeWalk(walkObjects);
    std::printf("Snapshot benchmark: %d objects (%d still tiles, %d moving bodies, the skeleton-animated player, "
                "the parallax backdrop with %d layers), %d snapshots\n",
                static_cast<int>(scene.GetObjects().size()), Scenes::SnapshotScene::kTileCount,
                Scenes::SnapshotScene::kMoverCount, Scenes::SnapshotScene::kParallaxLayers, kSnapshots);
    std::printf("Components: %s\n", scene.DescribeComponents().c_str());
    std::printf("Snapshot time (recorder thread): median %.1f us, 99th percentile %.1f us; its CPU time: median %.1f us, "
                "99th percentile %.1f us\n",
                snapshot.median, snapshot.p99, snapshotCpu.median, snapshotCpu.p99);
    std::printf("Main-thread wait for the recorder per frame: median %.1f us, 99th percentile %.1f us\n", wait.median,
                wait.p99);
    std::printf("Listing the %zu filed objects in ID order: median %.1f us\n", walkObjects, walkUs);
    std::printf("Heap in use: %.2f MB without frames, %.2f MB with %d frames; the frames hold %.2f MB (%lld bytes)\n",
                MB(heapBefore), MB(heapWithFrames), kSnapshots, MB(heapWithFrames - heapBefore),
                heapWithFrames - heapBefore);
    std::printf("Time to drop them: %.2f ms (CPU time %.2f ms)\n", dropMs, dropCpuMs);
    std::printf("Restore exact: %s\n", exact ? "yes" : "NO");
    return exact ? 0 : 1;
}
