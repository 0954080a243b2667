// One element of a data document (archetype, level, score file): a group with child groups and
// leaves, or a leaf with a text value. Components save themselves into nodes and load themselves
// back with the typed getters and setters below.
//
// Lookup (Find) walks a subtree for a key: the node's own name, then its leaves, then its child
// groups depth first. Getters convert the found leaves by position, whatever their names, and
// leave the target unchanged when the key is absent, which is how optional keys keep their
// defaults. In names, a blank and '_' match each other, because the writer stores every blank of
// an element name as '_'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Engine/Core/Tracer.h"

struct DataAttribute
{
    std::string name;
    std::string value;

    bool operator==(const DataAttribute& other) const
    {
        return name == other.name && value == other.value;
    }
    bool operator!=(const DataAttribute& other) const { return !(*this == other); }
};

class DataNode;

// The root level of a read document: its groups and its leaves, in document order.
struct DataNodeLists
{
    std::vector<DataNode> groups;
    std::vector<DataNode> leaves;
};

class DataNode
{
public:
    // A getter found its key but fewer leaves than it reads by position.
    class MissingValues : public Tracer::Exception
    {
    public:
        MissingValues(const std::string& key, std::size_t found, std::size_t needed);
        // The same error with where it happened (the file and object) in front.
        MissingValues(const std::string& context, const MissingValues& error);
    };
    // A data file that could be opened but not read as a document of data nodes. Line and
    // column count from 1; 0 means the fault has no position (an empty file).
    class BadDocument : public Tracer::Exception
    {
    public:
        BadDocument(const std::string& path, int line, int column, const std::string& reason);
    };

    static constexpr int kLeaf = 0;
    static constexpr int kGroup = 1;

    // An empty group with an empty name.
    DataNode();
    // A group without attributes, children or leaves.
    explicit DataNode(std::string name);
    // A leaf without attributes.
    DataNode(std::string name, std::string value);

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int GetKind() const { return m_kind; }
    bool IsGroup() const { return m_kind == kGroup; }
    bool IsLeaf() const { return m_kind == kLeaf; }

    std::vector<DataAttribute>& GetAttributes() { return m_attributes; }
    const std::vector<DataAttribute>& GetAttributes() const { return m_attributes; }
    void AddAttribute(std::string name, std::string value);
    // The value of the first attribute with this name; null when there is none.
    const std::string* FindAttribute(const std::string& name) const;

    // Groups only.
    std::vector<DataNode>& GetChildren() { return m_children; }
    const std::vector<DataNode>& GetChildren() const { return m_children; }
    std::vector<DataNode>& GetLeaves() { return m_leaves; }
    const std::vector<DataNode>& GetLeaves() const { return m_leaves; }
    // Appends and returns the appended node.
    DataNode& AddChild(DataNode child);
    DataNode& AddLeaf(DataNode leaf);

    // Leaves only.
    const std::string& GetValue() const { return m_value; }
    void SetValue(std::string value) { m_value = std::move(value); }

    // The leaves a key finds: all of this node's leaves when its own name is the key; else, when
    // one of its leaves is named key, the leaves from the first such leaf to the end; else the
    // first non-empty result of the same search in each child group in order (a child named key
    // yields all its leaves); else nothing. Returns copies.
    std::vector<DataNode> Find(const std::string& key) const;

    // Typed getters. Each leaves its target unchanged when the key finds nothing, raises
    // MissingValues when it finds fewer leaves than it reads, and raises std::invalid_argument or
    // std::out_of_range (naming the key and the text) when a text is no number of the right range
    // (a float must be finite).
    void GetColor(const std::string& key, float& r, float& g, float& b, float& a) const;
    void GetColor(const std::string& key, glm::vec4& color) const;
    void GetVec2(const std::string& key, float& x, float& y) const;
    void GetVec2(const std::string& key, glm::vec2& value) const;
    void GetFloat(const std::string& key, float& value) const;
    void GetUnsigned(const std::string& key, uint32_t& value) const;
    // A signed decimal number; non-zero is true.
    void GetBool(const std::string& key, bool& value) const;
    void GetString(const std::string& key, std::string& value) const;

    // The conversions behind the getters, for loaders that read leaves by position: the key names
    // the value in the error. Floats must be finite (a NaN or an infinity is refused as no number).
    static float ReadFloat(const std::string& key, const std::string& text);
    static int ReadInt(const std::string& key, const std::string& text);
    static uint32_t ReadUnsigned(const std::string& key, const std::string& text);

    // Typed setters; each appends to this group and returns the new node. Floats are written
    // with "%f" (six decimals).
    DataNode& AddColor(const std::string& key, float r, float g, float b, float a);
    DataNode& AddColor(const std::string& key, const glm::vec4& color);
    DataNode& AddVec2(const std::string& key, float x, float y);
    DataNode& AddVec2(const std::string& key, const glm::vec2& value);
    DataNode& AddFloat(const std::string& key, float value);
    DataNode& AddUnsigned(const std::string& key, uint32_t value);
    DataNode& AddBool(const std::string& key, bool value);
    DataNode& AddString(const std::string& key, std::string value);

    // Frees every group and leaf of the lists and empties both.
    static void DestroyChildren(DataNodeLists& lists);

    // Whether two element names are the same, a blank matching '_'.
    static bool NamesMatch(const std::string& a, const std::string& b);

private:
    // The leaves Find would return, without copying: the list and the first position in it.
    struct LeafRange
    {
        const std::vector<DataNode>* leaves = nullptr;
        std::size_t first = 0;
        std::size_t Size() const { return leaves ? leaves->size() - first : 0; }
        const DataNode& operator[](std::size_t i) const { return (*leaves)[first + i]; }
    };
    LeafRange FindRange(const std::string& key) const;
    // The range for a getter that reads count leaves; empty when the key is absent.
    LeafRange FindValues(const std::string& key, std::size_t count) const;

    std::string m_name;
    std::vector<DataAttribute> m_attributes;
    int m_kind = kGroup;
    std::vector<DataNode> m_children;
    std::vector<DataNode> m_leaves;
    std::string m_value;
};

// Reads a data document into its root-level groups and leaves. A file that cannot be opened
// raises Tracer::BadFile; a file that is not a well-formed document of data nodes (bad XML, an
// element without its kind marker, no element at all) raises DataNode::BadDocument naming the
// file and, where there is one, the line and column of the fault.
DataNodeLists LoadDataFile(const std::string& path);
