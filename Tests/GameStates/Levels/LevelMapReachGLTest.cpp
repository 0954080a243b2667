// The world-1 maps against the real player's reach. The jump is computed from the player's
// tuning (jump speed, top speed, air damping) and the physics step (gravity, step length, the
// share of the velocity a step moves), checked against the real player's jump in a running
// level, and the body is the real player's box as it stands in the level. Then every place the
// player can stand on each map is joined to those it can reach with a run and a jump (and, in
// W1_L2, a dash): the start stands on ground, the goal is reachable, and each gap on the way is
// listed with its width, height and the reach it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "Gameplay/Player/AbilityDash.h"
#include "Gameplay/Player/PlayerController.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Platform/KeyCodes.h"
#include "LevelTestSupport.h"

namespace
{
constexpr float kCell = 64.0f;
// A physics step moves a body by this share of its velocity times the step (RigidBody).
constexpr float kPositionShare = 0.7f;

struct Point
{
    float x, y;  // from the take-off: units ahead, units up (of the feet)
};

// The jump with the run held: one entry per physics step after the take-off, until the feet are
// well below the take-off. The air speed is the top speed after the air damping of a step.
std::vector<Point> JumpArc()
{
    const float h = PhysicsWorld::kFixedStep;
    const float g = -PhysicsWorld::kGravityY;
    const float vx = PlayerController::kSpeedLimit * PlayerController::kGroundDamping;
    float vy = PlayerController::kJumpVelocity;
    Point at{0.0f, 0.0f};
    std::vector<Point> arc;
    while (at.y > -40.0f * kCell)
    {
        vy -= g * h;
        at.x += vx * kPositionShare * h;
        at.y += vy * kPositionShare * h;
        arc.push_back(at);
    }
    return arc;
}

// The dash at step k of the jump carries the player the dash's reach ahead at that height; then
// it falls from rest, the run held again (+150 a step, then the air damping).
std::vector<Point> FallFromRest()
{
    const float h = PhysicsWorld::kFixedStep;
    const float g = -PhysicsWorld::kGravityY;
    float vx = 0.0f;
    float vy = 0.0f;
    Point at{0.0f, 0.0f};
    std::vector<Point> arc;
    while (at.y > -40.0f * kCell)
    {
        vx = std::min(vx + PlayerController::kRunAcceleration, PlayerController::kSpeedLimit) *
             PlayerController::kGroundDamping;
        vy -= g * h;
        at.x += vx * kPositionShare * h;
        at.y += vy * kPositionShare * h;
        arc.push_back(at);
    }
    return arc;
}

// How far ahead the feet can come down onto a surface dy units above the take-off (the arc
// reaches it and is at or above it there); a negative value when it never gets that high.
float Reach(const std::vector<Point>& arc, float dy)
{
    float reach = -1.0f;
    for (const Point& p : arc)
        if (p.y >= dy)
            reach = std::max(reach, p.x);
    return reach;
}

struct Map
{
    std::vector<std::string> rows;  // top first
    int width = 0;
    int height = 0;
    char At(int c, int r) const  // r from the bottom
    {
        if (c < 0 || c >= width || r < 0 || r >= height)
            return '.';
        const std::string& row = rows[height - 1 - r];
        return c < static_cast<int>(row.size()) ? row[c] : '.';
    }
};

Map ReadMap(const std::string& name)
{
    std::ifstream in(std::string(ORBRISK_SOURCE_DIR) + "/Data/Game/LevelMaps/" + name + ".txt");
    Map map;
    std::string line;
    bool grid = false;
    while (std::getline(in, line))
    {
        if (grid)
            map.rows.push_back(line);
        else if (line == "grid")
            grid = true;
    }
    map.height = static_cast<int>(map.rows.size());
    for (const std::string& row : map.rows) map.width = std::max(map.width, static_cast<int>(row.size()));
    return map;
}

struct Spot
{
    int c, r;  // the cell stood on
};

struct Analysis
{
    std::vector<std::string> gaps;  // each gap crossed on the shortest way, described
    std::vector<std::string> faults;
    bool goalReached = false;
};

class Walker
{
public:
    Walker(const Map& map, float bodyHeight, bool dash) : m_map(map), m_dash(dash)
    {
        m_headroom = static_cast<int>(std::ceil(bodyHeight / kCell));
        m_bodyHeight = bodyHeight;
        m_jump = JumpArc();
        m_fall = FallFromRest();
        m_stand.assign(static_cast<std::size_t>(map.width * map.height), 0);
        // Ferries: the cells a row of M sweeps on its way to its m on the same row.
        for (int r = 0; r < map.height; ++r)
        {
            int mColumn = -1;
            for (int c = 0; c < map.width; ++c)
                if (map.At(c, r) == 'm')
                    mColumn = c;
            for (int c = 0; c < map.width; ++c)
            {
                if (map.At(c, r) != 'M' || map.At(c - 1, r) == 'M')
                    continue;
                int length = 0;
                while (map.At(c + length, r) == 'M') ++length;
                const int from = mColumn >= 0 ? std::min(c, mColumn) : c;
                const int to = mColumn >= 0 ? std::max(c + length - 1, mColumn + length - 1) : c + length - 1;
                for (int k = from; k <= to; ++k) m_ferry.push_back({k, r});
            }
        }
    }

