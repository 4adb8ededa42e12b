/*
 * Loads the collision library at run time and binds its exports into a QuarvikLibrary record,
 * reached program-wide through quarvik(). executable_folder gives the running program's directory,
 * ending in a slash. load_quarvik either fills the record with all twelve exports or leaves it
 * unchanged and reports why in `error`.
 */
#include "QuarvikLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace blix {

std::string executable_folder()
{
    char path[PATH_MAX];
    // readlink adds no terminating null, so the returned length builds the string. A length of 0
    // or less gives an empty result.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string folder(path, static_cast<std::size_t>(length));
    const std::size_t slash = folder.rfind('/');
    // Keeps the trailing slash: "/a/b/game" gives "/a/b/".
    return slash == std::string::npos ? std::string{} : folder.substr(0, slash + 1);
}

namespace {

template <typename Fn>
bool bind(void* handle, const char* name, Fn& slot, std::string& error)
{
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        error = std::string("the collision library has no export ") + name;
        return false;
    }
    slot = reinterpret_cast<Fn>(symbol);
    return true;
}

} // namespace

bool load_quarvik(const std::string& path, QuarvikLibrary& library, std::string& error)
{
    // RTLD_NOW resolves every symbol at load, so missing dependencies fail here rather than at a
    // later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load the collision library " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    QuarvikLibrary bound;
    bound.handle = handle;
    // The chain stops at the first missing export, whose name is left in `error`. Binding into a
    // local keeps `library` unchanged on failure.
    const bool ok = bind(handle, "DozovLOG", bound.DozovLOG, error) &&
                    bind(handle, "DatabazaVertexovSET", bound.DatabazaVertexovSET, error) &&
                    bind(handle, "DatabazaVertexovADD", bound.DatabazaVertexovADD, error) &&
                    bind(handle, "DatabazaVertexovKolizia", bound.DatabazaVertexovKolizia, error) &&
                    bind(handle, "Kolizia", bound.Kolizia, error) &&
                    bind(handle, "DatabazaBBoxuSET", bound.DatabazaBBoxuSET, error) &&
                    bind(handle, "DatabazaBBoxuADD", bound.DatabazaBBoxuADD, error) &&
                    bind(handle, "DatabazaBBoxuDetekcia", bound.DatabazaBBoxuDetekcia, error) &&
                    bind(handle, "DatabazaBBoxuMinY", bound.DatabazaBBoxuMinY, error) &&
                    bind(handle, "DatabazaBBoxuMaxY", bound.DatabazaBBoxuMaxY, error) &&
                    bind(handle, "Rotacia_Okolo_Y", bound.Rotacia_Okolo_Y, error) &&
                    bind(handle, "AnimateLinearDLL", bound.AnimateLinearDLL, error);
    if (!ok) {
        dlclose(handle);
        return false;
    }
    library = bound;
    return true;
}

QuarvikLibrary& quarvik()
{
    static QuarvikLibrary library;
    return library;
}

} // namespace blix
