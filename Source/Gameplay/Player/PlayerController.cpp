/*
 * Folds the action signals received between updates into one bit word, matches that word and the
 * state word exactly against two tables, and moves and animates the player accordingly. Update
 * runs the cycle: adjust the idle bits, record or replay the word, ActOnInput, ActOnState, clear
 * the word. The input step sets state flags; the state step, in the same update, damps the run,
 * detects falling and landing, and drops the flags of finished abilities. Collisions arrive
 * separately through OnCollide, which shares the hit and death flags with Update. Initialize has
 * to run first, because Update works through the component pointers it caches.
 */
#include "Gameplay/Player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Input/ActionSignal.h"
#include "Gameplay/Player/AbilityDash.h"
#include "Gameplay/Player/AbilityPound.h"
#include "Gameplay/Player/AbilityVortex.h"
#include "Gameplay/Player/PlayerHud.h"
#include "Gameplay/Player/PlayerProbes.h"
#include "Gameplay/TimeControl/ComponentSnapshot.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/EffectHelpers.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/Skeleton/Runtime/MixTable.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Physics/Arbiter.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

GenerateClassData(PlayerController)

namespace
{
const char* const kJumpSound = "SFX/Player/sfx_player_jump";
const char* const kLandSound = "SFX/Player/sfx_player_land";
const char* const kEnemyDeathSound = "SFX/Enemies/sfx_enemy_death";

// OnCollide compares the three groups for equality, not as masks, so a collider in a combined
// group would match none of them.
constexpr std::uint32_t kEnemyGroup = 4;
constexpr std::uint32_t kSwarmGroup = 0x20;
constexpr std::uint32_t kBulletGroup = 0x40;

// Camera shake when an active dash or pound hits an enemy.
constexpr float kHitShakeMagnitude = 15.0f;  // world units
constexpr float kHitShakeSeconds = 0.5f;

// Animation speeds.
constexpr float kIdleScale = 1.5f;
constexpr float kJumpScale = 2.0f;
constexpr float kDashScale = 2.0f;
constexpr float kCrouchScale = 3.0f;
constexpr float kStandLandScale = 2.5f;
constexpr float kRunLandScale = 1.0f;
// Cross-fades, in seconds.
constexpr float kRunToJumpMix = 0.1f;
constexpr float kSettleMix = 0.2f;

bool g_traceEnabled = true;

// The function-local static is built on first use, so the setter works however early it is called.
// All controllers share the one callback, and it may be empty.
std::function<void()>& DeathTimeStop()
{
    static std::function<void()> start;
    return start;
}

std::function<void(GameObject&)>& BossStrike()
{
    static std::function<void(GameObject&)> strike;
    return strike;
}
}  // namespace

// Lists the set flags in table order after the raw number: state 6 gives "Flag: 6 | MOVING |
// JUMPING | ".
std::string FormatPlayerStateLine(std::uint32_t state)
{
    static const std::pair<std::uint32_t, const char*> kNames[] = {
        {IDLING, "IDLING"},   {MOVING, "MOVING"},       {JUMPING, "JUMPING"},
        {REWINDING, "REWINDING"}, {FALLING, "FALLING"}, {LANDING, "LANDING"},
        {DASHING, "DASHING"}, {POUNDING, "POUNDING"},   {CROUCHING, "CROUCHING"},
    };
    std::string line = "Flag: " + std::to_string(state) + " | ";
    for (const auto& [bit, name] : kNames)
    {
        if ((state & bit) != 0)
            line += std::string(name) + " | ";
    }
    return line;
}

// What an exact input word does.
enum class PlayerController::InputAction
{
    Nothing,
    Idle,
    Left,
    Right,
    Jump,
    LeftJump,
    RightJump,
    Dash,
    CrouchOrPound,
};

// What an exact state word does.
enum class PlayerController::StateAction
{
    Nothing,
    Moving,
    MovingFalling,
    InAir,
    DashingOnGround,
    Pounding,
    CrouchBroken,
};

