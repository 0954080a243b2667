// Writes a data document: archetype, level and score files.
//
// The shape is fixed (LoadDataFile reads it back): every element ends its attributes with a kind
// marker, "p" = "" for a group and "c" = "" for a leaf; a leaf's text is its value; a group's
// child elements are its child groups first, then its leaves; blanks in element names are
// written as '_'; the root level is a sequence of elements without an enclosing root; one
// element per line, indented with tabs by depth.
//
// Elements are appended at the current depth; PushDepth makes the last appended element the
// parent of the following ones and PopDepth goes back up. The document is printed into the file
// by Close, or by the destructor when Close was not called.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Data/DataNode.h"

class Serializer
{
public:
    // PopDepth asked to go above the root level.
    class BadPrevAmount : public Tracer::Exception
    {
    public:
        BadPrevAmount(unsigned requested, std::size_t depth);
    };
    // PushDepth with no element appended at the current depth.
    class NoNextDepth : public Tracer::Exception
    {
    public:
        NoNextDepth() : Tracer::Exception("There is no Next Depth to move to!") {}
    };

    // Opens a temporary file beside path ("<path>.tmp") for writing; raises Tracer::BadFile,
    // naming the path and the system's reason, when it cannot. The file at path is replaced only
    // when the whole document has been written (Close), so a failed write never leaves it cut
    // short.
    explicit Serializer(const std::string& path);
    Serializer(const Serializer&) = delete;
    Serializer& operator=(const Serializer&) = delete;
    // Prints the document unless Close already did; a failure here cannot be reported.
    ~Serializer();

    // Appends a whole group subtree or one leaf at the current depth.
    void WriteNode(const DataNode& group);
    void WriteLeaf(const DataNode& leaf);

    // Appends one element at the current depth, with the attributes and then its kind marker.
    void AddGroupElement(const std::string& name, const std::vector<DataAttribute>& attributes);
    void AddLeafElement(const std::string& name, const std::vector<DataAttribute>& attributes,
                        const std::string& text);
    // The last appended element becomes the parent of the following ones.
    void PushDepth();
    // Goes back count levels (at least 1); the element returned to is again the last appended.
    void PopDepth(unsigned count = 1);

    // Prints the document into the temporary file, closes it and renames it to the path; raises
    // Tracer::BadFile (path and reason) when that fails, and removes the temporary file. Later
    // appends are not allowed.
    void Close();

private:
    struct Document;
    void AppendElement(const std::string& name, const std::vector<DataAttribute>& attributes,
                       const char* marker, const std::string* text);

    std::string m_path;
    std::string m_temporaryPath;
    std::ofstream m_output;
    std::unique_ptr<Document> m_document;
};
