// The game's one list of high scores, in "GlobalScores.xml" in the user-data folder: one
// top-level "Score" leaf per entry, largest first.
//
// Every reader goes through ReadHighScores. A file that cannot be read as scores (missing, not a
// well-formed data document, or without one readable score) is answered by the default list;
// a file that exists but is unreadable is first kept aside as "GlobalScores.xml.bad", so that no
// player's scores are lost without a trace. Writes go to "GlobalScores.xml.tmp", which is then
// renamed over the list: a crash or a full disk mid-write leaves the old list as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using HighScoreList = std::vector<std::uint32_t>;

// The length of the list: the default list has this many entries, and a recorded score enters a
// list of the best this many distinct scores.
constexpr std::size_t kHighScoreCount = 10;

// GetUserDataFilePath("GlobalScores.xml").
std::string HighScoreFilePath();

// The list, largest first; entries whose text is not an unsigned 32-bit decimal are skipped
// (with a warning naming the file).
HighScoreList ReadHighScores();
HighScoreList ReadHighScores(const std::string& path);
// 45000 / i for i = 1 to 10, in integer division.
HighScoreList DefaultHighScores();
void WriteDefaultHighScores();
void WriteDefaultHighScores(const std::string& path);
// Writes the list as it is (already largest first); raises Tracer::BadFile when the file cannot
// be written, leaving the old one in place.
void WriteHighScores(const std::string& path, const HighScoreList& scores);
std::string ScoreToString(std::uint32_t score);
// Enters a score: the best kHighScoreCount distinct scores of the list and the new one stay.
// A score equal to a listed one adds nothing and removes nothing. Negative scores count as 0.
void RecordHighScore(int score);
void RecordHighScore(const std::string& path, int score);
