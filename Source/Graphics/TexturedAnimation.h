// Frame-sheet animation: a sheet of equal cells, a columns x rows grid, shown one cell at a time.
// The current cell is kept as the UV of its centre; each frame time the cell moves one along its
// row, after the last column to the next row, and after the last row back to the first cell.
// C_TexturedAnimation is the same as a component, stepped by the object's updates. Nothing in the
// game builds either yet; they are ready for sprites drawn from sheets.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "Engine/Objects/UpdateComponent.h"

class TextureLoader;

class TexturedAnimation
{
public:
    // No cells (zero steps); one second per frame.
    TexturedAnimation() = default;
    // The sheet's size comes from the loader (its "Error.jpg" picture for a name it does not hold).
    // A grid value below 1 counts as 1 (the whole sheet is one cell).
    TexturedAnimation(const TextureLoader& textures, const std::string& textureName, int columns, int rows,
                      float frameTime);
    // The same with the engine's texture loader.
    TexturedAnimation(const std::string& textureName, int columns, int rows, float frameTime);

    // Adds dt seconds; once a frame time has gone by, moves to the next cell.
    void Step(float dt);

    // A cell's size in UV (each 1 / the grid value) and the current cell's centre in UV.
    const glm::vec2& GetUvStep() const { return m_uvStep; }
    const glm::vec2& GetUv() const { return m_uv; }
    // A cell's size in the sheet's pixels.
    const glm::vec2& GetCellPixels() const { return m_cellPixels; }
    float GetElapsed() const { return m_elapsed; }
    float GetFrameTime() const { return m_frameTime; }
    // Set by a move to another cell (and at construction) until the drawer clears it.
    bool HasChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }

protected:
    glm::vec2 m_uvStep{0.0f};
    glm::vec2 m_uv{0.0f};
    float m_elapsed = 0.0f;
    float m_frameTime = 1.0f;
    bool m_changed = false;
    glm::vec2 m_cellPixels{0.0f};
};

class C_TexturedAnimation : public UpdateComponent, public TexturedAnimation
{
    COMPONENT_TYPE(C_TexturedAnimation)
public:
    C_TexturedAnimation();
    C_TexturedAnimation(const TextureLoader& textures, const std::string& textureName, int columns, int rows,
                        float frameTime);

    BaseComponent* Clone() const override;
    // Copies the steps, the current cell, the frame time and the elapsed time.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    void Update(float* dt) override;
    // The sheet is not saved: the element holds only the component's name, and loading reads nothing.
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;
};