namespace
{
template <class Action>
struct WordRow
{
    std::uint32_t word;
    Action action;
};

// Compares whole words, not single bits, so a combination needs its own row to have an effect. The
// first matching row wins; without one the caller gets none back.
template <class Action, std::size_t N>
Action Lookup(const WordRow<Action> (&table)[N], std::uint32_t word, Action none)
{
    const auto row = std::find_if(std::begin(table), std::end(table), [word](const auto& r) { return r.word == word; });
    return row == std::end(table) ? none : row->action;
}
}  // namespace

PlayerController::PlayerController() : UpdateComponent(TypeInfo()) {}

// Update pops words from this copy as it replays them, so the recording controller's history is
// not used up.
PlayerController::PlayerController(const InputHistory& recorded) : PlayerController()
{
    m_mode = kModeReplay;
    m_history = recorded;
}

PlayerController::~PlayerController() { EventSystem<ActionSignal>::Unsubscribe(m_listenerId); }

BaseComponent* PlayerController::Clone() const { return new PlayerController(); }

// Copies nothing, so the controller keeps its current words, flags and cached pointers.
BaseComponent* PlayerController::CopyStateFrom(const BaseComponent* /*other*/) { return this; }

PropertyGroup PlayerController::BuildPropertyGroup() { return PropertyGroup(GetClassName()); }

void PlayerController::SetDeathTimeStop(std::function<void()> start) { DeathTimeStop() = std::move(start); }

void PlayerController::SetBossStrike(std::function<void(GameObject&)> strike) { BossStrike() = std::move(strike); }

void PlayerController::SetTraceEnabled(bool enabled) { g_traceEnabled = enabled; }

void PlayerController::Initialize()
{
    m_owner = GetOwner();
    m_transform = &m_owner->GetComponent<TransformComponent>()->GetTransformation();
    m_body = m_owner->GetComponent<RigidBody>();
    m_collider = m_owner->GetComponent<BoxCollider>();
    m_dash = m_owner->GetComponent<AbilityDash>();
    m_pound = m_owner->GetComponent<AbilityPound>();
    m_vortex = m_owner->GetComponent<AbilityVortex>();
    m_animation = m_owner->GetComponent<C_SpineAnimation>();
    // A replay stops here: it gets its words from the history, so it neither listens for signals
    // nor takes the camera, and no collision callback is added for it.
    if (m_mode == kModeReplay)
        return;

    if (GameStateManager* states = GetEngine()->GetGameStateManager())
    {
        GameObject* camera = states->GetCamera();
        if (camera != nullptr && camera->HasComponent<CameraComponent>())
            camera->GetComponent<CameraComponent>()->SetFollowTarget(m_owner);
    }
    // An id of 0 means not subscribed. Shutdown sets it back to 0, so a later Initialize can
    // subscribe again without ever holding two subscriptions.
    if (m_listenerId == 0)
        m_listenerId = EventSystem<ActionSignal>::Subscribe([this](ActionSignal signal) { OnActionSignal(signal); });
    m_collider->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollide(data); });
    // A level places the player at the centre of its start cell, and the box fitted to the
    // skeleton (a few frames after it poses) reaches lower than the cell: once it has its size,
    // the player is stood on the ground, so that a level does not open with the player's feet
    // in the floor (rising out of it as the time starts, and hopping up onto the floor's top at
    // the first tile's edge).
    std::weak_ptr<char> alive = m_alive;
    // The extra frame puts the call after the collider has been fitted; earlier, StandOnGround
    // would measure the wrong height.
    DelayByFrames(BoxCollider::kSkeletonFitDelayFrames + 1, [this, alive] {
        if (!alive.expired())
            StandOnGround();
    });
}

void PlayerController::Shutdown()
{
    EventSystem<ActionSignal>::Unsubscribe(m_listenerId);
    m_listenerId = 0;
}

// Signals are OR-ed together, so a right move and a jump that arrive before the same update make
// one word, 12. A rewind goes into the state word instead and is therefore not part of the
// recorded input.
void PlayerController::OnActionSignal(ActionSignal signal)
{
    switch (signal)
    {
    case ActionSignal::MoveRight:
        m_input |= MOVE_RIGHT;
        break;
    case ActionSignal::MoveLeft:
        m_input |= MOVE_LEFT;
        break;
    case ActionSignal::Jump:
        m_input |= JUMP;
        break;
    case ActionSignal::Dash:
        m_input |= DASH;
        break;
    case ActionSignal::Pound:
        m_input |= POUND;
        break;
    case ActionSignal::Vortex:
        m_input |= VORTEX;
        break;
    case ActionSignal::TimeRewind:
        m_state |= REWINDING;
        break;
    default:
        break;
    }
}

