// Every texture of the game, in one table keyed by bare file name, filled folder by folder from
// the art root ("Assets/Art/" + folder + "/").
//
// A folder's ".jpg" and ".png" files (extensions in any case: "X.PNG" too) are decoded by two asynchronous jobs; the GPU textures are
// created on the main thread when the caller asks for the results (FinishLoads). Each job writes
// only its own results, and the main thread reads them only after waiting for that job. A file
// that does not decode is reported through the engine's Tracer with its name and skipped; the
// rest of its folder still loads. Each folder is loaded once in the loader's life. When two files
// have the same name (a and b folder, or a.png then A.png's twin) the first filed keeps the name.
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
    class MissingFallback : public Tracer::Exception
    {
    public:
        explicit MissingFallback(const std::string& path)
            : Tracer::Exception("The missing-texture picture '" + path + "' could not be loaded")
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
    // and uploaded here, synchronously; a GL context must be current. Without a readable
    // fallback picture every later missing texture would end the game, so its absence raises
    // MissingFallback naming its path.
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
    // An error inside a job (out of memory, say) is raised here.
    void FinishLoads();

    // The texture of that name, else the "Error.jpg" texture; without that one too (after Clear)
    // NoLoadedTexture naming the texture asked for.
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
