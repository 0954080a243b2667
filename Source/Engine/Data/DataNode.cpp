// Data nodes, their lookup and typed access, and the reader of data documents.
//
// The reader parses with rapidxml in place over a copy of the file that ends in a zero byte (the
// parser's end mark), so it never reads past the buffer; a file holding a zero byte of its own
// is refused rather than silently cut short there. Every element must end its attributes with
// its kind marker ("p" group, "c" leaf); an element without one is refused with its line, since
// reading it would drop its last real attribute. A leaf holding elements or a group holding text
// is refused for the same reason: the reader would drop what it holds.
#include "Engine/Data/DataNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <rapidxml.hpp>

namespace
{
const char* const kGroupMarker = "p";
// Elements may nest this deep; the parser and the reader recurse once per level, so a deeper file
// is refused before either runs rather than overflowing the stack.
constexpr int kMaxNestingDepth = 256;
const char* const kLeafMarker = "c";

bool IsBlankOrUnderscore(char c)
{
    return c == ' ' || c == '_';
}

std::string FormatFloat(float value)
{
    // The longest finite float takes 47 characters with "%f": a sign, 39 digits, the point and six
    // decimals. The buffer therefore never cuts a number short.
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return text;
}

// The standard conversions, re-raised with the key and the text so that a bad value in a data
// file can be found. The exception types stay the standard ones.
template <class Convert>
auto ConvertValue(const std::string& key, const std::string& text, Convert convert)
{
    try
    {
        // Only the two standard number errors are translated below; anything else that convert
        // raises passes through as it is.
        return convert(text);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("The key '" + key + "' holds '" + text + "', which is not a number");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("The key '" + key + "' holds '" + text + "', which is out of range");
    }
}

float ToFloat(const std::string& key, const std::string& text)
{
    const float value = ConvertValue(key, text, [](const std::string& t) { return std::stof(t); });
    // std::stof accepts texts such as "nan" and "inf" without raising, so they have to be refused
    // here.
    if (!std::isfinite(value))
        throw std::invalid_argument("The key '" + key + "' holds '" + text + "', which is not a finite number");
    return value;
}

// Line and column (from 1) of a position in a text.
void LocatePosition(const char* begin, const char* position, int& line, int& column)
{
    line = 1;
    column = 1;
    for (const char* c = begin; c < position; ++c)
    {
        if (*c == '\n')
        {
            ++line;
            column = 1;
        }
        else
        {
            ++column;
        }
    }
}

// The first place where the elements nest deeper than kMaxNestingDepth, or null. A light scan:
// it skips comments, character data, declarations and quoted attribute values, and leaves every
// other check to the parser.
const char* FindTooDeepNesting(const char* text)
{
    // Counts the elements open at the current place: a start tag adds one and an end tag takes one
    // away, so siblings do not add up.
    int depth = 0;
    // When the mark is missing this returns the end of the text, which ends the scan and leaves
    // the unfinished construct to the parser.
    auto skipPast = [](const char* from, const char* mark) {
        const char* found = std::strstr(from, mark);
        return found ? found + std::strlen(mark) : from + std::strlen(from);
    };
    for (const char* c = text; *c != '\0';)
    {
        if (*c != '<')
        {
            ++c;
            continue;
        }
        const char* const open = c;
        // Comments and character data are tested before the general "<!" case, which stops at the
        // first '>' and would end "<!-- a > b -->" too early.
        if (std::strncmp(c, "<!--", 4) == 0)
            c = skipPast(c + 4, "-->");
        else if (std::strncmp(c, "<![CDATA[", 9) == 0)
            c = skipPast(c + 9, "]]>");
        else if (c[1] == '?')
            c = skipPast(c + 2, "?>");
        else if (c[1] == '!')
            c = skipPast(c + 2, ">");
        else if (c[1] == '/')
        {
            --depth;
            c = skipPast(c + 2, ">");
        }
        else
        {
            // Holds the quote character that opened the current attribute value, or zero outside
            // one. A '>' inside quotes, as in n="x>y", does not end the tag.
            char quote = '\0';
            ++c;
            for (; *c != '\0' && (quote != '\0' || *c != '>'); ++c)
            {
                if (quote == '\0' && (*c == '"' || *c == '\''))
                    quote = *c;
                else if (*c == quote)
                    quote = '\0';
            }
            if (*c == '\0')
                return nullptr;  // the parser reports the unfinished tag
            // Here c stands on the closing '>'. A '/' before it marks an element without content,
            // and the short circuit then leaves depth alone. With 256 elements open, the next
            // start tag that is not self-closed is the one returned.
            if (c[-1] != '/' && ++depth > kMaxNestingDepth)
                return open;
            ++c;
        }
    }
    return nullptr;
}

// Turns the parsed tree into DataNodes, refusing elements whose marker and content disagree. It
// keeps only references, so the path, the buffer and the original text must outlive it. Names
// point into the buffer, and their offsets are also used to find the same place in the original
// text.
class DocumentReader
{
public:
    DocumentReader(const std::string& path, const std::vector<char>& buffer, const std::string& original)
        : m_path(path), m_buffer(buffer), m_original(original)
    {
    }

