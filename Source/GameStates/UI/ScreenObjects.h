// Taking a screen's picture objects away for good.
//
// Destroying an object only shuts it down: it stays filed with its state, and the state's next
// initialise (a screen popped back to, a window resize) initialises every filed object again,
// which would bring back every picture a screen ever took away, once per visit. A screen's
// pictures are rebuilt by the screen itself, so a retired one is shut down and emptied of its
// components: what the state keeps is an empty shell that nothing can bring back to the screen.
#pragma once

class GameObject;
class GameObjectManager;

// Shuts the object down, deletes its components and clears the pointer; null does nothing.
void RetireScreenObject(GameObjectManager& objects, GameObject*& object);
