// skeleton_preview <spine folder> <art folder> <skeleton> <out.png>: a contact sheet of every
// clip of a skeleton, one row per clip, six moments per row, drawn on the CPU with the game's
// runtime and the skeleton's page image. A developer's aid for authoring rigs; the build does
// not run it.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Skeleton/Runtime/ClipPlayer.h"
#include "Graphics/Skeleton/Runtime/MeshAttachment.h"
#include "Graphics/Skeleton/Runtime/ModelReader.h"
#include "Graphics/Skeleton/Runtime/QuadAttachment.h"
#include "Graphics/Skeleton/Runtime/SkeletonPose.h"

namespace
{
constexpr int kCell = 200;          // pixels per moment
constexpr int kMoments = 6;         // moments per clip
// With 200 pixels per cell this gives a quarter of a pixel per unit, so a figure 600 units tall
// takes 150 pixels.
constexpr float kUnitsOnCell = 800.0f;  // skeleton units across a cell

struct Image
{
    int width = 0, height = 0;
    // Four floats per pixel in the range 0 to 1, row by row from the top.
    std::vector<float> rgba;  // straight alpha
};

struct Vertex
{
    float x, y, u, v;
};

// Lays a straight-alpha colour over the pixel. The mix is right for an opaque target, which main
// provides by filling the sheet with opaque grey first. x and y aren't checked, so callers must
// stay inside the image.
void Blend(Image& target, int x, int y, const float* color)
{
    float* p = &target.rgba[(static_cast<size_t>(y) * target.width + x) * 4];
    const float a = color[3];
    for (int c = 0; c < 3; ++c)
        p[c] = color[c] * a + p[c] * (1.0f - a);
    p[3] = a + p[3] * (1.0f - a);
}

// Walks the pixels of the triangle's bounding box, cut to the target, and tests each against the
// three corners.
void Triangle(Image& target, const Image& page, const Vertex (&v)[3], const float* tint)
{
    const float minX = std::floor(std::min({v[0].x, v[1].x, v[2].x}));
    const float maxX = std::ceil(std::max({v[0].x, v[1].x, v[2].x}));
    const float minY = std::floor(std::min({v[0].y, v[1].y, v[2].y}));
    const float maxY = std::ceil(std::max({v[0].y, v[1].y, v[2].y}));
    // Twice the signed area; the sign tells which way round the corners run.
    const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    // A triangle squashed to a line covers nothing and would make the divisions below blow up.
    if (std::fabs(area) < 1e-6f)
        return;
    for (int y = std::max(0, static_cast<int>(minY)); y < std::min(target.height, static_cast<int>(maxY)); ++y)
        for (int x = std::max(0, static_cast<int>(minX)); x < std::min(target.width, static_cast<int>(maxX)); ++x)
        {
            // Tests the middle of the pixel, not its corner.
            const float px = x + 0.5f, py = y + 0.5f;
            // Each weight is the share of the area opposite its corner. Dividing by the signed
            // area makes the weights positive inside for both windings, which matters because Draw
            // flips y and mirrored bones may turn triangles over.
            const float w0 = ((v[1].x - px) * (v[2].y - py) - (v[2].x - px) * (v[1].y - py)) / area;
            const float w1 = ((v[2].x - px) * (v[0].y - py) - (v[0].x - px) * (v[2].y - py)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            const float u = w0 * v[0].u + w1 * v[1].u + w2 * v[2].u;
            const float t = w0 * v[0].v + w1 * v[1].v + w2 * v[2].v;
            // A coordinate of exactly 1 would land one texel past the edge, so it is clamped to
            // the last one. The nearest texel is taken, without smoothing.
            const int tx = std::clamp(static_cast<int>(u * page.width), 0, page.width - 1);
            const int ty = std::clamp(static_cast<int>(t * page.height), 0, page.height - 1);
            const float* texel = &page.rgba[(static_cast<size_t>(ty) * page.width + tx) * 4];
            const float color[4] = {texel[0] * tint[0], texel[1] * tint[1], texel[2] * tint[2], texel[3] * tint[3]};
            Blend(target, x, y, color);
        }
}

// Draws the posed skeleton with its origin at (ox, oy) pixels, y up.
void Draw(Image& target, const Image& page, const rig::SkeletonPose& pose, float ox, float oy, float scale)
{
    std::vector<float> world;
    // Slots are painted in draw order, so later ones cover earlier ones.
    for (int slotIndex : pose.GetDrawOrder())
    {
        const rig::PoseSlot& slot = pose.GetSlots()[slotIndex];
        if (!slot.attachment)
            continue;
        const rig::PoseBone& bone = pose.GetBones()[slot.bone];
        std::vector<Vertex> vertices;
        if (slot.attachment->GetKind() == rig::AttachmentKind::Quad)
        {
            const auto* quad = static_cast<const rig::QuadAttachment*>(slot.attachment);
            // Four corners with x and y each.
            world.resize(8);
            quad->ComputeWorldVertices(bone, world.data(), 0, 2);
            // Corners 0 to 3 go round the quad, so it splits into triangles 0 1 2 and 2 3 0, like
            // the meshes RigBuilder writes.
            for (int corner : {0, 1, 2, 2, 3, 0})
                vertices.push_back({world[corner * 2], world[corner * 2 + 1], quad->GetUVs()[corner * 2],
                                    quad->GetUVs()[corner * 2 + 1]});
        }
        else if (slot.attachment->GetKind() == rig::AttachmentKind::Mesh)
        {
            const auto* mesh = static_cast<const rig::MeshAttachment*>(slot.attachment);
            world.resize(mesh->GetWorldVerticesLength());
            mesh->ComputeWorldVertices(bone, 0, mesh->GetWorldVerticesLength(), world.data(), 0, 2);
            for (int index : mesh->GetTriangles())
                vertices.push_back({world[index * 2], world[index * 2 + 1], mesh->GetUVs()[index * 2],
                                    mesh->GetUVs()[index * 2 + 1]});
        }
        // Attachments of other kinds have added no vertices and draw nothing.
        for (Vertex& v : vertices)
        {
            v.x = ox + v.x * scale;
            // Skeleton y grows upward but image rows grow downward.
            v.y = oy - v.y * scale;
        }
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
            Triangle(target, page, {vertices[i], vertices[i + 1], vertices[i + 2]}, slot.color);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    // Wrong usage returns 2; a file that can't be read or written returns 1.
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: skeleton_preview <spine folder> <art folder> <skeleton> <out.png>\n");
        return 2;
    }
    const std::string spine = argv[1], art = argv[2], name = argv[3];
    std::string error;
    auto atlas = rig::TextureAtlas::Load(spine + "/" + name + ".atlas", nullptr, error);
    if (!atlas)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The model is read against the atlas, so the atlas has to be loaded first.
    auto model = rig::ModelReader::Load(spine + "/" + name + ".skel", *atlas, error);
    if (!model)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Image page;
    int channels = 0;
    // Only the first page of the atlas is used, for sampling as well as for the picture at the
    // bottom of the sheet.
    const std::string pagePath = art + "/" + atlas->GetPages()[0]->path;
    // The final 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes
    // per pixel.
    unsigned char* pixels = stbi_load(pagePath.c_str(), &page.width, &page.height, &channels, 4);
    if (!pixels)
    {
        std::fprintf(stderr, "cannot read %s\n", pagePath.c_str());
        return 1;
    }
    page.rgba.assign(pixels, pixels + static_cast<size_t>(page.width) * page.height * 4);
    for (float& value : page.rgba)
        value /= 255.0f;
    stbi_image_free(pixels);

    const int rows = static_cast<int>(model->GetClips().size());
    Image sheet;
    sheet.width = kCell * kMoments;
    // The page image goes under the clip rows. Nine clips, for example, take 1800 pixels before
    // the page begins.
    sheet.height = kCell * rows + page.height;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0.0f);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
        {
            // Neighbouring cells get different greys, which makes their borders visible.
            const float shade = ((x / kCell + y / kCell) % 2) ? 0.62f : 0.7f;
            const float grey[4] = {shade, shade, shade + 0.05f, 1.0f};
            Blend(sheet, x, y, grey);
        }
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < std::min(page.width, sheet.width); ++x)
            Blend(sheet, x, kCell * rows + y, &page.rgba[(static_cast<size_t>(y) * page.width + x) * 4]);

