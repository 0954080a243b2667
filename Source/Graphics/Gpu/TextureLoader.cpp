/*
 * Decodes picture files into memory, measures which parts of them are visible or opaque, and turns
 * them into GPU textures held by file name. Decoding touches no GL, so LoadFolder can run it in
 * two jobs that fill m_jpgResults and m_pngResults; FinishLoads then waits and passes both to
 * FileResults, which uploads on the calling thread. The constructor takes the same path for the
 * startup folder, but without jobs. Pixel memory belongs to the results until FileResults or
 * FreePixels releases it.
 */
#include "Graphics/Gpu/TextureLoader.h"

#include <GL/glew.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Data/FolderLoader.h"
#include "Platform/FileSystem.h"

namespace
{
// Loaded synchronously at construction: the intro screens and the missing-texture fallback.
const char* const kStartupFolder = "Intro";
const char* const kFallbackTexture = "Error.jpg";

// Without an engine the message is dropped, so a loader can work on its own.
void Report(const std::string& text)
{
    Engine* engine = GetEngine();
    if (engine == nullptr)
        return;
    engine->GetTracer().SetModeForLine(Tracer::kModeRelease).SetKindForLine(Tracer::kKindError) << text << std::endl;
}

}  // namespace

std::array<float, 4> VisibleBox(const unsigned char* rgba, int width, int height)
{
    // The limits start inside out, so the first visible texel sets all four, and right stays -1
    // when there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* row = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x)
        {
            if (row[x * 4 + 3] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // For a width of 100 with visible texels 10 to 19, u0 is (10 - 4) / 100 = 0.06 and u1 is (19 +
    // 1 + 4) / 100 = 0.24. The + 1 makes the right and bottom edges exclusive.
    const auto share = [](int texel, int size) { return std::clamp(static_cast<float>(texel) / size, 0.0f, 1.0f); };
    return {share(left - kVisibleBoxMargin, width), share(top - kVisibleBoxMargin, height),
            share(right + 1 + kVisibleBoxMargin, width), share(bottom + 1 + kVisibleBoxMargin, height)};
}

ColumnProfile MakeColumnProfile(const unsigned char* rgba, int width, int height)
{
    ColumnProfile profile;
    profile.width = width;
    profile.height = height;
    // Rounded up so that a narrow last strip counts: a width of 300 gives 331 / 32 = 10 strips,
    // the last 12 texels wide.
    const int count = (width + ColumnProfile::kColumnTexels - 1) / ColumnProfile::kColumnTexels;
    profile.columns.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (rgba == nullptr)
    {
        for (ColumnProfile::Column& column : profile.columns)
            column = {0, height, 0, height};
        return profile;
    }
    constexpr int m = kVisibleBoxMargin;
    const auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; };
    // Shared by all strips; the first row loop rewrites every entry before the second one reads
    // it.
    std::vector<char> rowOpaque(static_cast<std::size_t>(height));
    for (int c = 0; c < count; ++c)
    {
        const int x0 = c * ColumnProfile::kColumnTexels;
        const int x1 = std::min(width, x0 + ColumnProfile::kColumnTexels);
        int first = height, last = -1;
        for (int y = 0; y < height; ++y)
        {
            bool visible = false;
            // The margin stops at the picture's edges here, while the opaque test below wraps
            // round them.
            for (int x = std::max(0, x0 - m); x < std::min(width, x1 + m) && !visible; ++x)
                visible = alpha(x, y) != 0;
            if (visible)
            {
                first = std::min(first, y);
                last = y;
            }
            bool opaque = true;
            // Adding width before the second remainder keeps the index positive: x = -4 in a
            // picture 300 wide reads column 296.
            for (int x = x0 - m; x < x1 + m && opaque; ++x)
                opaque = alpha(((x % width) + width) % width, y) == 255;
            rowOpaque[static_cast<std::size_t>(y)] = opaque ? 1 : 0;
        }
        ColumnProfile::Column& column = profile.columns[static_cast<std::size_t>(c)];
        // A strip with nothing visible keeps its zeros, which is an empty range.
        if (last >= 0)
        {
            column.visibleTop = std::max(0, first - m);
            column.visibleBottom = std::min(height, last + 1 + m);
        }
        // The longest run of rows whose neighbours within the margin, wrapping round, are all opaque.
        int runStart = 0, bestTop = 0, bestBottom = 0;
        // Goes one step past the last row: that step is never safe, so it closes a run that
        // reaches the bottom.
        for (int y = 0; y <= height; ++y)
        {
            bool safe = y < height;
            // A row needs itself and four rows on each side. With only rows 100 to 199 opaque, the
            // run is [104, 196).
            for (int k = -m; k <= m && safe; ++k)
                safe = rowOpaque[static_cast<std::size_t>((((y + k) % height) + height) % height)] != 0;
            if (safe)
                continue;
            // Strictly longer, so the upper of two equal runs wins, and neighbouring unsafe rows,
            // whose run has length 0, change nothing.
            if (y - runStart > bestBottom - bestTop)
            {
                bestTop = runStart;
                bestBottom = y;
            }
            runStart = y + 1;
        }
        column.opaqueTop = bestTop;
        column.opaqueBottom = bestBottom;
    }
    return profile;
}

namespace
{
// Needs a current GL context. It leaves the new texture bound and the unpack alignment at 1. Data
// must be the table's own entry, since the id is stored there.
void Upload(TextureData& data, unsigned char* pixels)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows of an RGB image of odd width are not 4-byte aligned; stb_image packs them tightly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Stored as RGBA either way; GL fills in full alpha for three-channel pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, data.width, data.height, 0, data.hasAlpha ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, pixels);
    // The minifying filter reads mipmaps; without them the texture would be incomplete and could
    // not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    data.id = id;
}
}  // namespace

