// The ground crawler: an enemy in the enemy collision group that carries its data and faces one
// way; it stands its ground (its skeleton crawls on the spot) and hurts the player who touches it.
#pragma once

#include <memory>

#include "AI/AI.h"
#include "AI/AIBody.h"

class Crawler : public AI
{
    COMPONENT_TYPE(Crawler)
public:
    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 200;  // units per second

    Crawler();
    Crawler(const Crawler& other);
    Crawler& operator=(const Crawler&) = delete;
    ~Crawler() override;

    BaseComponent* Clone() const override;
    // Hit points, speed and facing.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // Element "Crawler": "ComponentName", "AIData", "AIBodyData".
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    int GetFacing() const { return m_facing; }

private:
    int m_facing = -1;
    std::unique_ptr<AIBody> m_pathBody;
};
