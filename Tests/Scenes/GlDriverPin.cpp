/*
 * Finds the driver among the loaded libraries by name and opens each match again without closing
 * it, so the added reference lasts until the process ends.
 */
#include "Scenes/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

void PinGlDriverLibraries()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libGLX_mesa") != nullptr))
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            return 0;
        },
        &paths);
    // RTLD_NOLOAD adds a reference only where the library is already loaded; it loads nothing new.
    for (const std::string& path : paths)
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
}