    // Walks one level of siblings and calls itself for the content of each group. Groups and
    // leaves go to separate lists, so each list keeps document order but the order between a group
    // and a leaf is lost.
    void Convert(const rapidxml::xml_node<>* first, std::vector<DataNode>& groups, std::vector<DataNode>& leaves) const
    {
        for (const rapidxml::xml_node<>* element = first; element; element = element->next_sibling())
        {
            // Below the root, text nodes that get this far hold only blanks, because HasText has
            // already refused a group with any other text.
            if (element->type() != rapidxml::node_element)
                continue;
            // Only the name of the last attribute decides the kind; its value is not looked at. So
            // <Speed c="">12</Speed> is a leaf, while an element with no attributes has a null
            // marker and is refused.
            const rapidxml::xml_attribute<>* marker = element->last_attribute();
            const bool isLeaf = marker && std::strcmp(marker->name(), kLeafMarker) == 0;
            const bool isGroup = marker && std::strcmp(marker->name(), kGroupMarker) == 0;
            if (!isLeaf && !isGroup)
                Fail(element, "the element '" + std::string(element->name()) +
                                  "' does not end its attributes with the marker p=\"\" (group) or c=\"\" (leaf)");
            if (isLeaf)
            {
                // Checked before the leaf is built, since a DataNode leaf is made from one text
                // value and child elements would be lost.
                if (HasChildElement(element))
                    Fail(element, "the leaf '" + std::string(element->name()) + "' holds child elements");
                DataNode leaf(element->name(), LeafText(element));
                CopyAttributes(element, leaf);
                leaves.push_back(std::move(leaf));
            }
            else
            {
                if (HasText(element))
                    Fail(element, "the group '" + std::string(element->name()) +
                                      "' holds text; a leaf ends its attributes with c=\"\"");
                DataNode group(element->name());
                CopyAttributes(element, group);
                // Fills the group's own lists first, then moves the finished group into its
                // parent's list.
                Convert(element->first_node(), group.GetChildren(), group.GetLeaves());
                groups.push_back(std::move(group));
            }
        }
    }

