// The Moros: a standing enemy that, while the player is within 2000 units, summons a Jumper at its
// own position every 3 seconds. At most kMaxLiveJumpers of its jumpers live at once: a player who
// stays in range would otherwise face an ever-growing crowd. The player's dash and pound lower its
// hit points, but it has no death: it is an obstacle to get past, not a gate.
//
// It keeps the collider group its data gives (the player tells its hits apart by that group).
#pragma once

#include <memory>
#include <vector>

#include "AI/AI.h"
#include "AI/AIBody.h"

class Moros : public AI
{
    COMPONENT_TYPE(Moros)
public:
    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 200;
    static constexpr float kSpawnInterval = 3.0f;   // seconds between jumpers
    static constexpr float kFirstSpawnDelay = 0.1f;  // seconds from the player's arrival
    static constexpr float kRange = 2000.0f;         // units to the player
    static constexpr std::size_t kMaxLiveJumpers = 3;

    Moros();
    Moros(std::int32_t hp, std::uint32_t movementSpeed);
    // Values, timer and the list of its jumpers; no self handle, the path body a copy of its own.
    Moros(const Moros& other);
    Moros& operator=(const Moros&) = delete;
    ~Moros() override;

    BaseComponent* Clone() const override;
    // Hit points, speed and the spawn timer.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // A new self handle; the collider group stays as the data gave it.
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;
    // Element "Moros": "ComponentName", "AIData", "AIBodyData".
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    float GetSpawnTimer() const { return m_spawnTimer; }
    // Its jumpers that are still alive.
    std::size_t CountLiveJumpers() const;
    const std::shared_ptr<Moros*>& GetSelfHandle() const { return m_self; }

private:
    std::shared_ptr<Moros*> m_self;
    std::unique_ptr<AIBody> m_pathBody;
    float m_spawnInterval = kSpawnInterval;
    float m_spawnTimer = kFirstSpawnDelay;
    std::vector<GameObject*> m_jumpers;  // the jumpers it made, not owned
};
