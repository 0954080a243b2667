// Something a slot shows: a textured quad, a textured mesh, or an outline that is never drawn.
#pragma once

#include <string>
#include <utility>

namespace rig
{
enum class AttachmentKind
{
    Quad,
    Mesh,
    Bounds,
};

class Attachment
{
public:
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentKind GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }

protected:
    Attachment(AttachmentKind kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}

private:
    AttachmentKind m_kind;
    std::string m_name;
};
}  // namespace rig
