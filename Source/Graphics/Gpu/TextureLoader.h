// Every texture of the game, in one table keyed by bare file name, filled folder by folder from
// the art root ("Assets/Art/" + folder + "/").
//
// A folder's ".jpg" and ".png" files are decoded by two asynchronous jobs; the GPU textures are
// created on the main thread when the caller asks for the results (FinishLoads). Each job writes
// only its own results, and the main thread reads them only after waiting for that job. A file
// that does not decode is reported through the engine's Tracer with its name and skipped; the
// rest of its folder still loads. Each folder is loaded once in the loader's life.
#pragma once

#include <future>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Tracer.h"
#include "Graphics/Gpu/TextureData.h"

class TextureLoader
{
public:
    class BadTextureSize : public Tracer::Exception
    {
    public:
        explicit BadTextureSize(const std::string& name)
            : Tracer::Exception("The texture '" + name + "' does not have a power of 2 width and height!")
        {
        }
    };
    class NoLoadedTexture : public Tracer::Exception
    {
    public:
        explicit NoLoadedTexture(const std::string& name)
            : Tracer::Exception("The texture '" + name + "' was not loaded!")
        {
        }
    };
    class TextureAlreadyLoaded : public Tracer::Exception
    {
    public:
        explicit TextureAlreadyLoaded(const std::string& name)
            : Tracer::Exception("The texture '" + name + "' is already loaded!")
        {
        }
    };

    // The art every screen may need at once ("Intro", with the "Error.jpg" fallback) is loaded
    // and uploaded here, synchronously; a GL context must be current.
    explicit TextureLoader(std::string artRoot = "Assets/Art/");
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;
    // Waits for running jobs and frees pixels never uploaded. GPU textures are left to the context.
    ~TextureLoader();

    // Starts decoding a folder unless it was started before. The jobs of the previous folder are
    // waited for first, so at most one folder decodes at a time.
    void LoadFolder(const char* folder);
    void LoadFolderByString(const std::string& folder);
    // Waits for the running jobs and uploads everything they decoded, reporting files that failed.
    void FinishLoads();

    // The texture of that name, else the "Error.jpg" texture; without that one too, the standard
    // out-of-range error.
    const TextureData& GetTexture(const std::string& name) const;
    bool HasTexture(const std::string& name) const;
    std::size_t GetTextureCount() const { return m_textures.size(); }
    bool IsFolderLoaded(const std::string& folder) const;
    // Forgets every texture and every loaded folder.
    void Clear();

private:
    struct DecodedImage
    {
        std::string fileName;
        TextureData data;
        unsigned char* pixels = nullptr;  // freed by the image library's free at upload
    };
    struct DecodeResults
    {
        std::vector<DecodedImage> images;
        std::vector<std::string> failedFiles;  // paths of files that did not decode
    };
    class Loader;

    static void DecodeFolder(const std::string& folder, const std::string& extension, DecodeResults* results);
    // Files the results into the table (uploading each new name) and reports the failures.
    void FileResults(DecodeResults& results);
    static void FreePixels(DecodeResults& results);

    std::string m_artRoot;
    std::future<void> m_jpgJob;
    std::future<void> m_pngJob;
    DecodeResults m_jpgResults;
    DecodeResults m_pngResults;
    std::unordered_map<std::string, TextureData> m_textures;
    std::set<std::string> m_loadedFolders;
};