void PlayerController::Update(float* /*dt*/)
{
    // Cleared once per update, so OnCollide handles at most one harmful touch between two updates.
    m_hit = false;
    // A death's time stop has come and gone once the player updates again without an overlay.
    if (m_deathRequested)
    {
        GameStateManager* states = GetEngine()->GetGameStateManager();
        // Waits out both the pause and a state change that is still pending. Clearing the flags
        // sooner would let another contact of the same encounter schedule a second death.
        if (states == nullptr || (!states->IsPaused() && !states->HasPendingChange()))
        {
            m_deathPending = false;
            m_deathRequested = false;
        }
    }

    // Fresh input ends the idle state. Pressing right from idle gives input 4 and clears IDLING;
    // the state word is then empty, so the check below adds the idle bit and the word becomes 5,
    // which the table lists as Right.
    if (m_input > IDLE)
    {
        m_input &= ~static_cast<std::uint32_t>(IDLE);
        m_state &= ~static_cast<std::uint32_t>(IDLING);
    }
    // An empty state word means nothing is going on, for example after StopCheck has ended a run.
    // The idle bit added here is what makes ActOnInput start the idle animation.
    if (m_state == EX_NONE)
        m_input |= IDLE;

    if (m_mode == kModeReplay)
    {
        std::uint32_t word = 0;
        // Once the history is used up, PopOldest leaves the current word in place and the
        // controller carries on with it.
        if (m_history.PopOldest(word))
            m_input = word;
    }
    else
    {
        // Recorded after the idle bits are settled, so the history holds exactly the word that
        // ActOnInput is about to read.
        m_history.Push(m_input);
    }

    // Input comes before state, so a flag set by a key press is acted on in the same update. The
    // trace line in between shows the word after the input step and before the state step.
    ActOnInput();
    if (g_traceEnabled)
        std::cout << FormatPlayerStateLine(m_state) << std::endl;
    ActOnState();
    // Must stay last, because ActOnState still reads the direction bits. A held key has to signal
    // again before the next update to count as held.
    m_input = IN_NONE;
}

// Picks one action for the whole word, so the rows also settle conflicts: 24 (dash and jump)
// dashes and 72 (jump and pound) jumps. Left and right together, 6, has no row and does nothing.
void PlayerController::ActOnInput()
{
    static const WordRow<InputAction> kInputTable[] = {
        {1, InputAction::Idle},
        {2, InputAction::Left},           {3, InputAction::Left},
        {4, InputAction::Right},          {5, InputAction::Right},
        {8, InputAction::Jump},           {9, InputAction::Jump},           {72, InputAction::Jump},
        {10, InputAction::LeftJump},      {12, InputAction::RightJump},
        {16, InputAction::Dash},          {17, InputAction::Dash},          {18, InputAction::Dash},
        {20, InputAction::Dash},          {24, InputAction::Dash},          {26, InputAction::Dash},
        {28, InputAction::Dash},
        {64, InputAction::CrouchOrPound}, {65, InputAction::CrouchOrPound}, {66, InputAction::CrouchOrPound},
        {68, InputAction::CrouchOrPound}, {70, InputAction::CrouchOrPound},
    };
    // From a standstill the idle bit joins whatever was pressed. The table lists it beside single
    // inputs (5 runs right, 9 jumps) but not beside pairs, so a direction and a jump pressed in the
    // same update (13) would lose the jump: a word the table does not list is read without it.
    InputAction action = Lookup(kInputTable, m_input, InputAction::Nothing);
    if (action == InputAction::Nothing && (m_input & IDLE) != 0 && m_input != IDLE)
        action = Lookup(kInputTable, m_input & ~static_cast<std::uint32_t>(IDLE), InputAction::Nothing);
    switch (action)
    {
    case InputAction::Idle:
        // The animation starts only on entering idle; restarting it on a repeated idle word would
        // hold it at its first frame.
        if (m_state != IDLING)
        {
            SetTimeScale(kIdleScale);
            Play("idle", true);
        }
        m_state = IDLING;
        break;
    case InputAction::Left:
        MoveLeft();
        break;
    case InputAction::Right:
        MoveRight();
        break;
    case InputAction::Jump:
        Jump();
        break;
    case InputAction::LeftJump:
        RunJump(false);
        break;
    case InputAction::RightJump:
        RunJump(true);
        break;
    case InputAction::Dash:
        StartDash();
        break;
    case InputAction::CrouchOrPound:
        CrouchOrPound();
        break;
    case InputAction::Nothing:
        break;
    }
}

