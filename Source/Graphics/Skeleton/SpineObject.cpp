#include "Graphics/Skeleton/SpineObject.h"

#include <map>

#include "Engine/Engine.h"
#include "Graphics/Skeleton/Runtime/ClipPlayer.h"
#include "Graphics/Skeleton/Runtime/MeshAttachment.h"
#include "Graphics/Skeleton/Runtime/ModelReader.h"
#include "Graphics/Skeleton/Runtime/QuadAttachment.h"
#include "Graphics/Skeleton/Runtime/SkeletonPose.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Skeleton/SkeletonDraw.h"
#include "Graphics/Gpu/TextureLoader.h"

namespace
{
// Skeleton units to world units of every asset, and the shift that puts a skeleton authored with
// its feet on its origin around its owner's centre.
constexpr float kScale = 0.006f;
constexpr float kOffsetY = -1.7f;
// The wall crawler is authored around its centre and three times as large.
const char* const kWallCrawlerName = "crawlker";
constexpr float kWallCrawlerScale = 0.002f;

const int kRegionCorners[6] = {0, 1, 2, 2, 3, 0};

// The page texture is the loader's texture of the page's bare file name ("Error.jpg" for one it
// does not hold); the page takes that texture's size. Without a running graphics system (tests
// without a window) pages keep the size their atlas gives and no texture.
void AttachPageTexture(rig::AtlasPage& page)
{
    Engine* engine = GetEngine();
    if (!engine)
        return;
    TextureLoader* loader = engine->GetGraphicsSystem().GetTextureLoader();
    if (!loader)
        return;
    const std::size_t slash = page.path.rfind('/');
    const std::string fileName = slash == std::string::npos ? page.path : page.path.substr(slash + 1);
    const TextureData& texture = loader->GetTexture(fileName);
    page.texture = &texture;
    page.width = texture.width;
    page.height = texture.height;
}

int BlendModeOf(rig::BlendMode mode)
{
    switch (mode)
    {
    case rig::BlendMode::Additive: return kBlendAdditive;
    case rig::BlendMode::Multiply: return kBlendMultiply;
    case rig::BlendMode::Screen: return kBlendScreen;
    case rig::BlendMode::Normal: break;
    }
    return kBlendNormal;
}

const rig::AtlasRegion* RegionOf(const rig::Attachment& attachment)
{
    if (attachment.GetKind() == rig::AttachmentKind::Quad)
        return static_cast<const rig::QuadAttachment&>(attachment).GetRegion();
    return static_cast<const rig::MeshAttachment&>(attachment).GetRegion();
}

// A posed attachment's points: the order in which they make triangles, and their texture
// coordinates (x, y and u, v pairs by point).
struct SlotPoints
{
    const int* order = kRegionCorners;
    int count = 6;
    const float* uvs = nullptr;
};

// Poses the slot's attachment on its bone into scratch (kMaxWorldVertexFloats floats); false for
// an empty slot, an attachment that draws nothing, and a mesh larger than scratch.
bool PoseSlotPoints(const rig::PoseSlot& slot, const rig::PoseBone& bone, float* scratch, SlotPoints& points)
{
    if (!slot.attachment)
        return false;
    if (slot.attachment->GetKind() == rig::AttachmentKind::Quad)
    {
        const auto* quad = static_cast<const rig::QuadAttachment*>(slot.attachment);
        quad->ComputeWorldVertices(bone, scratch, 0, 2);
        points = SlotPoints();
        points.uvs = quad->GetUVs();
        return true;
    }
    if (slot.attachment->GetKind() != rig::AttachmentKind::Mesh)
        return false;
    const auto* mesh = static_cast<const rig::MeshAttachment*>(slot.attachment);
    const int length = mesh->GetWorldVerticesLength();
    if (length > SpineObject::kMaxWorldVertexFloats)
        return false;
    mesh->ComputeWorldVertices(bone, 0, length, scratch, 0, 2);
    points.order = mesh->GetTriangles().data();
    points.count = static_cast<int>(mesh->GetTriangles().size());
    points.uvs = mesh->GetUVs().data();
    return true;
}
}  // namespace

