/*
 * Pairs the hooks with fixed steps that also drive the state's object manager, so a concrete state
 * cannot skip the object work.
 */
#include "Engine/States/GameState.h"

#include "Engine/States/GameStateBaseData.h"

GameState::GameState(int kind, GameStateBaseData* data, float recordInterval)
    : m_kind(kind), m_data(data), m_recordInterval(recordInterval)
{
}

// The objects go with the data, after the derived destructors have run.
GameState::~GameState() { delete m_data; }

void GameState::Load()
{
    // The camera comes first so that OnLoad can already use it.
    m_data->CreateDefaultCamera();
    OnLoad();
}

void GameState::Initialize()
{
    OnInitialize();
    m_data->GetObjectManager().InitializeAll();
}

void GameState::Shutdown()
{
    OnShutdown();
    m_data->GetObjectManager().ShutdownAll();
}

void GameState::Unload()
{
    OnUnload();
    m_data->SetCamera(nullptr);
}

void GameState::Update(float* dt)
{
    m_data->GetObjectManager().Update(dt);
    OnUpdate(dt);
}

GameObject* GameState::GetCamera() const { return m_data->GetCamera(); }

void GameState::ClearCamera() { m_data->SetCamera(nullptr); }

bool GameState::GetShowCursor() const { return m_data->GetShowCursor(); }
