// The process entry: one engine, initialised with the game's first state, running frames until it
// should stop, then deleted.
//
// An error that escapes the game (a window that cannot be opened, a broken content file) ends the
// program with its message on standard error and exit code 1, after the engine has shut down.
#include <exception>
#include <iostream>
#include <memory>

#include "Engine/Engine.h"
#include "GameStates/Menus/IntroGameState.h"

int main()
{
    try
    {
        auto engine = std::make_unique<Engine>();
        SetEngine(engine.get());
        // The first screen of the game.
        engine->Init(new IntroGameState());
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
