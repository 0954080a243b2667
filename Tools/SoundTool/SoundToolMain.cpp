// The sound tool: synthesises every sound and piece of music of the game into one folder (the
// run folder's "Assets/Audio/Global/Sounds/", which the Global banks name). Runs at build time.
//
//     sound_tool <output folder>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SoundCatalog.h"

namespace
{
// The build machine is shared: a few threads are enough to keep the step to seconds.
constexpr unsigned kMaxThreads = 4;
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sound_tool <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "sound_tool: cannot create '%s': %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }

    std::vector<SoundRecipe> recipes = MusicRecipes();
    for (SoundRecipe& recipe : EffectRecipes())
        recipes.push_back(std::move(recipe));

    const auto started = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (std::size_t i = next++; i < recipes.size(); i = next++)
        {
            const Signal sound = recipes[i].render();
            if (!sound.Write((folder / recipes[i].fileName).string(), recipes[i].channels))
                failed = true;
        }
    };
    const unsigned threadCount = std::max(1u, std::min(kMaxThreads, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t)
        threads.emplace_back(worker);
    for (std::thread& thread : threads)
        thread.join();

    // The folder holds only what the recipes make: files of renamed or removed sounds go.
    std::set<std::string> made;
    for (const SoundRecipe& recipe : recipes)
        made.insert(recipe.fileName);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.is_regular_file() && made.count(entry.path().filename().string()) == 0)
            std::filesystem::remove(entry.path(), error);
    }

    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("sound_tool: %zu sounds into '%s' in %.2f s\n", recipes.size(), folder.string().c_str(), took.count());
    return failed ? 1 : 0;
}