    [[noreturn]] void Fail(const rapidxml::xml_node<>* element, const std::string& reason) const
    {
        int line = 0;
        int column = 0;
        // The position is that of the element's name, one column after its '<'.
        LocatePosition(m_buffer.data(), element->name(), line, column);
        throw DataNode::BadDocument(m_path, line, column, reason);
    }

private:
    // The parser drops text made only of blanks; the writer wrote it, so it is read from the
    // file as it stands between the start and the end tag.
    std::string LeafText(const rapidxml::xml_node<>* element) const
    {
        // The parser's value has its entities expanded, so it is preferred whenever it holds
        // something. The size is passed along to take exactly the characters the parser reports.
        if (element->value_size() > 0)
            return std::string(element->value(), element->value_size());
        // The parser works in place and does not move names, so the name's offset in the buffer is
        // also its offset in the original text.
        std::size_t at = static_cast<std::size_t>(element->name() - m_buffer.data());
        char quote = '\0';
        // Moves to the '>' that ends the start tag, passing over any '>' in a quoted attribute
        // value. The original is scanned because the parser writes end marks over characters in
        // the buffer.
        for (; at < m_original.size() && (quote != '\0' || m_original[at] != '>'); ++at)
        {
            if (quote == '\0' && (m_original[at] == '"' || m_original[at] == '\''))
                quote = m_original[at];
            else if (m_original[at] == quote)
                quote = '\0';
        }
        // A self-closed element such as <Name c=""/> has no text to recover.
        if (at >= m_original.size() || m_original[at - 1] == '/')
            return std::string();
        const std::size_t end = m_original.find('<', at + 1);
        if (end == std::string::npos)
            return std::string();
        // In <Name c="">  </Name> the '>' is at offset 10 when the element starts the file and the
        // next '<' at 13, so two characters from offset 11 are taken: the two blanks.
        const std::string text = m_original.substr(at + 1, end - at - 1);
        return text.find_first_not_of(" \t\r\n") == std::string::npos ? text : std::string();
    }

    static bool HasChildElement(const rapidxml::xml_node<>* element)
    {
        // Looking at direct children is enough, since an element nested deeper would have to sit
        // inside one of them.
        for (const rapidxml::xml_node<>* child = element->first_node(); child; child = child->next_sibling())
        {
            if (child->type() == rapidxml::node_element)
                return true;
        }
        return false;
    }

    static bool HasText(const rapidxml::xml_node<>* element)
    {
        for (const rapidxml::xml_node<>* child = element->first_node(); child; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_data && child->type() != rapidxml::node_cdata)
                continue;
            const std::string text(child->value(), child->value_size());
            // Blanks are let through, so only text with visible content gets a group refused.
            if (text.find_first_not_of(" \t\r\n") != std::string::npos)
                return true;
        }
        return false;
    }

    // Every attribute but the last, which is the kind marker.
    static void CopyAttributes(const rapidxml::xml_node<>* element, DataNode& node)
    {
        // Relies on Convert having found a marker. <Level id="3" p=""> keeps only id, and an
        // element with the marker alone copies nothing.
        const rapidxml::xml_attribute<>* last = element->last_attribute();
        for (const rapidxml::xml_attribute<>* a = element->first_attribute(); a && a != last; a = a->next_attribute())
            node.AddAttribute(a->name(), a->value());
    }

    const std::string& m_path;
    const std::vector<char>& m_buffer;
    const std::string& m_original;  // the text before the parser changed it in place
};
}  // namespace

DataNode::MissingValues::MissingValues(const std::string& key, std::size_t found, std::size_t needed)
    : Tracer::Exception("The key '" + key + "' has " + std::to_string(found) + " value(s) where " +
                        std::to_string(needed) + " are read")
{
}

// The wrapped message already names the key and both counts, so only the context is put in front.
DataNode::MissingValues::MissingValues(const std::string& context, const MissingValues& error)
    : Tracer::Exception(context + ": " + error.what())
{
}

// A line of 0 leaves the position out of the message, so it goes straight from the path to the
// reason.
DataNode::BadDocument::BadDocument(const std::string& path, int line, int column, const std::string& reason)
    : Tracer::Exception("Could not read the data file '" + path + "'" +
                        (line > 0 ? " at line " + std::to_string(line) + ", column " + std::to_string(column) : "") +
                        ": " + reason)
{
}

DataNode::DataNode() = default;