// Acts on the exact combination of flags, so 18 (MOVING and FALLING) is handled differently from 2
// or 16. When a new flag can join existing ones, each combination that should react needs a row;
// the others are left alone.
void PlayerController::ActOnState()
{
    static const WordRow<StateAction> kStateTable[] = {
        {2, StateAction::Moving},
        {18, StateAction::MovingFalling},
        {4, StateAction::InAir},     {6, StateAction::InAir},     {16, StateAction::InAir},
        {20, StateAction::InAir},    {22, StateAction::InAir},    {80, StateAction::InAir},
        {82, StateAction::InAir},    {86, StateAction::InAir},
        {64, StateAction::DashingOnGround}, {66, StateAction::DashingOnGround},
        {68, StateAction::DashingOnGround}, {70, StateAction::DashingOnGround},
        {128, StateAction::Pounding}, {130, StateAction::Pounding}, {132, StateAction::Pounding},
        {134, StateAction::Pounding}, {144, StateAction::Pounding}, {146, StateAction::Pounding},
        {148, StateAction::Pounding}, {150, StateAction::Pounding}, {386, StateAction::Pounding},
        {258, StateAction::CrouchBroken}, {260, StateAction::CrouchBroken}, {320, StateAction::CrouchBroken},
    };
    switch (Lookup(kStateTable, m_state, StateAction::Nothing))
    {
    case StateAction::Moving:
    {
        // Damping applies only once the direction is released. A run at 750 drops to 735 after one
        // update and falls below kStopSpeed after about 180, if nothing else slows it.
        if (!HasDirectionInput())
            m_body->SetVelocityXY(m_body->GetVelocity().x * kGroundDamping, m_body->GetVelocity().y);
        // Ties the step rate to the speed: 0.2 near standstill, 0.6 at 375 and 1.0 at the limit of
        // 750.
        SetTimeScale(0.2f + 0.8f * std::abs(m_body->GetVelocity().x) / kSpeedLimit);
        StopCheck();
        // The probe comes last, so it runs only when the cheaper tests pass. The 25 units of air
        // keep a small step or a bump from counting as a fall.
        if (!m_collider->IsGrounded() && m_body->GetVelocity().y < kRestingSpeed && GetFallDistance() > kFallThreshold)
        {
            SetTimeScale(0.0f);
            m_state |= FALLING;
        }
        break;
    }
    case StateAction::MovingFalling:
        // Freezes the run pose in the air; Land sets a new time scale when the player touches
        // down.
        SetTimeScale(0.0f);
        StopCheck();
        LandingTest();
        break;
    case StateAction::InAir:
        // Applies even while a direction is held, so steering in the air settles at 735: MoveRight
        // clamps to 750 and this then takes 2 percent off.
        m_body->SetVelocityXY(m_body->GetVelocity().x * kGroundDamping, m_body->GetVelocity().y);
        LandingTest();
        break;
    case StateAction::DashingOnGround:
        // Both states mean that the dash is over. Only DASHING is dropped, so a dash begun in a
        // jump (68) goes back to 4 and the landing test takes over again.
        if (m_dash->GetState() == AbilityBase::kReady || m_dash->GetState() == AbilityBase::kCoolingDown)
        {
            m_body->SetUsesGravity(true);
            m_state &= ~static_cast<std::uint32_t>(DASHING);
        }
        break;
    case StateAction::Pounding:
        // No landing test runs during a pound, so the air flags are dropped here along with
        // POUNDING: 134 becomes 2 and the run continues. Land is not called, so its sound and
        // animation do not play.
        if (m_pound->GetState() == AbilityBase::kReady || m_pound->GetState() == AbilityBase::kCoolingDown)
            m_state &= ~static_cast<std::uint32_t>(JUMPING | FALLING | POUNDING);
        break;
    case StateAction::CrouchBroken:
        // A crouch alone (256) has no row and lasts until another flag joins it. Moving makes it
        // 258, which ends the crouch and gives the collider its standing size back.
        if (Has(CROUCHING))
        {
            m_state &= ~static_cast<std::uint32_t>(CROUCHING);
            SwapCrouchValues();
        }
        break;
    case StateAction::Nothing:
        break;
    }
}

