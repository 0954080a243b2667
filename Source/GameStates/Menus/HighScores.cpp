/*
 * Keeps the score list in an XML file of plain decimal leaves. Reading parses the leaves, falls
 * back to the default list when none can be used, and sorts the result; recording reads, inserts,
 * trims and writes everything back. Writing goes through a temporary file and a rename, so that a
 * failed write leaves the old list in place. The overloads without a path use HighScoreFilePath().
 */
#include "GameStates/Menus/HighScores.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

#include "Engine/Core/Tracer.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Data/Serializer.h"
#include "Engine/Data/UserDataFolder.h"
#include "Engine/Engine.h"

namespace
{
const char* const kFileName = "GlobalScores.xml";
const char* const kLeafName = "Score";
// The default list's top score; entry i holds it divided by i.
constexpr std::uint32_t kDefaultTop = 45000;

void Warn(const std::string& text)
{
    if (Engine* engine = GetEngine())
        engine->GetTracer().SetKindForLine(Tracer::kKindWarning) << text << std::endl;
}

// The score a leaf's text holds, or false: only plain unsigned decimals of 32 bits count.
bool ParseScore(const std::string& text, std::uint32_t& score)
{
    // On its own, strtoull would accept leading spaces, signs and trailing text, and "-1" would
    // wrap to a huge value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // A successful strtoull leaves errno alone, so an older ERANGE has to be cleared first.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // ERANGE catches what overflows 64 bits, the comparison what overflows 32: 4294967295 passes,
    // 4294967296 does not.
    if (errno == ERANGE || value > std::numeric_limits<std::uint32_t>::max())
        return false;
    score = static_cast<std::uint32_t>(value);
    return true;
}

// The scores of a readable file, in file order; false when the file cannot be read as scores.
bool TryRead(const std::string& path, HighScoreList& scores, bool& exists)
{
    exists = std::filesystem::exists(path);
    if (!exists)
        return false;
    DataNodeLists lists;
    try
    {
        lists = LoadDataFile(path);
    }
    catch (const std::exception& error)
    {
        Warn(std::string("The high-score file is unreadable: ") + error.what());
        return false;
    }
    for (const DataNode& leaf : lists.leaves)
    {
        std::uint32_t score = 0;
        if (ParseScore(leaf.GetValue(), score))
            scores.push_back(score);
        else
            Warn("The high-score file '" + path + "' holds '" + leaf.GetValue() + "', which is not a score; it is skipped");
    }
    // A file that loads but yields no score counts as unreadable too. Given an empty list, a false
    // result leaves it empty.
    return !scores.empty();
}

// Keeps an unreadable file beside the list under its own name, replacing an older one.
void KeepAside(const std::string& path)
{
    const std::string aside = path + ".bad";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error)
        Warn("Could not keep the unreadable high-score file '" + path + "' aside as '" + aside + "'");
    else
        Warn("The unreadable high-score file '" + path + "' was kept as '" + aside + "'; the default scores replace it");
}
}  // namespace

std::string HighScoreFilePath() { return GetUserDataFilePath(kFileName); }

HighScoreList DefaultHighScores()
{
    HighScoreList scores;
    // Counting starts at 1 because i is the divisor: 45000, 22500, 15000, 11250 and so on.
    for (std::uint32_t i = 1; i <= kHighScoreCount; ++i)
        scores.push_back(kDefaultTop / i);
    return scores;
}

void WriteHighScores(const std::string& path, const HighScoreList& scores)
{
    const std::string temporary = path + ".tmp";
    {
        // The writer has its own block, so it is destroyed before the rename below touches the
        // file.
        Serializer writer(temporary);
        for (const std::uint32_t score : scores)
            writer.AddLeafElement(kLeafName, {}, ScoreToString(score));
        // Close writes, flushes and checks the whole document before the list is replaced.
        writer.Close();
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        throw Tracer::BadFile(path);
    }
}

void WriteDefaultHighScores(const std::string& path) { WriteHighScores(path, DefaultHighScores()); }

void WriteDefaultHighScores() { WriteDefaultHighScores(HighScoreFilePath()); }

HighScoreList ReadHighScores(const std::string& path)
{
    HighScoreList scores;
    bool exists = false;
    if (!TryRead(path, scores, exists))
    {
        // A missing file simply gets the defaults; an existing one is moved aside first, because
        // the defaults are about to take its name.
        if (exists)
            KeepAside(path);
        WriteDefaultHighScores(path);
        scores = DefaultHighScores();
    }
    std::sort(scores.begin(), scores.end(), std::greater<std::uint32_t>());
    return scores;
}

HighScoreList ReadHighScores() { return ReadHighScores(HighScoreFilePath()); }

std::string ScoreToString(std::uint32_t score) { return std::to_string(score); }

void RecordHighScore(const std::string& path, int score)
{
    // Ordered largest first and free of duplicates: a score already listed adds no entry, and the
    // last element is the smallest, the one to drop when the list is too long.
    std::set<std::uint32_t, std::greater<std::uint32_t>> best;
    for (const std::uint32_t listed : ReadHighScores(path))
        best.insert(listed);
    // Negative scores become 0 before the cast, which would otherwise turn -1 into 4294967295, the
    // best score possible.
    best.insert(static_cast<std::uint32_t>(std::max(score, 0)));
    while (best.size() > kHighScoreCount)
        best.erase(std::prev(best.end()));
    WriteHighScores(path, HighScoreList(best.begin(), best.end()));
}

void RecordHighScore(int score) { RecordHighScore(HighScoreFilePath(), score); }
