// The level tool: turns the text maps of the levels into the game's ".level" files.
//
//     level_tool <map folder> <archetype folder> <output folder>
//
// Every "<name>.txt" of the map folder becomes "<name>.level" in the output folder. A map is a
// grid of cells, each 64 by 64 world units, drawn with one character per cell; the bottom row of
// the grid sits at y = 0 and the first column at x = 0. Lines before the grid are settings:
//
//     # a comment
//     scheme 2              the tiles use the second colour set ("_2" pictures)
//     billboard 10 4        the billboard's size in cells (default 10 by 5)
//     origin -1280 -640     the world position of the grid's bottom-left corner (default 0 0)
//     parallax NAME         the backdrop object's name (default "Parallax"); "none" for no backdrop
//     grid                  the grid starts on the next line and runs to the end of the file
//
// Cells:
//     .  (or space)  empty
//     #  solid ground: the top cell of a column shows the grass-lit top, the cells below the fill
//     =  a floating stone platform
//     C  a crumbling tile (one per cell)
//     G  a ground-pound tile (one per cell): it never holds the player up
//     M  a moving platform: a row of M cells is one platform; a lower-case m on the same row
//        marks where its first cell travels to, or, when the row has none, an m in the column of
//        its first cell (above or below) does
//     D  a death box (spikes); rows of D cells merge into one box. Below the whole map lies one
//        wide death box that catches every fall into a pit.
//     V  the victory box: the bounding box of every V cell (a level won another way has none)
//     P  the player's start
//     B  the billboard's top-left cell (a level without a billboard has none)
//     enemy letters, see kEnemies: placed only when the archetype folder defines the archetype
//
// The ground and platform runs are cut into pieces of 4, 2 and 1 cells, each one object with its
// own picture and box; every solid piece is at least one cell (64 units) thick.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr float kCell = 64.0f;
// The layers of the game's sprites: the billboard behind the tiles, the tiles with the player.
constexpr int kBillboardLayer = 8;
constexpr int kTileLayer = 9;
// The abyss box lies this many cells below the map and reaches this far beyond its ends.
constexpr int kAbyssDepth = 6;
constexpr int kAbyssMargin = 40;
constexpr float kCrumbleDelay = 0.6f;  // seconds from the first touch to the fall
// The backdrop hangs this far above the ground line, so its horizon sits behind the play.
constexpr float kParallaxHeight = 600.0f;

// Map letter -> enemy archetype. A letter is skipped, with a note, while its archetype is missing.
const std::map<char, const char*> kEnemies = {
    {'j', "Jumper"},     {'c', "Crawler"},       {'t', "Turret"},   {'y', "TriangleBoiz"}, {'s', "Swarmer"},
    {'x', "MotherSwarmer"}, {'o', "Moros"},      {'w', "WallCrawl"}, {'f', "FlyPather"},
};

struct MapFile
{
    std::string name;
    std::string scheme;  // "" or "_2"
    int billboardWidth = 10;
    int billboardHeight = 5;
    float originX = 0.0f;
    float originY = 0.0f;
    std::string parallax = "Parallax";
    std::vector<std::string> rows;  // top first, padded to one width
};

class LevelWriter
{
public:
    explicit LevelWriter(std::ostream& out) : m_out(out) {}

    void Begin(const std::string& name, const std::string& archetype = std::string())
    {
        m_out << "<" << name;
        if (!archetype.empty())
            m_out << " Archetype=\"" << archetype << "\"";
        m_out << " p=\"\">\n";
        m_name = name;
        ++m_objects;
    }
    void End() { m_out << "</" << m_name << ">\n"; }

    void Transform(float x, float y, float w, float h)
    {
        m_out << "\t<TransformComponent p=\"\">\n"
              << "\t\t<Translation p=\"\">\n\t\t\t<X c=\"\">" << Number(x) << "</X>\n\t\t\t<Y c=\"\">" << Number(y)
              << "</Y>\n\t\t</Translation>\n"
              << "\t\t<Scale p=\"\">\n\t\t\t<X c=\"\">" << Number(w) << "</X>\n\t\t\t<Y c=\"\">" << Number(h)
              << "</Y>\n\t\t</Scale>\n"
              << "\t\t<Rotation c=\"\">0.000000</Rotation>\n"
              << "\t</TransformComponent>\n";
    }
    // An archetype object's transform override: its position only.
    void Position(float x, float y)
    {
        m_out << "\t<TransformComponent p=\"\">\n"
              << "\t\t<Translation p=\"\">\n\t\t\t<X c=\"\">" << Number(x) << "</X>\n\t\t\t<Y c=\"\">" << Number(y)
              << "</Y>\n\t\t</Translation>\n"
              << "\t</TransformComponent>\n";
    }
    void Sprite(const std::string& texture, int layer)
    {
        m_out << "\t<SpriteComponent p=\"\">\n\t\t<Layer c=\"\">" << layer << "</Layer>\n\t\t<Texture c=\"\">" << texture
              << "</Texture>\n\t</SpriteComponent>\n";
    }
    void Box(float w, float h, unsigned group = 1)
    {
        m_out << "\t<BoxCollider p=\"\">\n\t\t<Scale p=\"\">\n\t\t\t<X c=\"\">" << Number(w) << "</X>\n\t\t\t<Y c=\"\">"
              << Number(h) << "</Y>\n\t\t</Scale>\n\t\t<CollisionGroup c=\"\">" << group
              << "</CollisionGroup>\n\t</BoxCollider>\n";
    }
    void Raw(const std::string& text) { m_out << text; }
    int GetObjectCount() const { return m_objects; }