// Turns the player to face right by flipping a negative x scale, then speeds up. From rest, five
// updates of 150 reach the limit of 750; against a wall on the right no speed is added.
void PlayerController::MoveRight()
{
    // Tested before MOVING is set below, so the run loop starts once instead of restarting on
    // every update. In a jump the jump animation is kept, and Land starts the run.
    if (!Has(JUMPING) && !Has(MOVING))
        Play("run", true);
    m_state |= MOVING;
    if (m_transform->GetScale().x < 0.0f)
        m_transform->SetScaleOnX(-m_transform->GetScale().x);
    if (!m_collider->IsTouchingRight())
        m_body->SetVelocityXY(std::clamp(m_body->GetVelocity().x + kRunAcceleration, -kSpeedLimit, kSpeedLimit),
                              m_body->GetVelocity().y);
}

// Mirrors MoveRight: a positive x scale is flipped, and five updates from rest reach -750.
void PlayerController::MoveLeft()
{
    if (!Has(JUMPING) && !Has(MOVING))
        Play("run", true);
    m_state |= MOVING;
    if (m_transform->GetScale().x > 0.0f)
        m_transform->SetScaleOnX(-m_transform->GetScale().x);
    if (!m_collider->IsTouchingLeft())
        m_body->SetVelocityXY(std::clamp(m_body->GetVelocity().x - kRunAcceleration, -kSpeedLimit, kSpeedLimit),
                              m_body->GetVelocity().y);
}

void PlayerController::Jump()
{
    // The flags decide, not IsGrounded. They rule out a second jump in the air, and a crouch has
    // to end before a jump can start.
    if (Has(JUMPING | FALLING | CROUCHING))
        return;
    SetTimeScale(kJumpScale);
    Play(Has(MOVING) ? "run to jump" : "idle to jump", false);
    m_state |= JUMPING;
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kJumpSound));
    m_body->SetVelocityXY(m_body->GetVelocity().x, kJumpVelocity);
}

void PlayerController::RunJump(bool right)
{
    if (!Has(JUMPING))
    {
        Mix("run", "run to jump", kRunToJumpMix);
        Play("run to jump", false);
        SetTimeScale(1.0f + 0.3f * std::abs(m_body->GetVelocity().x) / kSpeedLimit);
    }
    // The move comes first so that MOVING is set when Jump picks its animation; from a standstill
    // it would otherwise choose "idle to jump". While already in the air, Jump returns at once and
    // only the steering remains.
    if (right)
        MoveRight();
    else
        MoveLeft();
    Jump();
}

void PlayerController::StartDash()
{
    // The cooldown is checked before any flag, animation or icon changes, so a refused dash leaves
    // no trace.
    if (Has(DASHING) || Has(POUNDING) || m_dash->GetState() == AbilityBase::kCoolingDown)
        return;
    SetTimeScale(kDashScale);
    m_state |= DASHING;
    Play("dash", false);
    // The dash must leave kReady here, because ActOnState runs later in this update and takes a
    // ready dash as finished.
    m_dash->Trigger();
    PlayerHud::SetIcon(PlayerHud::kDashIcon, "UI_Dash_Used");
}

