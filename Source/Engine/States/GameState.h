// The base of every game state: every screen, level and overlay of the game.
//
// A state owns its data (a GameStateBaseData or a level's data) and with it every object of the
// state. The GameStateManager alone runs the non-virtual steps (Load, Initialize, Shutdown,
// Unload, Update); a concrete state fills in the hooks those steps call.
#pragma once

class GameObject;
class GameStateBaseData;

// The kinds a state can be: they choose the input handling and the engine's physics call under
// an overlay. No state uses 2.
enum GameStateKind : int
{
    kStateMenu = 0,
    kStateLevel = 1,
    kStateTimeStop = 3,
};

// Names a state class: its GetStateName() gives the class name ("MenuGameState"), which the
// window title shows for the test driver and the soak. Put it first in the class's public part.
#define GAME_STATE_NAME(T) \
public:                    \
    const char* GetStateName() const override { return #T; }

class GameState
{
public:
    // Takes ownership of data. recordInterval is the time in seconds between recorded snapshots
    // while the state is current and no overlay is up; 0 means the state is never recorded.
    GameState(int kind, GameStateBaseData* data, float recordInterval = 0.0f);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
    virtual ~GameState();

    // Hooks, with the step that runs each one.
    virtual void OnLoad() {}                   // end of Load
    virtual void OnInitialize() {}             // start of Initialize, before the objects
    virtual void OnShutdown() {}               // start of Shutdown, before the objects
    virtual void OnUnload() {}                 // start of Unload
    virtual void OnUpdate(float* dt) = 0;      // end of Update, after the objects
    virtual void OnUpdateAlways(float* /*dt*/) {}  // every frame, also while covered by an overlay
    virtual void DrawUI() = 0;                 // every frame, for the current state and the overlay
    virtual GameState* NewInstance() = 0;      // a new state of the same class (restart, retry)
    virtual void OnVictory() {}
    virtual void OnDefeat() {}
    // The class name of the state (GAME_STATE_NAME); "GameState" for a class that names none.
    virtual const char* GetStateName() const { return "GameState"; }

    // The steps the manager runs.
    void Load();        // the default camera, then OnLoad
    void Initialize();  // OnInitialize, then every object
    void Shutdown();    // OnShutdown, then every object
    void Unload();      // OnUnload, then the data forgets its camera (the objects stay)
    void Update(float* dt);  // the objects, then OnUpdate

    int GetKind() const { return m_kind; }
    GameStateBaseData* GetData() const { return m_data; }
    float& GetRecordInterval() { return m_recordInterval; }
    float GetRecordInterval() const { return m_recordInterval; }
    GameObject* GetCamera() const;
    // The data forgets its camera, so that the manager's camera becomes the one of the state below.
    void ClearCamera();
    bool GetShowCursor() const;

private:
    int m_kind;
    GameStateBaseData* m_data;
    float m_recordInterval;
};
