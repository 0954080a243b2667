/*
 * Builds an XML tree in memory and turns it into a file in one go at the end. Groups, leaves and
 * single elements all go through AppendElement, which hangs each new element under the innermost
 * open parent. PushDepth and PopDepth move that parent by means of a stack and the last appended
 * element. Close prints the tree to a temporary file and renames it over the target; from then on
 * the null m_document marks the serializer as finished.
 */
#include "Engine/Data/Serializer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <rapidxml.hpp>
// The printer leaves a parameter unused; the warning is the library's, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop

namespace
{
const char* const kGroupMarker = "p";
const char* const kLeafMarker = "c";
const char* const kTemporarySuffix = ".tmp";

// Streams need not set errno when they fail, so zero gets a general text. Callers clear errno
// first, so that an older error is not reported.
std::string SystemReason(int error)
{
    return error != 0 ? std::strerror(error) : "the write did not complete";
}
}  // namespace

// The document under construction. Its memory pool is the text arena: every name, value and
// text is copied into it with its explicit length, so nothing points at a caller's string.
struct Serializer::Document
{
    rapidxml::xml_document<> xml;
    // The open parents; the root level when empty.
    std::vector<rapidxml::xml_node<>*> depth;
    // The last element appended at the current depth; null before the first.
    rapidxml::xml_node<>* last = nullptr;

    const char* Copy(const std::string& text)
    {
        // The extra byte copies the terminating null. RapidXML measures a string when it is given
        // length zero, so an empty name or value relies on that null.
        return xml.allocate_string(text.c_str(), text.size() + 1);
    }
};

Serializer::BadPrevAmount::BadPrevAmount(unsigned requested, std::size_t depth)
    : Tracer::Exception("Cannot go back " + std::to_string(requested) + " level(s) from depth " +
                        std::to_string(depth) + "!")
{
}

Serializer::Serializer(const std::string& path)
    : m_path(path), m_temporaryPath(path + kTemporarySuffix), m_document(std::make_unique<Document>())
{
    errno = 0;
    m_output.open(m_temporaryPath, std::ios::binary | std::ios::trunc);
    if (!m_output)
        throw Tracer::BadFile(path, SystemReason(errno));
}

Serializer::~Serializer()
{
    // Null after any Close, even one that threw, so a failed write is not tried again here.
    if (!m_document)
        return;
    try
    {
        Close();
    }
    catch (const Tracer::Exception&)
    {
        // A destructor cannot report; callers that must know call Close themselves.
    }
}

void Serializer::WriteNode(const DataNode& group)
{
    AppendElement(group.GetName(), group.GetAttributes(), kGroupMarker, nullptr);
    PushDepth();
    for (const DataNode& child : group.GetChildren())
        WriteNode(child);
    for (const DataNode& leaf : group.GetLeaves())
        WriteLeaf(leaf);
    // Makes the group the last appended element again, so whatever is written next becomes its
    // sibling.
    PopDepth(1);
}

void Serializer::WriteLeaf(const DataNode& leaf)
{
    AppendElement(leaf.GetName(), leaf.GetAttributes(), kLeafMarker, &leaf.GetValue());
}

void Serializer::AddGroupElement(const std::string& name, const std::vector<DataAttribute>& attributes)
{
    AppendElement(name, attributes, kGroupMarker, nullptr);
}

void Serializer::AddLeafElement(const std::string& name, const std::vector<DataAttribute>& attributes,
                                const std::string& text)
{
    AppendElement(name, attributes, kLeafMarker, &text);
}

void Serializer::PushDepth()
{
    if (!m_document)
        throw Tracer::InvalidOperation("the data file '" + m_path + "' is already written");
    if (!m_document->last)
        throw NoNextDepth();
    m_document->depth.push_back(m_document->last);
    // The new level has no element yet, so a second PushDepth before an append raises NoNextDepth.
    m_document->last = nullptr;
}

void Serializer::PopDepth(unsigned count)
{
    if (!m_document)
        throw Tracer::InvalidOperation("the data file '" + m_path + "' is already written");
    std::vector<rapidxml::xml_node<>*>& depth = m_document->depth;
    // Checked before anything moves, so a refused call leaves the depth as it was.
    if (count == 0 || count > depth.size())
        throw BadPrevAmount(count, depth.size());
    // With A and then B open, a count of 2 sets last to B, then to A, and empties the stack; the
    // next element becomes a sibling of A at the root.
    for (unsigned i = 0; i < count; ++i)
    {
        m_document->last = depth.back();
        depth.pop_back();
    }
}

void Serializer::AppendElement(const std::string& name, const std::vector<DataAttribute>& attributes,
                               const char* marker, const std::string* text)
{
    if (!m_document)
        throw Tracer::InvalidOperation("the data file '" + m_path + "' is already written");
    Document& document = *m_document;
    rapidxml::xml_document<>& xml = document.xml;

    std::string elementName = name;
    // "High Score" becomes "High_Score"; the length stays the same.
    for (char& c : elementName)
    {
        if (c == ' ')
            c = '_';
    }
    rapidxml::xml_node<>* element = xml.allocate_node(rapidxml::node_element, document.Copy(elementName), nullptr,
                                                       elementName.size(), 0);
    if (text)
    {
        element->value(document.Copy(*text), text->size());
    }
    for (const DataAttribute& attribute : attributes)
    {
        element->append_attribute(xml.allocate_attribute(document.Copy(attribute.name), document.Copy(attribute.value),
                                                         attribute.name.size(), attribute.value.size()));
    }
    // Marker and empty value are string literals that outlive the document, so they need no copy.
    element->append_attribute(xml.allocate_attribute(marker, "", 1, 0));

    rapidxml::xml_node<>* parent = document.depth.empty() ? static_cast<rapidxml::xml_node<>*>(&xml) : document.depth.back();
    parent->append_node(element);
    document.last = element;
}

void Serializer::Close()
{
    if (!m_document)
        return;
    std::string text;
    rapidxml::print(std::back_inserter(text), m_document->xml, 0);
    // Dropped before the first step that can report a failure: the serializer counts as closed
    // whether or not the write succeeds.
    m_document.reset();
    errno = 0;
    m_output.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes buffered bytes and can fail itself, so the stream is tested only afterwards.
    m_output.close();
    if (m_output.fail())
    {
        // Read before std::remove, which may change errno.
        const std::string reason = SystemReason(errno);
        std::remove(m_temporaryPath.c_str());
        throw Tracer::BadFile(m_path, reason);
    }
    // The stream is already closed, so the complete text is in place when the file takes its final
    // name. POSIX rename replaces an existing target in one step.
    if (std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0)
    {
        const std::string reason = SystemReason(errno);
        std::remove(m_temporaryPath.c_str());
        throw Tracer::BadFile(m_path, reason);
    }
}