    rig::SkeletonPose pose(*model);
    rig::MixTable mixes(*model);
    const float scale = kCell / kUnitsOnCell;
    for (int row = 0; row < rows; ++row)
    {
        const rig::Clip& clip = model->GetClips()[row];
        for (int moment = 0; moment < kMoments; ++moment)
        {
            // A fresh player for each moment starts without any earlier clip to fade from, and the
            // time given to Update counts from the clip's start.
            rig::ClipPlayer player(mixes);
            player.SetClip(0, &clip, true);
            // Moments fall at 0/6 to 5/6 of the clip. The very end is left out, as a loop shows
            // its first pose again there: a 0.6 s run is drawn at 0, 0.1 and so on to 0.5 s.
            player.Update(clip.GetDuration() * moment / kMoments);
            player.Apply(pose);
            // Draw reads the bones' world transforms, so they must be updated after the clip has
            // been applied.
            pose.UpdateWorldTransform();
            // The origin sits in the middle of the cell, 160 pixels down, leaving room for 640
            // units above the feet and 160 below. Drawing is cut only at the sheet's edge, so a
            // large pose can reach into the next cell.
            Draw(sheet, page, pose, kCell * (moment + 0.5f), kCell * (row + 0.8f), scale);
        }
        std::printf("row %d: %s (%.2f s)\n", row, clip.GetName().c_str(), clip.GetDuration());
    }
    std::vector<unsigned char> out(sheet.rgba.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<unsigned char>(std::clamp(sheet.rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    if (!stbi_write_png(argv[4], sheet.width, sheet.height, 4, out.data(), sheet.width * 4))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
