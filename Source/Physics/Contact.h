// One contact point between two bodies, with the solver's accumulated impulses and masses.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

struct Contact
{
    glm::vec3 position{0.0f, 0.0f, 0.0f};  // world position
    glm::vec3 normal{0.0f, 0.0f, 0.0f};    // from the first body toward the second
    glm::vec3 r1{0.0f, 0.0f, 0.0f};        // position minus the first body's translation
    glm::vec3 r2{0.0f, 0.0f, 0.0f};        // position minus the second body's translation
    float separation = 0.0f;               // the manifold's penetration, 0 or less
    float Pn = 0.0f;                       // accumulated normal impulse
    float Pt = 0.0f;                       // accumulated tangent impulse
    float Pnb = 0.0f;                      // accumulated biased impulse; carried, never applied
    float massNormal = 0.0f;
    float massTangent = 0.0f;
    float bias = 0.0f;
    // Which vertex produced the contact: 0 to 3 the first collider's corners, 4 to 7 the
    // second's, kCircleFeature for a box-circle contact. Never a memory address.
    std::uint32_t feature = 0;

    static constexpr std::uint32_t kSecondColliderFeatures = 4;
    static constexpr std::uint32_t kCircleFeature = 8;
};