DataNode::DataNode(std::string name) : m_name(std::move(name)), m_kind(kGroup) {}

// The constructor chosen sets the kind, not the content: a node built with an empty value is still
// a leaf.
DataNode::DataNode(std::string name, std::string value) : m_name(std::move(name)), m_kind(kLeaf), m_value(std::move(value)) {}

void DataNode::AddAttribute(std::string name, std::string value)
{
    // Repeated names are not checked for; a second attribute of the same name is stored but
    // FindAttribute keeps returning the first.
    m_attributes.push_back({std::move(name), std::move(value)});
}

const std::string* DataNode::FindAttribute(const std::string& name) const
{
    for (const DataAttribute& attribute : m_attributes)
    {
        // Attribute names must match exactly, unlike element names, where a blank and '_' are
        // equal. The returned pointer leads into m_attributes, so adding another attribute can
        // invalidate it.
        if (attribute.name == name)
            return &attribute.value;
    }
    return nullptr;
}

DataNode& DataNode::AddChild(DataNode child)
{
    m_children.push_back(std::move(child));
    // The reference lasts only until the next child is added, since the vector may then move its
    // nodes. AddLeaf has the same limit for leaves.
    return m_children.back();
}

DataNode& DataNode::AddLeaf(DataNode leaf)
{
    m_leaves.push_back(std::move(leaf));
    return m_leaves.back();
}

bool DataNode::NamesMatch(const std::string& a, const std::string& b)
{
    // Equal sizes also keep b[i] in range in the loop. "Max Speed" matches "Max_Speed", but case
    // counts, so "max speed" does not.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i] && !(IsBlankOrUnderscore(a[i]) && IsBlankOrUnderscore(b[i])))
            return false;
    }
    return true;
}

DataNode::LeafRange DataNode::FindRange(const std::string& key) const
{
    // The node's own name wins over its leaves and children. If it matches but the node has no
    // leaves, the result is empty and its child groups are not searched.
    if (NamesMatch(m_name, key))
        return {&m_leaves, 0};
    for (std::size_t i = 0; i < m_leaves.size(); ++i)
    {
        // The range runs on to the last leaf: with leaves A, B and C, the key B gives B and C.
        // This lets getters read several values from the first named one onwards.
        if (NamesMatch(m_leaves[i].m_name, key))
            return {&m_leaves, i};
    }
    for (const DataNode& child : m_children)
    {
        LeafRange found = child.FindRange(key);
        // An empty result, even from a child whose name matched, moves the search on to the next
        // child.
        if (found.Size() > 0)
            return found;
    }
    return {};
}

std::vector<DataNode> DataNode::Find(const std::string& key) const
{
    // The range points into this tree, so the leaves are copied out to let the result outlive
    // changes to it.
    const LeafRange range = FindRange(key);
    std::vector<DataNode> found;
    found.reserve(range.Size());
    for (std::size_t i = 0; i < range.Size(); ++i)
        found.push_back(range[i]);
    return found;
}

DataNode::LeafRange DataNode::FindValues(const std::string& key, std::size_t count) const
{
    const LeafRange range = FindRange(key);
    // An absent key gives size 0 and passes, which keeps optional values optional. Three leaves
    // where four are needed raise, while surplus leaves are ignored by the getters. With a count
    // of 1 this cannot raise.
    if (range.Size() > 0 && range.Size() < count)
        throw MissingValues(key, range.Size(), count);
    return range;
}

void DataNode::GetColor(const std::string& key, float& r, float& g, float& b, float& a) const
{
    const LeafRange range = FindValues(key, 4);
    if (range.Size() == 0)
        return;
    // Convert all four before storing any, so that a bad value leaves the colour whole.
    const float values[4] = {ToFloat(key, range[0].m_value), ToFloat(key, range[1].m_value),
                             ToFloat(key, range[2].m_value), ToFloat(key, range[3].m_value)};
    r = values[0];
    g = values[1];
    b = values[2];
    a = values[3];
}

