// Button functors that several screens share.
#pragma once

#include <functional>
#include <memory>

#include "Engine/Engine.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"

namespace screen
{
// "Back" of a pushed screen: back to the screen below.
struct PopStateFunctor
{
    void operator()() const { ::PopGameState(); }
};

// "Back" of a stacked overlay: back to the overlay below (or none, should nothing be stacked).
struct PopOverlayFunctor
{
    void operator()() const { GetEngine()->GetGameStateManager()->Unpause(); }
};

// "Back" of a screen that is pushed from the menu and stacked as an overlay in a level.
struct ResumeFunctor
{
    bool openedFromMenu;
    void operator()() const
    {
        if (openedFromMenu)
            ::PopGameState();
        else
            PopOverlayFunctor{}();
    }
};

// A fresh instance of the held state (owned by the functor) handed to the request.
struct StateFunctor
{
    std::unique_ptr<GameState> state;
    std::function<void(GameState*)> request;
    void operator()() const { request(state->NewInstance()); }
};
}  // namespace screen