    static std::string Number(float value)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%f", value);
        return text;
    }

private:
    std::ostream& m_out;
    std::string m_name;
    int m_objects = 0;
};

MapFile ReadMap(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the map '" + path.string() + "'");
    MapFile map;
    map.name = path.stem().string();
    std::string line;
    bool inGrid = false;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inGrid)
        {
            map.rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "grid")
            inGrid = true;
        else if (key == "scheme")
        {
            int scheme = 1;
            words >> scheme;
            map.scheme = scheme == 2 ? "_2" : "";
        }
        else if (key == "billboard")
            words >> map.billboardWidth >> map.billboardHeight;
        else if (key == "origin")
            words >> map.originX >> map.originY;
        else if (key == "parallax")
            words >> map.parallax;
        else
            throw std::runtime_error(path.string() + ":" + std::to_string(lineNumber) + ": unknown setting '" + key + "'");
    }
    // Trailing empty lines are not rows.
    while (!map.rows.empty() && map.rows.back().find_first_not_of(" ") == std::string::npos)
        map.rows.pop_back();
    if (map.rows.empty())
        throw std::runtime_error(path.string() + ": no grid");
    std::size_t width = 0;
    for (const std::string& row : map.rows)
        width = std::max(width, row.size());
    for (std::string& row : map.rows)
        row.resize(width, '.');
    return map;
}

// Every archetype name defined in the folder: the root element of each file.
std::set<std::string> ReadArchetypeNames(const fs::path& folder)
{
    std::set<std::string> names;
    if (!fs::is_directory(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.path().extension() != ".archetype")
            continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t open = text.find('<');
        if (open == std::string::npos)
            continue;
        const std::size_t end = text.find_first_of(" >/\t\n", open + 1);
        names.insert(text.substr(open + 1, end - open - 1));
    }
    return names;
}

class LevelBuilder
{
public:
    LevelBuilder(const MapFile& map, const std::set<std::string>& archetypes, LevelWriter& out)
        : m_map(map), m_archetypes(archetypes), m_out(out), m_height(static_cast<int>(map.rows.size())),
          m_width(static_cast<int>(map.rows[0].size()))
    {
    }

    void Build()
    {
        FindPlayer();
        WriteParallax();
        WriteBillboard();
        WriteSolids('#', "Ground");
        WriteSolids('=', "Platform");
        WriteSingles('C', "CrumbleTile", "Crumble_Tile");
        WriteSingles('G', "PoundTile", "Pound_Tile");
        WriteMovingTiles();
        WriteDeathBoxes();
        WriteVictoryBox();
        WriteEnemies();
        WritePlayer();
    }

    const std::vector<std::string>& GetNotes() const { return m_notes; }

private:
    char At(int row, int col) const
    {
        if (row < 0 || row >= m_height || col < 0 || col >= m_width)
            return '.';
        return m_map.rows[row][col];
    }
    // Centre of a block of cells with its top-left cell at (row, col).
    float X(int col, int cells = 1) const { return m_map.originX + col * kCell + cells * kCell * 0.5f; }
    float Y(int row, int cells = 1) const { return m_map.originY + (m_height - row) * kCell - cells * kCell * 0.5f; }