// Decodes each file the folder walk hands it into its results.
class TextureLoader::Loader : public FolderLoader::LoaderBase
{
public:
    explicit Loader(DecodeResults* results) : m_results(results) {}

    // Runs on a job's thread when called through LoadFolder, so it only records a failure;
    // FileResults reports it later.
    void LoadFile(const std::string& folder, const std::string& fileName) override
    {
        const std::string path = folder + fileName;
        int width = 0, height = 0, channels = 0;
        // The final 0 keeps the file's own channel count.
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
        if (pixels != nullptr && channels < 3)
        {
            // Grey images are widened to RGBA, the upload handles three and four channels only.
            stbi_image_free(pixels);
            pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
            // stb_image still reports the file's own count here, not the four it was asked to
            // deliver.
            channels = 4;
        }
        // Catches a failure of either load.
        if (pixels == nullptr)
        {
            m_results->failedFiles.push_back(path);
            return;
        }
        DecodedImage image;
        image.fileName = fileName;
        image.data.hasAlpha = channels >= 4;
        image.data.width = width;
        image.data.height = height;
        if (image.data.hasAlpha)
            image.data.visibleBox = VisibleBox(pixels, width, height);
        // Three-channel pixels go in as null, because MakeColumnProfile steps four bytes per texel
        // and such a picture is opaque anyway.
        if (width >= kProfileMinimumSize && height >= kProfileMinimumSize)
            image.data.profile = MakeColumnProfile(image.data.hasAlpha ? pixels : nullptr, width, height);
        image.pixels = pixels;
        m_results->images.push_back(std::move(image));
    }

private:
    DecodeResults* m_results;
};

TextureLoader::TextureLoader(std::string artRoot) : m_artRoot(std::move(artRoot))
{
    const std::string folder = m_artRoot + kStartupFolder + "/";
    for (const char* extension : {".png", ".jpg"})
    {
        DecodeResults results;
        DecodeFolder(folder, extension, &results);
        FileResults(results);
    }
    if (!HasTexture(kFallbackTexture))
    {
        // The destructor does not run when a constructor throws, so the textures already uploaded
        // are deleted here.
        for (auto& entry : m_textures)
        {
            const GLuint id = entry.second.id;
            glDeleteTextures(1, &id);
        }
        throw MissingFallback(folder + kFallbackTexture);
    }
}

// The jobs write into the result members, which are destroyed before the futures, so the waiting
// must happen first. It uses wait(), not get(), because get() could throw out of a destructor.
TextureLoader::~TextureLoader()
{
    if (m_jpgJob.valid())
        m_jpgJob.wait();
    if (m_pngJob.valid())
        m_pngJob.wait();
    FreePixels(m_jpgResults);
    FreePixels(m_pngResults);
}