void DataNode::GetColor(const std::string& key, glm::vec4& color) const
{
    GetColor(key, color.r, color.g, color.b, color.a);
}

void DataNode::GetVec2(const std::string& key, float& x, float& y) const
{
    const LeafRange range = FindValues(key, 2);
    if (range.Size() == 0)
        return;
    // Both numbers are converted before either is stored, so a bad second value leaves x as it
    // was.
    const float first = ToFloat(key, range[0].m_value);
    const float second = ToFloat(key, range[1].m_value);
    x = first;
    y = second;
}

void DataNode::GetVec2(const std::string& key, glm::vec2& value) const
{
    GetVec2(key, value.x, value.y);
}

void DataNode::GetFloat(const std::string& key, float& value) const
{
    const LeafRange range = FindValues(key, 1);
    if (range.Size() > 0)
        value = ToFloat(key, range[0].m_value);
}

void DataNode::GetUnsigned(const std::string& key, uint32_t& value) const
{
    const LeafRange range = FindValues(key, 1);
    if (range.Size() > 0)
        value = ReadUnsigned(key, range[0].m_value);
}

float DataNode::ReadFloat(const std::string& key, const std::string& text) { return ToFloat(key, text); }

int DataNode::ReadInt(const std::string& key, const std::string& text)
{
    // Base 10 is fixed, so a leading zero does not mean octal: "010" is 10.
    return ConvertValue(key, text, [](const std::string& t) { return std::stoi(t, nullptr, 10); });
}

uint32_t DataNode::ReadUnsigned(const std::string& key, const std::string& text)
{
    const unsigned long converted = ConvertValue(key, text, [](const std::string& t) {
        // std::stoul skips leading white space itself, so the sign has to be looked for after it;
        // otherwise " -1" would slip past the check. The messages raised in here are replaced by
        // ConvertValue, which names the key and the text.
        const std::size_t first = t.find_first_not_of(" \t\n\r\f\v");
        // stoul would turn "-1" into the largest value.
        if (first != std::string::npos && t[first] == '-')
            throw std::out_of_range("stoul argument out of range");
        const unsigned long v = std::stoul(t, nullptr, 10);
        // The files were made where unsigned long is 32 bits wide; keep their range.
        if (v > std::numeric_limits<uint32_t>::max())
            throw std::out_of_range("stoul argument out of range");
        return v;
    });
    // The cast loses nothing, because the lambda lets through at most 4294967295; 4294967296 is
    // refused.
    return static_cast<uint32_t>(converted);
}

void DataNode::GetBool(const std::string& key, bool& value) const
{
    const LeafRange range = FindValues(key, 1);
    // "0" is false, while "1", "2" and "-1" are true. A word such as "True" is no number and
    // raises std::invalid_argument.
    if (range.Size() > 0)
        value = ConvertValue(key, range[0].m_value, [](const std::string& t) { return std::stoi(t, nullptr, 10); }) != 0;
}

void DataNode::GetString(const std::string& key, std::string& value) const
{
    const LeafRange range = FindValues(key, 1);
    if (range.Size() > 0)
        value = range[0].m_value;
}

DataNode& DataNode::AddColor(const std::string& key, float r, float g, float b, float a)
{
    // The reference stays valid while the channels are added, because they go into the group's own
    // leaves and not into this node's children. GetColor reads by position, so the order R, G, B,
    // A must stay.
    DataNode& group = AddChild(DataNode(key));
    group.AddFloat("R", r);
    group.AddFloat("G", g);
    group.AddFloat("B", b);
    group.AddFloat("A", a);
    return group;
}

DataNode& DataNode::AddColor(const std::string& key, const glm::vec4& color)
{
    return AddColor(key, color.r, color.g, color.b, color.a);
}

