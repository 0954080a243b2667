// Debug line drawing of the graphics system: queued in world coordinates, drawn as line strips
// over the frame while switched on.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/PointBatch.h"
#include "Graphics/Gpu/QuadMesh.h"
#include "Graphics/Gpu/Shader.h"
#include "Graphics/Gpu/ShaderArray.h"

namespace
{
// Must equal ShaderArray::kDebug.
constexpr int kDebugShader = 14;
constexpr int kCirclePoints = 100;
// About a full turn divided by kCirclePoints, 6.28318 / 100, so the two constants change together.
constexpr float kCircleStep = 0.0628318f;
}  // namespace

// Switching off also drops what is queued, so old lines do not appear when it is switched on
// again.
void GraphicsSystem::SetDebugDrawEnabled(bool on)
{
    m_debugDraw = on;
    if (!on)
        m_debugLines.clear();
}

// The other DebugDraw calls all end here, so this one test of the switch covers them. An empty
// list is ignored, so each queued line has at least one point.
void GraphicsSystem::DebugDrawPolyline(const std::vector<glm::vec3>& points, const glm::vec4& color)
{
    if (!m_debugDraw || points.empty())
        return;
    DebugLine line;
    line.color = color;
    line.points.reserve(points.size());
    for (const glm::vec3& p : points)
    {
        // Projected at queueing time with the camera matrix Render last stored; z is passed
        // through unchanged.
        const glm::vec3 screen = m_cameraMatrix * glm::vec3(p.x, p.y, 1.0f);
        line.points.emplace_back(screen.x, screen.y, p.z);
    }
    m_debugLines.push_back(std::move(line));
}

void GraphicsSystem::DebugDrawPoints(const std::vector<glm::vec2>& points, const glm::vec4& color)
{
    std::vector<glm::vec3> strip;
    strip.reserve(points.size());
    for (const glm::vec2& p : points)
        strip.emplace_back(p.x, p.y, 0.0f);
    DebugDrawPolyline(strip, color);
}

void GraphicsSystem::DebugDrawLine(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, float width)
{
    if (!m_debugDraw)
        return;
    // Setting the width needs a GL context, so it waits for Initialize; the line itself is queued
    // either way.
    if (m_initialized)
        glLineWidth(width);
    DebugDrawPolyline({glm::vec3(from, 0.0f), glm::vec3(to, 0.0f)}, color);
}

void GraphicsSystem::DebugDrawLine3D(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color)
{
    DebugDrawPolyline({from, to}, color);
}

void GraphicsSystem::DebugDrawCross2D(const glm::vec2& at, float halfLength, const glm::vec4& color)
{
    DebugDrawCross(glm::vec3(at, 0.0f), halfLength, color);
}

void GraphicsSystem::DebugDrawCross(const glm::vec3& at, float halfLength, const glm::vec4& color)
{
    // Two separate strips, since a single one would also join the end of one arm to the start of
    // the other.
    DebugDrawPolyline({at - glm::vec3(halfLength, 0.0f, 0.0f), at + glm::vec3(halfLength, 0.0f, 0.0f)}, color);
    DebugDrawPolyline({at - glm::vec3(0.0f, halfLength, 0.0f), at + glm::vec3(0.0f, halfLength, 0.0f)}, color);
}

void GraphicsSystem::DebugDrawCircle(const glm::vec2& centre, float radius, const glm::vec4& color)
{
    // DebugDrawPolyline would drop the circle anyway; leaving here saves computing its 100 points.
    if (!m_debugDraw)
        return;
    std::vector<glm::vec3> strip;
    strip.reserve(kCirclePoints);
    for (int i = 0; i < kCirclePoints; ++i)
    {
        const float a = static_cast<float>(i) * kCircleStep;
        strip.emplace_back(centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius, 0.0f);
    }
    DebugDrawPolyline(strip, color);
}

void GraphicsSystem::DrawDebug()
{
    if (!m_initialized)
    {
        // Nothing can be drawn yet, so the queue is emptied rather than left to grow.
        m_debugLines.clear();
        return;
    }
    const Shader& shader = m_shaders->Get(kDebugShader);
    shader.Use();
    // The queued strips go into the batch one after another and are drawn from their own
    // offsets; when the batch is full, what is filled is drawn and the batch starts again.
    std::vector<std::pair<int, int>> strips;  // first point, point count
    int count = 0;
    // Strip i belongs to queued line firstLine + i, so strips must gain exactly one entry per
    // line. The upload comes before the draws that read it.
    auto flush = [&](std::size_t firstLine) {
        m_pointBatch->Upload(0, count);
        for (std::size_t i = 0; i < strips.size(); ++i)
        {
            // The colour is a uniform, not part of a vertex, so each strip needs its own draw
            // call.
            shader.SetVec4("color", m_debugLines[firstLine + i].color);
            glDrawArrays(GL_LINE_STRIP, strips[i].first, strips[i].second);
        }
        strips.clear();
        count = 0;
    };
    std::size_t firstLine = 0;
    for (std::size_t index = 0; index < m_debugLines.size(); ++index)
    {
        const DebugLine& line = m_debugLines[index];
        // A longer line is cut to the capacity, which guarantees that it fits once the batch is
        // empty.
        const int size = std::min(static_cast<int>(line.points.size()), PointBatch::kCapacity);
        // If the capacity were 250, three circles of 100 points would put two in the batch; the
        // third would find 200 + 100 too many, draw those two and restart with firstLine = 2.
        if (count + size > PointBatch::kCapacity)
        {
            flush(firstLine);
            firstLine = index;
        }
        // Must come before the points are added, while count is still the strip's first point.
        strips.emplace_back(count, size);
        for (int i = 0; i < size; ++i)
            m_pointBatch->AddPoint(line.points[i].x, line.points[i].y, line.points[i].z, count);
    }
    if (!strips.empty())
        flush(firstLine);
    glBindVertexArray(0);
    // The queue lasts one drawn frame, so a lasting line must be queued again each time.
    m_debugLines.clear();
    // Puts the quad's vertex array back for later drawing, as DrawSkeletonSlot does.
    m_quad->Bind();
}
