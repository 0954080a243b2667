// Plays a list of pictures on its object's "Default" sprite: one step per elapsed frame time,
// staying on the last picture. The list is one text, the file names separated by ","; it is
// split when the component initialises. An object without a "Default" sprite gets one showing
// the first picture.
#pragma once

#include <string>
#include <vector>

#include "Engine/Objects/UpdateComponent.h"

class FilmReelComponent : public UpdateComponent
{
    COMPONENT_TYPE(FilmReelComponent)
public:
    FilmReelComponent();
    // Keeps the texture list, so that a reel made from an archetype plays.
    FilmReelComponent(const FilmReelComponent& other);

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    // Not recorded state: copies nothing.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // Splits the list (again, replacing what an earlier Initialize split) and gives the owner
    // its sprite when it has none.
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;
    // The leaf "Texture List" with the text as stored.
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    // The names separated by ","; nothing is trimmed and empty pieces are kept.
    void SetTextureList(const std::string& text) { m_textureListText = text; }
    const std::string& GetTextureList() const { return m_textureListText; }
    const std::vector<std::string>& GetTextures() const { return m_textures; }
    int GetIndex() const { return m_index; }
    // Seconds each picture shows; 0 steps on every update with time in it.
    void SetFrameTime(float seconds) { m_frameTime = seconds; }

private:
    std::vector<std::string> m_textures;
    float m_elapsed = 0.0f;
    float m_frameTime = 0.0f;
    int m_index = 0;
    std::string m_textureListText;
};