DataNode& DataNode::AddVec2(const std::string& key, float x, float y)
{
    DataNode& group = AddChild(DataNode(key));
    // X has to come before Y, since GetVec2 takes the first leaf as x whatever its name.
    group.AddFloat("X", x);
    group.AddFloat("Y", y);
    return group;
}

DataNode& DataNode::AddVec2(const std::string& key, const glm::vec2& value)
{
    return AddVec2(key, value.x, value.y);
}

DataNode& DataNode::AddFloat(const std::string& key, float value)
{
    // Six decimals limit what survives saving: 0.1 becomes "0.100000" and 0.0000001 becomes
    // "0.000000".
    return AddLeaf(DataNode(key, FormatFloat(value)));
}

DataNode& DataNode::AddUnsigned(const std::string& key, uint32_t value)
{
    return AddLeaf(DataNode(key, std::to_string(value)));
}

DataNode& DataNode::AddBool(const std::string& key, bool value)
{
    // Written as digits because GetBool converts the text as a number.
    return AddLeaf(DataNode(key, value ? "1" : "0"));
}

DataNode& DataNode::AddString(const std::string& key, std::string value)
{
    return AddLeaf(DataNode(key, std::move(value)));
}

void DataNode::DestroyChildren(DataNodeLists& lists)
{
    // Each node owns its children and leaves by value, so clearing the lists frees whole subtrees
    // and invalidates references into them.
    lists.groups.clear();
    lists.leaves.clear();
}

DataNodeLists LoadDataFile(const std::string& path)
{
    // A folder opens like a file here but reads as nothing; it is no readable file either.
    std::error_code folderError;
    // Binary mode keeps the bytes as they are in the file, without line end translation.
    std::ifstream file(path, std::ios::binary);
    // The error code overload keeps is_directory from raising its own exception type in place of
    // Tracer::BadFile.
    if (!file || std::filesystem::is_directory(path, folderError))
        throw Tracer::BadFile(path);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::vector<char> buffer((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw Tracer::BadFile(path);
    // This search must come before the end mark is appended, or it would find that mark in every
    // file.
    const auto zero = std::find(buffer.begin(), buffer.end(), '\0');
    if (zero != buffer.end())
    {
        int line = 0;
        int column = 0;
        LocatePosition(buffer.data(), buffer.data() + (zero - buffer.begin()), line, column);
        throw DataNode::BadDocument(path, line, column, "the file holds a zero byte");
    }
    buffer.push_back('\0');
    // The scan stops at the zero byte just added and must finish before parse, whose recursion it
    // guards.
    if (const char* tooDeep = FindTooDeepNesting(buffer.data()))
    {
        int line = 0;
        int column = 0;
        LocatePosition(buffer.data(), tooDeep, line, column);
        throw DataNode::BadDocument(path, line, column,
                                    "the elements nest deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    }
    // Copied before parsing, which changes the buffer, and without the end mark. LeafText needs
    // this untouched text to recover values made only of blanks.
    const std::string original(buffer.begin(), buffer.end() - 1);

    rapidxml::xml_document<> document;
    try
    {
        // The document's nodes point into the buffer, so the buffer must not be resized or freed
        // while the document is in use.
        document.parse<rapidxml::parse_default>(buffer.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        int line = 0;
        int column = 0;
        LocatePosition(buffer.data(), error.where<char>(), line, column);
        throw DataNode::BadDocument(path, line, column, error.what());
    }

    DataNodeLists lists;
    // The nodes take their names and values as strings of their own, so the lists stay valid after
    // the buffer and document are gone.
    DocumentReader(path, buffer, original).Convert(document.first_node(), lists.groups, lists.leaves);
    // A file that is empty or holds only comments parses without error and is refused here, with
    // no position to report.
    if (lists.groups.empty() && lists.leaves.empty())
        throw DataNode::BadDocument(path, 0, 0, "the file holds no element");
    return lists;
}
