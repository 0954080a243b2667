/*
 * Turns a comma-separated text into a vector of texture names and steps an index through it as
 * time passes. Initialize must run after the text is set or loaded, since neither SetTextureList
 * nor Load splits it. Update then swaps the texture on the owner's sprite, whether Initialize
 * added that sprite or found it there.
 */
#include "Graphics/FilmReelComponent.h"

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Graphics/SpriteComponent.h"

GenerateClassData(FilmReelComponent)

namespace
{
// The sprite a reel creates draws with the game's ordinary sprites.
constexpr int kReelLayer = 9;
const char kSeparator = ',';

// Text without a comma gives one piece, and "a,,b" gives "a", an empty piece and "b".
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true)
    {
        const std::string::size_type comma = text.find(kSeparator, start);
        // After the last comma the count is far too large, and substr cuts it at the end of the
        // text.
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}
}  // namespace

FilmReelComponent::FilmReelComponent() : UpdateComponent(TypeInfo()) {}

FilmReelComponent::FilmReelComponent(const FilmReelComponent& other)
    : UpdateComponent(other),
      m_textures(other.m_textures),
      m_elapsed(other.m_elapsed),
      m_frameTime(other.m_frameTime),
      m_index(other.m_index),
      m_textureListText(other.m_textureListText)
{
}

BaseComponent* FilmReelComponent::Clone() const
{
    return new FilmReelComponent(*this);
}

BaseComponent* FilmReelComponent::CopyStateFrom(const BaseComponent* /*other*/)
{
    return this;
}

void FilmReelComponent::Initialize()
{
    m_textures.clear();
    // SplitList would return one empty piece for an empty text, which would then count as a
    // picture below.
    if (!m_textureListText.empty())
        m_textures = SplitList(m_textureListText);
    GameObject* owner = GetOwner();
    if (owner == nullptr || m_textures.empty() || owner->HasComponent<SpriteComponent>("Default"))
        return;
    owner->AddComponent(new SpriteComponent(m_textures.front(), kReelLayer, {1.0f, 1.0f, 1.0f, 1.0f}, "Default"),
                        "Default");
}

void FilmReelComponent::Shutdown() {}

void FilmReelComponent::Update(float* dt)
{
    m_elapsed += *dt;
    // The comparison is strict and the remainder is dropped: with a frame time of 0.1 and updates
    // of 0.06, the step comes on the second update at 0.12 and counting restarts from 0.
    if (!(m_frameTime < m_elapsed))
        return;
    ++m_index;
    m_elapsed = 0.0f;
    // The first step shows piece 1. With three pieces the index reaches 3 on the third step and
    // returns here, so the last texture stays.
    if (m_index >= static_cast<int>(m_textures.size()))
        return;
    GameObject* owner = GetOwner();
    if (owner == nullptr || !owner->HasComponent<SpriteComponent>("Default"))
        return;
    // A flat rectangle has no texture to swap; the reel leaves it alone.
    SpriteComponent* sprite = owner->GetComponent<SpriteComponent>("Default");
    if (sprite->IsTextured())
        sprite->SetTexture(m_textures[static_cast<std::size_t>(m_index)]);
}

void FilmReelComponent::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddString("Texture List", m_textureListText);
}

void FilmReelComponent::Load(const DataNode& node)
{
    node.GetString("Texture List", m_textureListText);
}
