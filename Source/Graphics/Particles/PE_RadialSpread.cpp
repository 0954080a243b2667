/*
 * Emits particles in random directions within an angle range and looks after them until they die.
 * Update runs the spawner's clock, Emit turns elapsed time into a number of particles taken from
 * the pool, and InitializeParticle draws their launch values from the settings. Particles in
 * flight are in m_live; dead ones move to m_releaseBatch and go back to the pool in groups. New
 * settings come through SetSettings, Load or the editor panel, and all three run Validate before
 * storing them, because the emission loop depends on a bounded rate and the particles on lifetimes
 * above zero.
 */
#include "Graphics/Particles/PE_RadialSpread.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Physics/PhysicsWorld.h"
#include "Graphics/Curves.h"
#include "Graphics/Hud/GuiFrame.h"

namespace
{
// Degrees to radians, as the effect's data has always been converted.
constexpr float kRadiansPerDegree = 0.017453292f;
// The pull particles fall by without an engine (tests of the effect alone): the physics
// world's default, in units per second squared.
constexpr float kDefaultGravityY = -750.0f;
// Dead particles go back to the pool once this many are waiting (or when none is live), so
// the linear search of a release is paid rarely.
constexpr std::size_t kReleaseBatchSize = 75;
// The highest emission rate an effect may ask for, in particles per second: far above any effect
// of the game (hundreds), and low enough that a frame's emission stays a short loop.
constexpr float kMaxParticlesPerSecond = 10000.0f;
// Room for the colour keys (start and end, and a spare pair for curves with more keys).
constexpr std::size_t kColorKeyCapacity = 4;

// Default colour ranges: any opaque start colour fading towards a half-transparent end colour.
const glm::vec4 kStartColorMin{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kStartColorMax{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kEndColorMin{0.0f, 0.0f, 0.0f, 0.5f};
const glm::vec4 kEndColorMax{1.0f, 1.0f, 1.0f, 0.25f};

using Settings = PE_RadialSpread::Settings;

// A saved scalar key: exactly one of the two members is set.
struct ScalarKey
{
    // The key under which the value is saved and which error messages quote; renaming one cuts off
    // the values stored under the old name. Validate, Save and Load all walk the table of these
    // rows, so a new scalar setting needs one row there and no code in them.
    const char* name;
    float Settings::*number;
    bool Settings::*flag;
};

// The scalar keys in the order they are saved, up to the colours.
const ScalarKey kScalarKeys[] = {
    {"rotation", &Settings::rotation, nullptr},
    {"range", &Settings::range, nullptr},
    {"min_speed", &Settings::minSpeed, nullptr},
    {"max_speed", &Settings::maxSpeed, nullptr},
    {"min_particle_start_rotation", &Settings::minStartRotation, nullptr},
    {"max_particle_start_rotation", &Settings::maxStartRotation, nullptr},
    {"min_particle_rotation_speed", &Settings::minRotationSpeed, nullptr},
    {"max_particle_rotation_speed", &Settings::maxRotationSpeed, nullptr},
    {"use_speed_stretch", nullptr, &Settings::useSpeedStretch},
    {"min_stretch_rate", &Settings::minStretchRate, nullptr},
    {"max_stretch_rate", &Settings::maxStretchRate, nullptr},
    {"min_stretch", &Settings::minStretch, nullptr},
    {"max_stretch", &Settings::maxStretch, nullptr},
    {"stretch_rotation", &Settings::stretchRotation, nullptr},
    {"gravity_on", nullptr, &Settings::gravityOn},
    {"min_weight", &Settings::minWeight, nullptr},
    {"max_weight", &Settings::maxWeight, nullptr},
    {"lifetime", &Settings::lifetime, nullptr},
    {"min_particle_lifetime", &Settings::minParticleLifetime, nullptr},
    {"max_particle_lifetime", &Settings::maxParticleLifetime, nullptr},
    {"particles_per_second", &Settings::particlesPerSecond, nullptr},
    {"min_particle_start_size", &Settings::minStartSize, nullptr},
    {"max_particle_start_size", &Settings::maxStartSize, nullptr},
    {"min_particle_end_size", &Settings::minEndSize, nullptr},
    {"max_particle_end_size", &Settings::maxEndSize, nullptr},
};

// The physics world's vertical gravity; particles with gravity on fall by it, times their weight.
float WorldGravityY()
{
    Engine* engine = GetEngine();
    return engine != nullptr ? engine->GetPhysicsWorld().GetGravity().y : kDefaultGravityY;
}

std::string Describe(float value)
{
    // %g keeps six significant digits at most, so the text fits with room to spare; 10000.0f
    // becomes "10000".
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void RequireLifetime(const char* key, float value)
{
    // The test for a finite number is needed beside the comparison, because a NaN is not <= 0 and
    // would slip through it.
    if (!std::isfinite(value) || value <= 0.0f)
        throw std::invalid_argument("The particle effect key '" + std::string(key) + "' is " + Describe(value) +
                                    "; a particle lifetime must be a number of seconds above 0");
}
}  // namespace

PE_RadialSpread::PE_RadialSpread(ParticlePool* pool, const glm::vec2* position) : ParticleEffect(pool, position)
{
    m_colorKeys.reserve(kColorKeyCapacity);
    // The colours are drawn anew for each effect, so two effects differ until SetColors or Load
    // sets them. The constructor has to leave two keys behind: SetColors, Save and Load use
    // indices 0 and 1 without checking the size.
    const glm::vec4 start = RandomVec4(kStartColorMin, kStartColorMax);
    const glm::vec4 end = RandomVec4(kEndColorMin, kEndColorMax);
    m_colorKeys.push_back(start);
    m_colorKeys.push_back(end);
}

// Throws std::invalid_argument naming the first bad key and its value, and changes nothing. The
// finite check runs first because a NaN rate would pass both comparisons of the range check after
// it.
void PE_RadialSpread::Validate(const Settings& settings)
{
    // Sizes, rotations, speeds: a NaN or an infinity would poison every particle it touches.
    for (const ScalarKey& key : kScalarKeys)
    {
        if (key.number != nullptr && !std::isfinite(settings.*key.number))
            throw std::invalid_argument("The particle effect key '" + std::string(key.name) + "' is " +
                                        Describe(settings.*key.number) + "; it must be a finite number");
    }
    // A negative rate would never leave the emission loop; a huge one would spin in it.
    if (settings.particlesPerSecond < 0.0f || settings.particlesPerSecond > kMaxParticlesPerSecond)
        throw std::invalid_argument("The particle effect key 'particles_per_second' is " +
                                    Describe(settings.particlesPerSecond) + "; it must be a rate from 0 to " +
                                    Describe(kMaxParticlesPerSecond));
    // A particle's age is its remaining life over its lifetime: a zero lifetime makes it NaN.
    RequireLifetime("min_particle_lifetime", settings.minParticleLifetime);
    RequireLifetime("max_particle_lifetime", settings.maxParticleLifetime);
}

void PE_RadialSpread::SetSettings(const Settings& settings)
{
    // Throws before the assignment, so refused settings leave the effect running on its old ones.
    Validate(settings);
    m_settings = settings;
    // New settings also start the spawner's clock over, even when the lifetime is the same;
    // ApplyEditorPanel avoids this by storing the settings itself.
    m_remainingSpawnerTime = m_settings.lifetime;
}

void PE_RadialSpread::SetColors(const glm::vec4& start, const glm::vec4& end)
{
    m_colorKeys[0] = start;
    m_colorKeys[1] = end;
}

// The copy shares the pool and the emitter position by pointer, so both must outlive it as well.
// Live particles, waiting releases and the emission remainder are not carried over, and the caller
// receives a newly allocated object.
ParticleEffect* PE_RadialSpread::Clone() const
{
    auto* copy = new PE_RadialSpread(m_pool, m_position);
    copy->m_settings = m_settings;
    copy->m_colorKeys = m_colorKeys;
    copy->m_emitting = m_emitting;
    copy->m_restartRequested = m_restartRequested;
    copy->m_frozen = m_frozen;
    // A full lifetime, not what the original has left.
    copy->m_remainingSpawnerTime = m_settings.lifetime;
    return copy;
}

void PE_RadialSpread::Update(float dt)
{
    if (m_emitting)
    {
        // A lifetime of 0 means endless emission, so its clock stands still. With a lifetime of 2
        // and steps of 0.5 the clock reads 1.5, 1.0, 0.5 and 0; the fourth step emits nothing, and
        // the effect turns itself off once its last particle is gone.
        if (m_settings.lifetime != 0.0f)
            m_remainingSpawnerTime -= dt;
        if (m_settings.lifetime <= 0.0f || m_remainingSpawnerTime > 0.0f)
            Emit(dt);
        else if (m_live.empty())
            TurnOff();
        // Particles emitted just above are in the list too, so they already move by the full step
        // in the frame of their birth.
        for (Particle* particle : m_live)
        {
            particle->SetColor(EvaluateKeys(m_colorKeys, particle->GetAge()));
            particle->Update(dt, m_settings.useSpeedStretch,
                             RandomRange(m_settings.minStretchRate, m_settings.maxStretchRate));
        }
    }
    else if (m_frozen)
    {
        // A step of 0 lets no time pass while the effect is frozen.
        for (Particle* particle : m_live)
            particle->Update(0.0f, m_settings.useSpeedStretch,
                             RandomRange(m_settings.minStretchRate, m_settings.maxStretchRate));
    }
    else
    {
        Clear();
    }

    // A restart waits until the step is finished, so particles are not cleared in the middle of
    // the loops above.
    if (m_restartRequested)
    {
        Clear();
        m_remainingSpawnerTime = m_settings.lifetime;
        // A restart goes back to the starting state, which may be off: an effect that is not on at
        // start stays silent after it.
        m_emitting = m_settings.isOnAtStart;
        m_restartRequested = false;
    }

    for (auto it = m_live.begin(); it != m_live.end();)
    {
        if ((*it)->IsFree())
        {
            m_releaseBatch.push_back(*it);
            // The iterator returned by erase already stands on the next particle, hence the
            // increment in the other branch alone.
            it = m_live.erase(it);
        }
        else
        {
            ++it;
        }
    }
    if (m_releaseBatch.size() >= kReleaseBatchSize || m_live.empty())
        ReleaseBatch();
}

void PE_RadialSpread::Emit(float dt)
{
    // The remainder carries over, so the rate holds whatever the frame length. At 100 particles
    // per second and steps of 0.016 the interval is 0.01: the first step emits one and keeps
    // 0.006, the second reaches 0.022, emits two and keeps 0.002.
    m_accumulator += dt;
    // A rate of 0 makes the interval infinite, and the loop below does not run.
    const float interval = 1.0f / m_settings.particlesPerSecond;
    int count = 0;
    while (m_accumulator >= interval)
    {
        m_accumulator -= interval;
        ++count;
    }
    // Comes after the loop, so without a pool the elapsed time is still used up and does not pile
    // up.
    if (m_pool == nullptr || count == 0)
        return;
    // The new particles run from the returned position to the end of m_live. The IsFree test below
    // keeps a particle already in flight from being launched again.
    auto first = m_pool->Acquire(count, m_live);
    // Looked up once for the whole batch.
    const glm::vec2 gravity = m_settings.gravityOn ? glm::vec2(0.0f, WorldGravityY()) : glm::vec2(0.0f, 0.0f);
    for (auto it = first; it != m_live.end(); ++it)
        if ((*it)->IsFree())
            InitializeParticle(**it, gravity);
}

void PE_RadialSpread::InitializeParticle(Particle& particle, const glm::vec2& gravity)
{
    const Settings& s = m_settings;
    Particle::Launch launch;
    // The range is added on top of rotation, not spread around it: with rotation 90, range 40 and
    // a random 0.5 the angle is 110 degrees, about 1.92 radians.
    const float angle = (s.rotation + RandomUnit() * s.range) * kRadiansPerDegree;
    const float speed = RandomRange(s.minSpeed, s.maxSpeed);
    launch.velocity = speed * glm::vec2(std::cos(angle), std::sin(angle));
    launch.lifetime = RandomRange(s.minParticleLifetime, s.maxParticleLifetime);
    launch.endSize = RandomRange(s.minEndSize, s.maxEndSize);
    launch.startSize = RandomRange(s.minStartSize, s.maxStartSize);
    launch.rotationSpeed = RandomRange(s.minRotationSpeed, s.maxRotationSpeed) * kRadiansPerDegree;
    launch.rotation = RandomRange(s.minStartRotation, s.maxStartRotation) * kRadiansPerDegree;
    launch.stretch = RandomRange(s.minStretch, s.maxStretch);
    launch.weight = RandomRange(s.minWeight, s.maxWeight);
    // The offset is added as it is; the effect's rotation does not turn it.
    launch.position = EmitterPosition() + s.positionOffset;
    launch.gravity = gravity;
    launch.stretchRotation = s.stretchRotation * kRadiansPerDegree;
    launch.color = EvaluateKeys(m_colorKeys, 0.0f);
    particle.Init(launch);
}

void PE_RadialSpread::Save(DataNode& node) const
{
    node.SetName("ParticleEffect");
    node.AddString("Effect_Name", kEffectName);
    for (const ScalarKey& key : kScalarKeys)
    {
        if (key.number != nullptr)
            node.AddFloat(key.name, m_settings.*key.number);
        else
            node.AddBool(key.name, m_settings.*key.flag);
    }
    // The colours, the start flag and the offset have no rows in the table, so Load has to read
    // the same four keys by hand.
    node.AddColor("start_color", m_colorKeys[0]);
    node.AddColor("end_color", m_colorKeys[1]);
    node.AddBool("is_on_at_start", m_settings.isOnAtStart);
    node.AddVec2("Position_Offset", m_settings.positionOffset);
}

void PE_RadialSpread::Load(const DataNode& node)
{
    // Values are read into copies, so that a refusal leaves both settings and colours untouched.
    Settings read = m_settings;
    for (const ScalarKey& key : kScalarKeys)
    {
        if (key.number != nullptr)
            node.GetFloat(key.name, read.*key.number);
        else
            node.GetBool(key.name, read.*key.flag);
    }
    glm::vec4 start = m_colorKeys[0];
    glm::vec4 end = m_colorKeys[1];
    node.GetColor("start_color", start);
    node.GetColor("end_color", end);
    node.GetBool("is_on_at_start", read.isOnAtStart);
    node.GetVec2("Position_Offset", read.positionOffset);
    // Must come before SetColors: it is the call that can throw, and the old colours would
    // otherwise be lost.
    SetSettings(read);
    SetColors(start, end);
}

// The editing panel. The labels and ranges are the editor's own; angles are degrees as in data.
namespace
{
constexpr float kEditorAngleLimit = 360.0f;
// The panel's rate limits are narrower than what Validate accepts (0 to 10000), so loaded data can
// lie outside them.
constexpr float kEditorMinRate = 1.0f;
constexpr float kEditorMaxRate = 500.0f;
}  // namespace

// An endless effect cannot run out, and a timed one has not done so while a particle is still in
// flight.
bool PE_RadialSpread::HasRunOut() const
{
    return m_settings.lifetime > 0.0f && m_remainingSpawnerTime <= 0.0f && m_live.empty();
}

editor::EditorPanel PE_RadialSpread::OpenEditorPanel()
{
    // An effect that has finished would show nothing of an edit, so it is started again.
    if (HasRunOut())
        Restart();
    // The panel's fields point into this draft, not into m_settings, so a value under edit does
    // not reach the running effect before Validate has passed it. The draft is a member because
    // those pointers are used after this method returns, and opening another panel overwrites it.
    m_editor.settings = m_settings;
    m_editor.startColor = m_colorKeys[0];
    m_editor.endColor = m_colorKeys[1];
    m_editor.restartPressed = false;

    Settings& s = m_editor.settings;
    editor::EditorPanel panel;
    panel.Section("Spawn Direction And Speed")
        .Float("rotation", &s.rotation, -kEditorAngleLimit, kEditorAngleLimit)
        .Float("range", &s.range, -kEditorAngleLimit, kEditorAngleLimit)
        .FloatRange("Speed", &s.minSpeed, &s.maxSpeed)
        .FloatRange("Particle Start Rotation", &s.minStartRotation, &s.maxStartRotation)
        .FloatRange("Particle Rotation Speed", &s.minRotationSpeed, &s.maxRotationSpeed)
        .Text("Effect Position Offset")
        .Float("X", &s.positionOffset.x)
        .Float("Y", &s.positionOffset.y);
    panel.Section("Stretch").Bool("Use Speed Based Stretch", &s.useSpeedStretch);
    // Follows the flag as it was when the panel was opened; after a toggle the matching rows
    // appear the next time it is opened.
    if (s.useSpeedStretch)
        panel.FloatRange("Stretch Rate", &s.minStretchRate, &s.maxStretchRate);
    else
        panel.FloatRange("Stretch", &s.minStretch, &s.maxStretch).Float("Stretch Direction", &s.stretchRotation);
    panel.Section("Gravity").Bool("Gravity On/Off", &s.gravityOn).FloatRange("Weight", &s.minWeight, &s.maxWeight);
    panel.Section("Lifetime")
        .Float("Spawner Lifetime", &s.lifetime)
        .FloatRange("Particle Lifetime", &s.minParticleLifetime, &s.maxParticleLifetime)
        .Float("Particles per Second", &s.particlesPerSecond, kEditorMinRate, kEditorMaxRate);
    panel.Section("Particle Size")
        .FloatRange("Start Size", &s.minStartSize, &s.maxStartSize)
        .FloatRange("End Size", &s.minEndSize, &s.maxEndSize);
    panel.Section("Color").Color("Start Color", &m_editor.startColor[0]).Color("End Color", &m_editor.endColor[0]);
    panel.EndSection().Bool("Is on by Default", &s.isOnAtStart).Button("Restart Effect", &m_editor.restartPressed);
    return panel;
}

bool PE_RadialSpread::ApplyEditorPanel(const editor::EditorPanel& panel)
{
    // Leaves m_editorError alone, so the message about a refused value stays visible until a later
    // change is accepted.
    if (!panel.IsChanged())
        return false;
    try
    {
        Validate(m_editor.settings);
    }
    catch (const std::invalid_argument& refused)
    {
        // The running settings stay in force, and the next OpenEditorPanel replaces the refused
        // draft with them.
        m_editorError = refused.what();
        return false;
    }
    m_editorError.clear();
    // Compared before m_settings is overwritten. With 3 of 5 seconds left, a new speed leaves the
    // clock at 3, while a new lifetime of 8 sets it to 8; resetting on every edit would keep a
    // spawner alive as long as someone drags a value.
    const bool lifetimeChanged = m_editor.settings.lifetime != m_settings.lifetime;
    m_settings = m_editor.settings;
    if (lifetimeChanged)
        m_remainingSpawnerTime = m_settings.lifetime;
    SetColors(m_editor.startColor, m_editor.endColor);
    if (m_editor.restartPressed)
        Restart();
    m_editor.restartPressed = false;
    return true;
}

bool PE_RadialSpread::DrawEditor()
{
    if (!IsGuiFrameOpen())
        return false;
    // Noted before the panel is opened, because OpenEditorPanel may itself ask for a restart. That
    // way the result also reports a restart requested during this call, but not one that was
    // already waiting.
    const bool wasRestarting = IsRestartRequested();
    editor::EditorPanel panel = OpenEditorPanel();
    panel.Draw();
    const bool taken = ApplyEditorPanel(panel);
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    if (!m_editorError.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.35f, 0.3f, 1.0f), "%s", m_editorError.c_str());
    return taken || (IsRestartRequested() && !wasRestarting);
}
