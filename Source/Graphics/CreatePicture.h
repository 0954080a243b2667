// A picture object: one texture shown at a place in a state, sized to keep the texture's aspect
// ratio inside the given scale, or covering the whole screen.
#pragma once

#include <string>

class GameObject;
class GameState;
class Transformation;

// An object named after the texture in the state's object manager, with a SpriteComponent
// "Default": on layer 12 with its scale fitted to the texture, or, full screen, on the
// screen-space layer 14 at scale (2, 2).
GameObject* CreatePicture(GameState* state, const std::string& textureName, const Transformation& transformation,
                          bool fullScreen);