// The extension must be given in lower case with its dot, as only the file's ending is lowered.
void TextureLoader::DecodeFolder(const std::string& folder, const std::string& extension, DecodeResults* results)
{
    // Extensions match in any case, so that "X.PNG" is not silently skipped.
    auto lower = [](std::string text) {
        // Taken as unsigned char because tolower is undefined for negative values.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    Loader loader(results);
    for (const std::string& fileName : FileSystem::ListFiles(folder, ""))
    {
        // The length test comes first: for a name shorter than the extension the subtraction would
        // wrap round and substr would throw.
        if (fileName.size() >= extension.size() &&
            lower(fileName.substr(fileName.size() - extension.size())) == extension)
            loader.LoadFile(folder, fileName);
    }
}

void TextureLoader::LoadFolder(const char* folder)
{
    LoadFolderByString(folder);
}

// The folder is recorded before its jobs start, so IsFolderLoaded already answers true while they
// run, and HasTexture finds the pictures only after FinishLoads.
void TextureLoader::LoadFolderByString(const std::string& folder)
{
    if (!m_loadedFolders.insert(folder).second)
        return;
    const std::string path = m_artRoot + folder + "/";
    // The new job starts before its future is assigned, so without this wait two jobs could append
    // to the same results at once. What the earlier job decoded stays there for FinishLoads.
    if (m_jpgJob.valid())
        m_jpgJob.wait();
    m_jpgJob = std::async(std::launch::async, &TextureLoader::DecodeFolder, path, std::string(".jpg"), &m_jpgResults);
    if (m_pngJob.valid())
        m_pngJob.wait();
    m_pngJob = std::async(std::launch::async, &TextureLoader::DecodeFolder, path, std::string(".png"), &m_pngResults);
}

void TextureLoader::FinishLoads()
{
    // get(), not wait(): an exception inside a job is raised here. Both jobs are collected
    // before either error is raised, so that no job is left running.
    std::exception_ptr failure;
    for (std::future<void>* job : {&m_jpgJob, &m_pngJob})
    {
        // Not valid means never started or already collected; get() empties the future, so a
        // second FinishLoads finds nothing to wait for.
        if (!job->valid())
            continue;
        try
        {
            job->get();
        }
        catch (...)
        {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // Filed even after a failure, so pictures decoded before the error still get their textures.
    // Only the first error is rethrown.
    FileResults(m_jpgResults);
    FileResults(m_pngResults);
    if (failure)
        std::rethrow_exception(failure);
}

// Creates textures, so it must run where the GL context is current, and only once the job writing
// these results has ended.
void TextureLoader::FileResults(DecodeResults& results)
{
    for (const std::string& path : results.failedFiles)
        Report(Tracer::BadFile(path).GetMessage());
    for (DecodedImage& image : results.images)
    {
        // A name already held keeps its texture; the second image is dropped rather than
        // uploaded under the first one's size and format.
        auto [entry, inserted] = m_textures.emplace(image.fileName, image.data);
        if (inserted)
            Upload(entry->second, image.pixels);
        stbi_image_free(image.pixels);
        image.pixels = nullptr;
    }
    // Emptied so that the next folder's job starts from nothing and no image is filed twice.
    results.images.clear();
    results.failedFiles.clear();
}

void TextureLoader::FreePixels(DecodeResults& results)
{
    for (DecodedImage& image : results.images)
        stbi_image_free(image.pixels);
    results.images.clear();
}

// The reference stays good while other textures are added, as unordered_map does not move its
// elements, but ends with Clear.
const TextureData& TextureLoader::GetTexture(const std::string& name) const
{
    const auto found = m_textures.find(name);
    if (found != m_textures.end())
        return found->second;
    const auto fallback = m_textures.find(kFallbackTexture);
    if (fallback == m_textures.end())
        throw NoLoadedTexture(name);
    return fallback->second;
}

bool TextureLoader::HasTexture(const std::string& name) const
{
    return m_textures.count(name) != 0;
}

bool TextureLoader::IsFolderLoaded(const std::string& folder) const
{
    return m_loadedFolders.count(folder) != 0;
}

// Pending jobs are finished first, or their pictures would enter the table after it was emptied.
// Needs a current GL context.
void TextureLoader::Clear()
{
    FinishLoads();
    for (const auto& entry : m_textures)
    {
        const GLuint id = entry.second.id;
        glDeleteTextures(1, &id);
    }
    m_textures.clear();
    m_loadedFolders.clear();
}