SpineObject::SpineObject(const std::string& name, int layer, Transformation* transform, float trackTime)
    : m_layer(layer), m_name(name), m_transform(transform), m_worldVertices(kMaxWorldVertexFloats), m_trackTime(trackTime)
{
    const std::string path = std::string(kFolder) + name;
    std::string error;
    m_atlas = rig::TextureAtlas::Load(path + ".atlas", AttachPageTexture, error);
    if (!m_atlas)
        throw AtlasNotFound(error);
    m_model = rig::ModelReader::Load(path + ".skel", *m_atlas, error);
    if (!m_model)
        throw SkeletonDataNotFound(error);

    if (name == kWallCrawlerName)
        m_scale = {kWallCrawlerScale, kWallCrawlerScale};
    else
    {
        m_scale = {kScale, kScale};
        m_offset = {0.0f, kOffsetY};
    }

    m_pose = std::make_unique<rig::SkeletonPose>(*m_model);
    m_mixes = std::make_unique<rig::MixTable>(*m_model);
    m_player = std::make_unique<rig::ClipPlayer>(*m_mixes);
    for (const rig::Clip& clip : m_model->GetClips())
        m_animationNames.push_back(clip.GetName());

    // A data file without animations leaves the track empty: the skeleton holds its setup pose.
    if (!m_animationNames.empty() && SetAnimation(m_animationNames.front(), true, 0))
        SetTrackTime(m_trackTime);
    // Posed once now, so that the skeleton has its first frame before its first update.
    m_player->Apply(*m_pose);
    m_pose->UpdateWorldTransform();
}

SpineObject::~SpineObject() = default;

void SpineObject::Update(float dt)
{
    if (const rig::PlayEntry* entry = m_player->GetCurrent(0))
        m_trackTime = entry->trackTime;
    m_pose->Update(dt);
    m_player->Update(dt);
    m_player->Apply(*m_pose);
    m_pose->UpdateWorldTransform();
}

rig::PlayEntry* SpineObject::SetAnimation(const std::string& name, bool loop, int track)
{
    return m_player->SetClipByName(track, name, loop);
}

void SpineObject::SetTrackTime(float time)
{
    if (rig::PlayEntry* entry = m_player->GetCurrent(0))
        entry->trackTime = time;
}

glm::vec3 SpineObject::ToLocal(float x, float y) const
{
    return {x * m_scale.x + m_offset.x, y * m_scale.y + m_offset.y, 1.0f};
}

glm::mat3 SpineObject::GetModelMatrix() const
{
    return m_transform ? m_transform->GetMatrix() : glm::mat3(1.0f);
}

std::vector<glm::vec3>& SpineObject::GetWorldVertices(std::vector<glm::vec3>& local, std::vector<glm::vec3>* world)
{
    local.clear();
    const glm::mat3 model = GetModelMatrix();
    for (int slotIndex : m_pose->GetDrawOrder())
    {
        const rig::PoseSlot& slot = m_pose->GetSlots()[slotIndex];
        SlotPoints points;
        if (!PoseSlotPoints(slot, m_pose->GetBones()[slot.bone], m_worldVertices.data(), points))
            continue;
        // Each mesh point once, however many triangles share it, in point order.
        std::map<int, glm::vec3> meshPoints;
        const bool mesh = slot.attachment->GetKind() == rig::AttachmentKind::Mesh;
        for (int i = 0; i < points.count; ++i)
        {
            const int index = points.order[i];
            const glm::vec3 vertex = ToLocal(m_worldVertices[index * 2], m_worldVertices[index * 2 + 1]);
            local.push_back(vertex);
            if (mesh)
                meshPoints.emplace(index, vertex);
        }
        if (world)
            for (const auto& point : meshPoints)
                world->push_back(model * point.second);
    }
    return local;
}

void SpineObject::CollectSlotDraws(std::vector<SkeletonSlotDraw>& out)
{
    std::size_t used = 0;
    const float* skeletonColor = m_pose->color;
    for (int slotIndex : m_pose->GetDrawOrder())
    {
        const rig::PoseSlot& slot = m_pose->GetSlots()[slotIndex];
        SlotPoints points;
        if (!PoseSlotPoints(slot, m_pose->GetBones()[slot.bone], m_worldVertices.data(), points) ||
            points.count > kMaxDrawVertices)
            continue;
        const int count = points.count;

        if (used == out.size())
            out.emplace_back();
        SkeletonSlotDraw& draw = out[used++];
        const rig::AtlasRegion* region = RegionOf(*slot.attachment);
        draw.texture = region ? static_cast<const TextureData*>(region->page->texture) : nullptr;
        draw.blendMode = BlendModeOf(slot.model->blend);
        draw.vertices.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            const int index = points.order[i];
            const glm::vec3 position = ToLocal(m_worldVertices[index * 2], m_worldVertices[index * 2 + 1]);
            SkeletonVertex& vertex = draw.vertices[static_cast<std::size_t>(i)];
            vertex.x = position.x;
            vertex.y = position.y;
            vertex.r = skeletonColor[0] * slot.color[0];
            vertex.g = skeletonColor[1] * slot.color[1];
            vertex.b = skeletonColor[2] * slot.color[2];
            vertex.a = skeletonColor[3] * slot.color[3];
            vertex.u = points.uvs[index * 2];
            vertex.v = points.uvs[index * 2 + 1];
        }
    }
    out.resize(used);
}
