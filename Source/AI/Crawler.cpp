/*
 * Covers copying, restoring and serialising for an enemy that adds no update of its own; a copy
 * duplicates the path body too, while a restore leaves it alone.
 */
#include "AI/Crawler.h"

#include "Engine/Data/DataNode.h"

GenerateClassData(Crawler)

Crawler::Crawler() : AI(kDefaultHP, kDefaultSpeed, TypeInfo()) {}

Crawler::Crawler(const Crawler& other) : AI(other), m_facing(other.m_facing), m_pathBody(CopyPathBody(other.m_pathBody)) {}

Crawler::~Crawler() = default;

BaseComponent* Crawler::Clone() const { return new Crawler(*this); }

BaseComponent* Crawler::CopyStateFrom(const BaseComponent* other)
{
    // The cast is unchecked, so the source must be a Crawler.
    m_facing = static_cast<const Crawler*>(other)->m_facing;
    return CopyAIStateFrom(other);
}

PropertyGroup Crawler::BuildPropertyGroup() { return BuildEnemyPropertyGroup(true); }

void Crawler::Save(DataNode& node) const
{
    SaveWithAIData(node);
    SavePathBody(node);
}

void Crawler::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    LoadPathBody(node, m_pathBody);
}