    bool Blocks(int c, int r) const
    {
        const char ch = m_map.At(c, r);
        return ch == '#' || ch == '=' || ch == 'C';
    }
    bool Holds(int c, int r) const
    {
        if (Blocks(c, r) || m_map.At(c, r) == 'M')
            return true;
        return std::any_of(m_ferry.begin(), m_ferry.end(), [&](const Spot& s) { return s.c == c && s.r == r; });
    }
    bool IsSpot(int c, int r) const
    {
        if (!Holds(c, r))
            return false;
        for (int k = 1; k <= m_headroom; ++k)
            if (Blocks(c, r + k) || m_map.At(c, r + k) == 'D')
                return false;
        return true;
    }

    // Whether the body, feet at `feet` (absolute units), fits in column c.
    bool Clear(int c, float feet) const
    {
        const int low = static_cast<int>(std::floor(feet / kCell + 0.01f));
        const int high = static_cast<int>(std::floor((feet + m_bodyHeight) / kCell - 0.01f));
        for (int r = low; r <= high; ++r)
            if (Blocks(c, r))
                return false;
        return true;
    }

    // From standing on a to standing on b: the gap between the cells' facing edges, crossed on
    // an arc that clears every column between them. Returns the reach left over (>= 0 when it
    // can be made), or a negative value.
    float Margin(const Spot& a, const Spot& b, bool useDash) const
    {
        const int dir = b.c > a.c ? 1 : -1;
        const float gap = static_cast<float>(std::abs(b.c - a.c) - 1) * kCell;
        const float dy = static_cast<float>(b.r - a.r) * kCell;
        const float base = static_cast<float>(a.r + 1) * kCell;
        const auto clearAlong = [&](const std::vector<Point>& arc, float x0, float y0) {
            for (int c = a.c + dir; c != b.c; c += dir)
            {
                const float x = static_cast<float>(std::abs(c - a.c) - 1) * kCell + kCell * 0.5f;
                float feet = y0;
                bool found = x <= x0;
                for (const Point& p : arc)
                    if (!found && x0 + p.x >= x)
                    {
                        feet = y0 + p.y;
                        found = true;
                    }
                if (!found || !Clear(c, base + feet))
                    return false;
            }
            return true;
        };
        if (!useDash)
        {
            if (!clearAlong(m_jump, 0.0f, 0.0f))
                return -1.0f;
            return Reach(m_jump, dy) - gap;
        }
        float best = -1.0f;
        const float dash = AbilityDash::kReach;
        for (std::size_t k = 0; k < m_jump.size() && m_jump[k].y >= dy; k += 2)
        {
            const Point at = m_jump[k];
            // The dash runs level at that height: every column it crosses must let the body by.
            bool clear = true;
            for (int c = a.c + dir; c != b.c && clear; c += dir)
            {
                const float x = static_cast<float>(std::abs(c - a.c) - 1) * kCell + kCell * 0.5f;
                if (x >= at.x && x <= at.x + dash)
                    clear = Clear(c, base + at.y);
            }
            if (!clear)
                continue;
            const float reach = at.x + dash + std::max(0.0f, Reach(m_fall, dy - at.y));
            best = std::max(best, std::min(reach, at.x + dash + Reach(m_fall, dy - at.y)) - gap);
        }
        return best;
    }