// One key serves two moves: a crouch on the ground, a pound while JUMPING or FALLING is set.
void PlayerController::CrouchOrPound()
{
    if (!Has(JUMPING | FALLING))
    {
        if (!Has(CROUCHING | DASHING | POUNDING) && m_collider->IsGrounded())
        {
            // With MOVING left set, the word would be 258, and ActOnState would end the crouch in
            // the same update.
            m_state &= ~static_cast<std::uint32_t>(MOVING);
            SetTimeScale(kCrouchScale);
            m_state |= CROUCHING;
            Play("platform boost", false);
            SwapCrouchValues();
        }
        return;
    }
    if (Has(POUNDING | CROUCHING | DASHING))
        return;
    SetTimeScale(kCrouchScale);
    m_state |= POUNDING;
    Play("ground pound", false);
    // Trigger moves a ready pound to phase 1 at once, so the Pounding case later in this update
    // does not take it as finished.
    m_pound->Trigger();
    PlayerHud::SetIcon(PlayerHud::kSlamIcon, "UI_Slam_Used");
}

// Ends the run below 20 units per second. With no other flag left, the state word is empty and the
// next update goes idle, so the fade from run to idle is prepared here.
void PlayerController::StopCheck()
{
    if (std::abs(m_body->GetVelocity().x) >= kStopSpeed)
        return;
    m_state &= ~static_cast<std::uint32_t>(MOVING);
    if (!Has(FALLING))
        Mix("run", "idle", kSettleMix);
}

void PlayerController::LandingTest()
{
    // The speed test matters on the jump's first update: the collider may still report ground, but
    // the upward speed of 800 keeps the jump from landing at once.
    if (m_collider->IsGrounded() && m_body->GetVelocity().y < kRestingSpeed)
        Land();
}

void PlayerController::Land()
{
    if (!HasDirectionInput())
    {
        SetTimeScale(kStandLandScale);
        Mix("jump", "land", kSettleMix);
        Play("land", false);
    }
    else
    {
        SetTimeScale(kRunLandScale);
        Mix("jump", "run", kSettleMix);
        // MoveLeft and MoveRight do not start the run animation during a jump, so it has to start
        // here.
        if (Has(MOVING))
            Play("run", true);
    }
    m_state |= LANDING;
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kLandSound));
    // Captured as a weak pointer: a shared one would keep m_alive from expiring, and the delayed
    // call could write to a controller that is gone.
    std::weak_ptr<char> alive = m_alive;
    DelayByFrames(kLandingFrames, [this, alive] {
        if (!alive.expired())
            m_state &= ~static_cast<std::uint32_t>(LANDING);
    });
    m_state &= ~static_cast<std::uint32_t>(JUMPING | FALLING);
}

bool PlayerController::StandOnGround()
{
    // Only before the level's time runs: in play, physics keeps the player out of the ground.
    Engine* const engine = GetEngine();
    if (engine == nullptr || !engine->IsTimeFrozen() || m_collider == nullptr || m_transform == nullptr)
        return false;
    const float halfHeight = m_collider->GetHeight() * 0.5f;
    const glm::vec3 place = m_transform->GetTranslation();
    const glm::vec3 centre(place.x + m_collider->GetOffset().x, place.y + m_collider->GetOffset().y, 1.0f);
    // The nearest ground below the box's centre and within it (0 when the centre itself lies
    // inside something, which is left as it is).
    const float ground = ProbeFallDistance(centre, halfHeight, kStandProbeMask, m_owner);
    // The bottom edge on the ground's top, less the overlap that physics leaves alone: where
    // the player rests when it stands on that ground in play.
    const float lift = halfHeight - ground - Arbiter::kAllowedPenetration;
    // When no ground is in reach, the probe's distance exceeds halfHeight and the lift is
    // negative. Written as negated comparisons, the tests also refuse NaN. With a half height of
    // 100 and ground 90 below the centre, the lift is 10 less the allowed overlap.
    if (!(ground > 0.0f) || !(lift > 0.0f))
        return false;
    m_transform->SetTranslation(glm::vec3(place.x, place.y + lift, place.z));
    return true;
}

float PlayerController::GetFallDistance() const
{
    // From the bottom edge of the player's box, which is where the player stands.
    const glm::vec3 origin(m_transform->GetTranslation().x, m_collider->GetAABB().GetMin().y, 1.0f);
    return ProbeFallDistance(origin, kFallProbeLength, kFallProbeMask, m_owner);
}

