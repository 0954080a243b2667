// Runs a test inside the skeleton fixtures' folder, so that "Data/Spine/<name>" finds the small
// skeletons under Tests/Graphics/Skeleton/Fixtures; the previous working folder comes back afterwards.
#pragma once

#include <filesystem>

class SkeletonFixtureFolder
{
public:
    SkeletonFixtureFolder() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(std::filesystem::path(ORBRISK_TEST_DATA_DIR) / "Graphics" / "Skeleton" / "Fixtures");
    }
    ~SkeletonFixtureFolder() { std::filesystem::current_path(m_previous); }
    SkeletonFixtureFolder(const SkeletonFixtureFolder&) = delete;
    SkeletonFixtureFolder& operator=(const SkeletonFixtureFolder&) = delete;

private:
    std::filesystem::path m_previous;
};