    Analysis Walk(const Spot& start, int goalFrom, int goalTo)
    {
        Analysis result;
        std::vector<Spot> spots;
        for (int c = 0; c < m_map.width; ++c)
            for (int r = 0; r < m_map.height; ++r)
                if (IsSpot(c, r))
                    spots.push_back({c, r});
        // The way of the narrowest gaps: a walk to the next cell costs nothing, a jump the cells
        // it crosses and one more, so the way found jumps only over the gaps there are.
        const int unseen = 1 << 30;
        std::vector<int> previous(spots.size(), -2);
        std::vector<int> jumps(spots.size(), unseen);
        std::vector<bool> dashed(spots.size(), false);
        std::vector<bool> done(spots.size(), false);
        std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> open;
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (spots[i].c == start.c && spots[i].r == start.r)
            {
                previous[i] = -1;
                jumps[i] = 0;
                open.push({0, static_cast<int>(i)});
            }
        if (open.empty())
            result.faults.push_back("the start does not stand on ground");
        const int reachCells = static_cast<int>((Reach(m_jump, -40.0f * kCell) + AbilityDash::kReach) / kCell) + 2;
        int goal = -1;
        while (!open.empty())
        {
            const int i = open.top().second;
            open.pop();
            if (done[static_cast<std::size_t>(i)])
                continue;
            done[static_cast<std::size_t>(i)] = true;
            const Spot a = spots[static_cast<std::size_t>(i)];
            if (a.c >= goalFrom && a.c <= goalTo)
            {
                goal = i;
                break;
            }
            for (std::size_t j = 0; j < spots.size(); ++j)
            {
                const Spot b = spots[j];
                if (done[j] || b.c == a.c || std::abs(b.c - a.c) > reachCells)
                    continue;
                const bool walk = std::abs(b.c - a.c) == 1 && b.r == a.r;
                const int cost = jumps[static_cast<std::size_t>(i)] + (walk ? 0 : std::abs(b.c - a.c));
                if (cost >= jumps[j])
                    continue;
                bool useDash = false;
                if (!walk && Margin(a, b, false) < 0.0f)
                {
                    if (!m_dash || Margin(a, b, true) < 0.0f)
                        continue;
                    useDash = true;
                }
                previous[j] = i;
                jumps[j] = cost;
                dashed[j] = useDash;
                open.push({cost, static_cast<int>(j)});
            }
        }
        result.goalReached = goal >= 0;
        if (!result.goalReached)
        {
            int furthest = 0;
            for (std::size_t i = 0; i < spots.size(); ++i)
                if (jumps[i] != unseen)
                    furthest = std::max(furthest, spots[i].c);
            result.faults.push_back("the goal cannot be reached; the way ends at column " + std::to_string(furthest + 1));
            return result;
        }
        for (int i = goal; previous[static_cast<std::size_t>(i)] >= 0; i = previous[static_cast<std::size_t>(i)])
        {
            const Spot b = spots[static_cast<std::size_t>(i)];
            const Spot a = spots[static_cast<std::size_t>(previous[static_cast<std::size_t>(i)])];
            if (std::abs(b.c - a.c) == 1 && a.r == b.r)
                continue;
            const bool dash = dashed[static_cast<std::size_t>(i)];
            char line[160];
            std::snprintf(line, sizeof line, "column %d -> %d: gap %d cells, height %+d cells, %s, %.0f units to spare",
                          a.c + 1, b.c + 1, std::abs(b.c - a.c) - 1, b.r - a.r, dash ? "jump + dash" : "jump",
                          Margin(a, b, dash));
            result.gaps.insert(result.gaps.begin(), line);
        }
        return result;
    }

private:
    const Map& m_map;
    bool m_dash;
    int m_headroom = 4;
    float m_bodyHeight = 0.0f;
    std::vector<Point> m_jump;
    std::vector<Point> m_fall;
    std::vector<Spot> m_ferry;
    std::vector<char> m_stand;
};

Analysis Analyse(const std::string& name, float bodyHeight, bool dash)
{
    const Map map = ReadMap(name);
    Spot start{-1, -1};
    int goalFrom = map.width;
    int goalTo = -1;
    for (int c = 0; c < map.width; ++c)
        for (int r = 0; r < map.height; ++r)
        {
            if (map.At(c, r) == 'P')
                start = {c, r - 1};
            if (map.At(c, r) == 'V')
            {
                goalFrom = std::min(goalFrom, c);
                goalTo = std::max(goalTo, c);
            }
        }
    Walker walker(map, bodyHeight, dash);
    return walker.Walk(start, goalFrom, goalTo);
}
}  // namespace

