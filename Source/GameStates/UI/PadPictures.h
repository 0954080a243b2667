// The gamepad-button pictures a screen shows beside its buttons while a pad is connected.
//
// The pictures are objects of the state that is current when they are made (under an overlay,
// the level below it), on the screen-space layer 15. A state change can delete that state before
// the screen that made them shuts down (an overlay's "Quit to Main Menu" replaces the level and
// then removes the overlay; closing the game deletes the level before its overlay). So the set
// remembers whose objects they are and destroys them only while that state is still the current
// one; otherwise they went, or will go, with their state.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

class GameObject;
class GameState;

class PadPictures
{
public:
    PadPictures() = default;
    PadPictures(const PadPictures&) = delete;
    PadPictures& operator=(const PadPictures&) = delete;
    ~PadPictures() = default;

    // Creates the picture in the current state's objects; a name already shown is replaced.
    void Show(const std::string& name, const std::string& texture, const glm::vec2& translation,
              const glm::vec2& scale);
    void Hide(const std::string& name);
    void HideAll();

    GameObject* Find(const std::string& name) const;
    std::size_t Count() const { return m_pictures.size(); }

private:
    struct Picture
    {
        std::string name;
        GameObject* object;
    };
    // Whether the objects' state is still the current one, so that its objects may be touched.
    bool OwnerIsAlive() const;
    void Destroy(GameObject* object) const;

    GameState* m_owner = nullptr;
    std::vector<Picture> m_pictures;
};
