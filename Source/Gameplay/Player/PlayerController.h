// The update component of the object "Player": turns the frame's action signals into an input
// word, runs the state machine over exact input and state words (the tables in
// PlayerController.cpp), moves the body, picks the skeleton's animations, starts the dash and the
// pound, crouches, lands, records its input words, and decides what touching an enemy does.
//
// Touching an enemy while neither the dash nor the pound is active kills the player: one frame
// later time stops with the after-death overlay. A death is pending from the touch until that
// overlay has come and gone, so that later contacts of the same encounter (the next physics step,
// or a contact during the frame that opens the overlay) can never schedule a second death.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Engine/Objects/UpdateComponent.h"
#include "Gameplay/Player/InputHistory.h"
#include "Gameplay/Player/PlayerFlags.h"
#include "Physics/CollisionData.h"

class AbilityDash;
class AbilityPound;
class AbilityVortex;
class BoxCollider;
class C_SpineAnimation;
class GameObject;
class RigidBody;
class Transformation;
enum class ActionSignal : std::int32_t;

class PlayerController : public UpdateComponent
{
    COMPONENT_TYPE(PlayerController)
public:
    static constexpr float kRunAcceleration = 150.0f;  // units per second, per update
    static constexpr float kSpeedLimit = 750.0f;       // units per second
    static constexpr float kJumpVelocity = 800.0f;     // units per second
    static constexpr float kGroundDamping = 0.98f;     // per update
    static constexpr float kStopSpeed = 20.0f;         // below this the run ends
    static constexpr float kRestingSpeed = 10.0f;      // vertical speed below which one lands or falls
    static constexpr float kFallProbeLength = 5000.0f;
    static constexpr std::uint32_t kFallProbeMask = 21;  // looks past defaults, enemies and shards
    static constexpr std::uint32_t kStandProbeMask = 0;  // the start stands on whatever lies below
    static constexpr float kFallThreshold = 25.0f;     // world units of air below the feet
    static constexpr int kLandingFrames = 5;
    static constexpr int kModeRecord = 0;
    static constexpr int kModeReplay = 1;

    PlayerController();
    // Replay mode over a copy of another controller's recorded words.
    explicit PlayerController(const InputHistory& recorded);
    ~PlayerController() override;

    // A fresh default controller: controller state is not recorded.
    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;

    bool OnCollide(CollisionData& data);
    void OnActionSignal(ActionSignal signal);

    // What starts the after-death time stop; installed by the game states (the overlay lives
    // above this layer). Without one a death does nothing but wait.
    static void SetDeathTimeStop(std::function<void()> start);
    // What a strike of the active dash or pound does to the boss (collision group 0x40) besides the
    // camera shake and the sound: one hit point off; installed by the enemies, who own the boss's
    // component. Without one a strike only shakes and sounds.
    static void SetBossStrike(std::function<void(GameObject&)> strike);
    // Hands a pending death whose time stop has not been requested yet to the caller, who is about
    // to stop time itself: the death then needs no request of its own. False when there is none.
    bool TakePendingDeath();
    bool IsDeathPending() const { return m_deathPending; }
    // Whether the death's time stop has been requested (by the delay or taken by a caller).
    bool IsDeathRequested() const { return m_deathRequested; }

    std::uint32_t GetInputWord() const { return m_input; }
    std::uint32_t GetStateWord() const { return m_state; }
    void SetStateWord(std::uint32_t state) { m_state = state; }
    bool GetHitFlag() const { return m_hit; }
    int GetMode() const { return m_mode; }
    const InputHistory& GetInputHistory() const { return m_history; }
    // The distance from the bottom edge down to the ground (the largest float over nothing).
    float GetFallDistance() const;
    // While the level waits for its first input: a box that reaches into the ground below its
    // centre is lifted to rest on that ground's top, as it does in play (true when it moved).
    bool StandOnGround();
    // Whether the controller writes its per-frame state line to standard output (on by default).
    static void SetTraceEnabled(bool enabled);

private:
    enum class InputAction;
    enum class StateAction;

    void ActOnInput();
    void ActOnState();

    void MoveRight();
    void MoveLeft();
    void Jump();
    void RunJump(bool right);
    void StartDash();
    void CrouchOrPound();
    void StopCheck();
    void LandingTest();
    void Land();
    void SwapCrouchValues();
    void RequestDeathTimeStop();

    void Play(const std::string& animation, bool loop);
    void SetTimeScale(float scale);
    void Mix(const std::string& from, const std::string& to, float seconds);
    bool HasDirectionInput() const { return (m_input & (MOVE_LEFT | MOVE_RIGHT)) != 0; }
    bool Has(std::uint32_t bits) const { return (m_state & bits) != 0; }

    std::uint32_t m_input = IDLE;
    bool m_hit = false;
    std::uint32_t m_state = EX_NONE;

    GameObject* m_owner = nullptr;
    Transformation* m_transform = nullptr;
    RigidBody* m_body = nullptr;
    BoxCollider* m_collider = nullptr;
    AbilityDash* m_dash = nullptr;
    AbilityPound* m_pound = nullptr;
    AbilityVortex* m_vortex = nullptr;
    C_SpineAnimation* m_animation = nullptr;

    int m_mode = kModeRecord;
    InputHistory m_history;
    float m_crouchHeight = 0.0f;
    float m_crouchOffsetX = 0.0f;
    float m_crouchOffsetY = 0.0f;
    int m_listenerId = 0;

    bool m_deathPending = false;
    bool m_deathRequested = false;
    // Lets delayed calls notice that this controller has gone.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};
