// The process entry: one engine, initialised with the game's first state, running frames until it
// should stop, then deleted.
//
// An error that escapes the game (a window that cannot be opened, a broken content file) ends the
// program with its message on standard error and exit code 1, after the engine has shut down.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Menus/IntroGameState.h"
#include "GameStates/ShowcaseGameState.h"

namespace
{
// The game starts on its intro. For measured runs (with ORBRISK_FRAME_STATS) the environment
// switch ORBRISK_START=showcase or ORBRISK_START=W1_L1 opens that screen straight away.
GameState* FirstState()
{
    const char* start = std::getenv("ORBRISK_START");
    const std::string name = start != nullptr ? start : "";
    if (name == "showcase")
        return new ShowcaseGameState();
    if (name == "W1_L1")
        return new W1_L1GameState();
    return new IntroGameState();
}
}  // namespace

int main()
{
    try
    {
        auto engine = std::make_unique<Engine>();
        SetEngine(engine.get());
        engine->Init(FirstState());
        while (engine->IsRunning())
        {
            engine->Update();
            engine->Draw();
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "ERROR!! " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
