// Walks the files of one asset folder that end in an extension and hands each bare file name to a
// loader. Files come in name order, so loading is the same on every run.
#pragma once

#include <string>

#include "Engine/Core/Tracer.h"

class FolderLoader
{
public:
    class MissingSlash : public Tracer::Exception
    {
    public:
        explicit MissingSlash(const std::string& folder)
            : Tracer::Exception("The folder location '" + folder + "' is missing a '/' at the end!")
        {
        }
    };

    // Handles one file; the loader joins the folder and the name itself.
    class LoaderBase
    {
    public:
        virtual ~LoaderBase() = default;
        virtual void LoadFile(const std::string& folder, const std::string& fileName) = 0;
    };

    // The folder path must end in "/" (raises MissingSlash otherwise), because loaders join it
    // with the bare file names.
    explicit FolderLoader(std::string folder);
    virtual ~FolderLoader() = default;

    // Calls loader.LoadFile(folder, name) for every file of the folder whose name ends in
    // extension (".png"), in name order. A folder without such files loads nothing.
    void LoadAll(const std::string& extension, LoaderBase& loader) const;

    const std::string& GetFolder() const { return m_folder; }

private:
    std::string m_folder;
};