// Exchanges the collider's size and offset with the stored set, so the same call both crouches and
// stands up. Calls must stay paired with changes of CROUCHING, or the two sets end up reversed.
void PlayerController::SwapCrouchValues()
{
    // Zero marks the first crouch, which derives the stored set by halving. A height of 200 stores
    // 100; the swap makes 100 live and stores 200, and the next call puts 200 back.
    if (m_crouchHeight == 0.0f)
    {
        m_crouchHeight = m_collider->GetHeight() * 0.5f;
        m_crouchOffsetX = m_collider->GetOffset().x * 0.5f;
        m_crouchOffsetY = m_collider->GetOffset().y * 0.5f;
    }
    const float height = m_collider->GetHeight();
    const glm::vec2 offset = m_collider->GetOffset();
    m_collider->SetHeight(m_crouchHeight);
    m_collider->SetOffset(glm::vec2(m_crouchOffsetX, m_crouchOffsetY));
    m_crouchHeight = height;
    m_crouchOffsetX = offset.x;
    m_crouchOffsetY = offset.y;
    m_collider->UpdateWorldShape(false);
}

// Succeeds once per death. Setting the requested flag makes the delayed RequestDeathTimeStop
// return without stopping time again.
bool PlayerController::TakePendingDeath()
{
    if (!m_deathPending || m_deathRequested)
        return false;
    m_deathRequested = true;
    return true;
}

void PlayerController::RequestDeathTimeStop()
{
    if (m_deathRequested)
        return;
    // Set before the callback runs, so a TakePendingDeath call made from inside it finds nothing
    // left to take.
    m_deathRequested = true;
    if (DeathTimeStop())
        DeathTimeStop()();
}

bool PlayerController::OnCollide(CollisionData& data)
{
    if (m_hit)
        return false;
    // The pair can name the player on either side, so the other object is worked out first.
    const bool ownerIsA = data.objectA == m_owner;
    Collider* other = ownerIsA ? data.colliderB : data.colliderA;
    GameObject* otherObject = ownerIsA ? data.objectB : data.objectA;
    if (other == nullptr || otherObject == nullptr)
        return true;
    const std::uint32_t group = other->GetCollisionGroup();

    // Either ability may be absent from the object, and an absent one counts as inactive.
    const bool armed = (m_dash != nullptr && m_dash->IsActive()) || (m_pound != nullptr && m_pound->IsActive());
    if (!armed)
    {
        if (group == kEnemyGroup || group == kSwarmGroup || group == kBulletGroup)
        {
            m_hit = true;
            // m_hit is cleared at every update, but this flag stays set until the death is over,
            // so later touches do not schedule another request.
            if (!m_deathPending)
            {
                m_deathPending = true;
                std::weak_ptr<char> alive = m_alive;
                DelayByFrames(1, [this, alive] {
                    if (!alive.expired())
                        RequestDeathTimeStop();
                });
            }
            return false;
        }
        return otherObject->GetName() != "Ghost";
    }

    // m_hit is left alone here, so one dash or pound can strike several enemies between two
    // updates.
    if (group == kSwarmGroup || group == kEnemyGroup)
    {
        ShakeCamera(kHitShakeMagnitude, kHitShakeSeconds);
        // The centroid is read before the object is handed to DestroyObject.
        SpawnExplosionEffect(glm::vec2(other->GetCentroid()));
        DestroyObject(otherObject);
        EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kEnemyDeathSound));
        return false;
    }
    if (group == kBulletGroup)
    {
        ShakeCamera(kHitShakeMagnitude, kHitShakeSeconds);
        // This target is not destroyed here; what the strike costs it is left to the installed
        // callback.
        if (BossStrike())
            BossStrike()(*otherObject);
        EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kEnemyDeathSound));
        return false;
    }
    return true;
}

void PlayerController::Play(const std::string& animation, bool loop)
{
    if (m_animation != nullptr)
        m_animation->SetAnimation(animation, loop);
}

void PlayerController::SetTimeScale(float scale)
{
    if (m_animation != nullptr)
        m_animation->SetTimeScale(scale);
}

void PlayerController::Mix(const std::string& from, const std::string& to, float seconds)
{
    // Without a skeleton the fade is skipped, just as Play and SetTimeScale do nothing without an
    // animation component.
    if (m_animation != nullptr && m_animation->GetSpineObject() != nullptr)
        m_animation->GetSpineObject()->GetAnimationStateData().SetMix(from, to, seconds);
}