    void FindPlayer()
    {
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c)
                if (At(r, c) == 'P')
                {
                    if (m_playerRow >= 0)
                        throw std::runtime_error(m_map.name + ": more than one 'P'");
                    m_playerRow = r;
                    m_playerCol = c;
                }
        if (m_playerRow < 0)
            throw std::runtime_error(m_map.name + ": no 'P' (player start)");
    }

    void WriteParallax()
    {
        if (m_map.parallax == "none")
            return;
        m_out.Begin(m_map.parallax);
        m_out.Transform(X(m_playerCol), m_map.originY + kParallaxHeight, 1.0f, 1.0f);
        m_out.Raw("\t<ParallaxComponent p=\"\"/>\n");
        m_out.End();
    }

    void WriteBillboard()
    {
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c)
                if (At(r, c) == 'B')
                {
                    m_out.Begin("Billboard");
                    m_out.Transform(X(c, m_map.billboardWidth), Y(r, m_map.billboardHeight),
                                    m_map.billboardWidth * kCell, m_map.billboardHeight * kCell);
                    // The level picks the tutorial picture for the player's device when it loads.
                    m_out.Sprite("Billboard_Frame.png", kBillboardLayer);
                    m_out.End();
                    return;
                }
    }

    // Cuts a run into pieces of 4, 2 and 1 cells; calls piece(first column, cells).
    template <class Piece>
    static void CutRun(int first, int length, Piece piece)
    {
        int c = first;
        for (int size : {4, 2, 1})
            while (length >= size)
            {
                piece(c, size);
                c += size;
                length -= size;
            }
    }

    void WriteSolids(char cell, const char* object)
    {
        for (int r = 0; r < m_height; ++r)
        {
            int c = 0;
            while (c < m_width)
            {
                if (At(r, c) != cell)
                {
                    ++c;
                    continue;
                }
                // A run of cells of one look: all tops or all fill.
                const bool top = At(r - 1, c) != cell;
                int end = c;
                while (end < m_width && At(r, end) == cell && (At(r - 1, end) != cell) == top)
                    ++end;
                const std::string base = cell == '=' ? "Platform" : (top ? "Ground_Top" : "Ground_Fill");
                CutRun(c, end - c, [&](int col, int size) {
                    m_out.Begin(object);
                    m_out.Transform(X(col, size), Y(r), size * kCell, kCell);
                    m_out.Sprite(base + "_" + std::to_string(size) + m_map.scheme + ".png", kTileLayer);
                    m_out.Box(size * kCell, kCell);
                    m_out.End();
                });
                c = end;
            }
        }
    }

    void WriteSingles(char cell, const char* object, const char* texture)
    {
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c)
            {
                if (At(r, c) != cell)
                    continue;
                m_out.Begin(object);
                m_out.Transform(X(c), Y(r), kCell, kCell);
                m_out.Sprite(std::string(texture) + m_map.scheme + ".png", kTileLayer);
                m_out.Box(kCell, kCell);
                if (cell == 'C')
                    m_out.Raw("\t<CrumbleTileComponent p=\"\">\n\t\t<CrumbleDelay c=\"\">" +
                              LevelWriter::Number(kCrumbleDelay) + "</CrumbleDelay>\n\t</CrumbleTileComponent>\n");
                else
                    m_out.Raw("\t<GroundPoundTileComponent ComponentName=\"Default\" p=\"\"/>\n");
                m_out.End();
            }
    }

    void WriteMovingTiles()
    {
        for (int r = 0; r < m_height; ++r)
        {
            int c = 0;
            while (c < m_width)
            {
                if (At(r, c) != 'M')
                {
                    ++c;
                    continue;
                }
                int end = c;
                while (At(r, end) == 'M')
                    ++end;
                const int size = end - c;
                // Where the first cell travels to: an m further along the row, else one in its column.
                int toRow = -1;
                int toCol = -1;
                for (int k = end; k < m_width && toCol < 0; ++k)
                {
                    if (At(r, k) == 'M')
                        break;
                    if (At(r, k) == 'm')
                    {
                        toRow = r;
                        toCol = k;
                    }
                }
                for (int k = 0; k < m_height && toCol < 0; ++k)
                    if (At(k, c) == 'm')
                    {
                        toRow = k;
                        toCol = c;
                    }
                if (toCol < 0)
                    throw std::runtime_error(m_map.name + ": the moving platform at row " + std::to_string(r + 1) +
                                             ", column " + std::to_string(c + 1) + " has no 'm' end");
                const int pictureSize = size >= 4 ? 4 : (size >= 2 ? 2 : 1);
                m_out.Begin("MovingTile");
                m_out.Transform(X(c, size), Y(r), size * kCell, kCell);
                m_out.Sprite("Moving_Tile_" + std::to_string(pictureSize) + m_map.scheme + ".png", kTileLayer);
                m_out.Raw("\t<RigidBody ComponentName=\"Default\" p=\"\">\n\t\t<PhysType c=\"\">-1</PhysType>\n\t</RigidBody>\n");
                m_out.Box(size * kCell, kCell);
                m_out.Raw("\t<MovingTileComponent ComponentName=\"Default\" p=\"\">\n\t\t<End_Point p=\"\">\n\t\t\t<X c=\"\">" +
                          LevelWriter::Number(X(toCol, size)) + "</X>\n\t\t\t<Y c=\"\">" +
                          LevelWriter::Number(Y(toRow)) + "</Y>\n\t\t</End_Point>\n\t</MovingTileComponent>\n");
                m_out.End();
                c = end;
            }
        }
    }

    void WriteDeathBox(float x, float y, float w, float h, const char* texture)
    {
        m_out.Begin("DeathBox");
        m_out.Transform(x, y, w, h);
        if (texture != nullptr)
            m_out.Sprite(texture, kTileLayer);
        m_out.Box(w, h);
        m_out.Raw("\t<LevelDataComponent ComponentName=\"Default\" p=\"\"/>\n");
        m_out.End();
    }

    void WriteDeathBoxes()
    {
        for (int r = 0; r < m_height; ++r)
        {
            int c = 0;
            while (c < m_width)
            {
                if (At(r, c) != 'D')
                {
                    ++c;
                    continue;
                }
                int end = c;
                while (At(r, end) == 'D')
                    ++end;
                CutRun(c, end - c, [&](int col, int size) {
                    const std::string texture = "Spikes_" + std::to_string(size) + m_map.scheme + ".png";
                    WriteDeathBox(X(col, size), Y(r), size * kCell, kCell, texture.c_str());
                });
                c = end;
            }
        }
        // The abyss: one wide box under the whole map.
        const float width = (m_width + 2 * kAbyssMargin) * kCell;
        WriteDeathBox(m_map.originX + m_width * kCell * 0.5f, m_map.originY - kAbyssDepth * kCell, width, 2 * kCell,
                      nullptr);
    }

    void WriteVictoryBox()
    {
        int top = m_height, bottom = -1, left = m_width, right = -1;
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c)
                if (At(r, c) == 'V')
                {
                    top = std::min(top, r);
                    bottom = std::max(bottom, r);
                    left = std::min(left, c);
                    right = std::max(right, c);
                }
        if (bottom < 0)
            return;  // a level won another way
        const int w = right - left + 1;
        const int h = bottom - top + 1;
        m_out.Begin("VictoryBox");
        m_out.Transform(X(left, w), Y(top, h), w * kCell, h * kCell);
        m_out.Sprite("Goal_Portal" + m_map.scheme + ".png", kTileLayer);
        m_out.Box(w * kCell, h * kCell);
        m_out.Raw("\t<LevelDataComponent ComponentName=\"Default\" p=\"\"/>\n");
        m_out.End();
    }

    void WriteEnemies()
    {
        std::map<std::string, int> skipped;
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c)
            {
                const auto enemy = kEnemies.find(At(r, c));
                if (enemy == kEnemies.end())
                    continue;
                if (m_archetypes.count(enemy->second) == 0)
                {
                    ++skipped[enemy->second];
                    continue;
                }
                m_out.Begin(enemy->second, enemy->second);
                m_out.Position(X(c), Y(r));
                m_out.End();
            }
        for (const auto& [name, count] : skipped)
            m_notes.push_back(std::to_string(count) + " '" + name + "' skipped (no such archetype yet)");
    }

    void WritePlayer()
    {
        m_out.Begin("Player", "Player");
        m_out.Position(X(m_playerCol), Y(m_playerRow));
        m_out.End();
    }

    const MapFile& m_map;
    const std::set<std::string>& m_archetypes;
    LevelWriter& m_out;
    int m_height;
    int m_width;
    int m_playerRow = -1;
    int m_playerCol = -1;
    std::vector<std::string> m_notes;
};
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: level_tool <map folder> <archetype folder> <output folder>\n";
        return 2;
    }
    try
    {
        const fs::path maps = argv[1];
        const std::set<std::string> archetypes = ReadArchetypeNames(argv[2]);
        const fs::path output = argv[3];
        fs::create_directories(output);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(maps))
            if (entry.path().extension() == ".txt")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
        {
            const MapFile map = ReadMap(file);
            const fs::path target = output / (map.name + ".level");
            std::ostringstream text;
            LevelWriter writer(text);
            LevelBuilder builder(map, archetypes, writer);
            builder.Build();
            std::ofstream out(target);
            out << text.str();
            if (!out)
                throw std::runtime_error("cannot write '" + target.string() + "'");
            std::cout << "level_tool: " << target.filename().string() << ": " << writer.GetObjectCount() << " objects";
            for (const std::string& note : builder.GetNotes())
                std::cout << "; " << note;
            std::cout << "\n";
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "level_tool: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