// The computed jump is the real player's: run on W1_L1's first flat stretch, jump, and compare the
// height and the length of the flight with the computed arc; and the body the maps must fit is
// the player's box as it stands in the level.
TEST(LevelMapReach, TheComputedJumpIsTheRealPlayersAndEveryWorldOneMapCanBeCrossed)
{
    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    GameObject* player = engine->GetGameStateManager()->GetPlayer();
    ASSERT_NE(player, nullptr);
    auto at = [player] { return player->GetComponent<TransformComponent>("Default")->GetTranslation(); };
    engine.Input().Press(Key::D);
    engine.RunLogic(60);  // up to the top speed on the flat
    const glm::vec3 takeOff = at();
    engine.Input().Press(Key::Space);
    float top = takeOff.y;
    float landedX = takeOff.x;
    for (int i = 0; i < 200; ++i)
    {
        engine.RunLogic(1);
        if (i == 2)
            engine.Input().Release(Key::Space);
        top = std::max(top, at().y);
        if (i > 5 && std::abs(at().y - takeOff.y) < 1.0f)
        {
            landedX = at().x;
            break;
        }
    }
    const std::vector<Point> arc = JumpArc();
    float computedTop = 0.0f;
    for (const Point& p : arc) computedTop = std::max(computedTop, p.y);
    const float computedLength = Reach(arc, 0.0f);
    EXPECT_NEAR(top - takeOff.y, computedTop, 0.05f * computedTop) << "the jump's height";
    EXPECT_NEAR(landedX - takeOff.x, computedLength, 0.08f * computedLength) << "the flight's length";
    const BoxGeometry& body = player->GetComponent<BoxCollider>("Default")->GetGeometry();
    const float bodyHeight = std::abs(body.vertices[2].y - body.vertices[0].y);
    std::printf("jump: %.0f units high, %.0f units long on the flat; body %.0f units tall\n", computedTop,
                computedLength, bodyHeight);

    const struct
    {
        const char* map;
        bool dash;
        bool needsDash;  // the level's lesson: without the dash the goal is out of reach
    } cases[] = {{"W1_L1", false, false}, {"W1_L2", true, true}, {"W1_L3", false, false}};
    for (const auto& c : cases)
    {
        const Analysis analysis = Analyse(c.map, bodyHeight, c.dash);
        for (const std::string& fault : analysis.faults) ADD_FAILURE() << c.map << ": " << fault;
        EXPECT_TRUE(analysis.goalReached) << c.map;
        std::printf("%s:\n", c.map);
        for (const std::string& gap : analysis.gaps) std::printf("  %s\n", gap.c_str());
        if (c.needsDash)
        {
            const Analysis plain = Analyse(c.map, bodyHeight, false);
            EXPECT_FALSE(plain.goalReached) << c.map << " is crossed without a dash";
            if (plain.goalReached)
                for (const std::string& gap : plain.gaps) std::printf("  without the dash: %s\n", gap.c_str());
        }
    }
}
