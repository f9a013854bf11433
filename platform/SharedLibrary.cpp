#include "platform/SharedLibrary.h"

#include "platform/ProgramDir.h"

#include <cerrno>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string libraryFileName(const std::string& name)
{
    static const char kSuffix[] = ".dll";
    const size_t suffixLength = sizeof kSuffix - 1;
    if (name.size() <= suffixLength || strcasecmp(name.c_str() + name.size() - suffixLength, kSuffix) != 0)
        return name;
    const size_t slash = name.rfind('/');
    const size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string base = name.substr(baseStart, name.size() - suffixLength - baseStart);
    if (base.empty())
        return name;
    return name.substr(0, baseStart) + "lib" + base + ".so";
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

bool SharedLibrary::load(const std::string& name)
{
    m_error = 0;
    m_errorText.clear();
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
    const std::string file = libraryFileName(name);
    if (file.empty()) {
        // dlopen of an empty name would hand back the program itself.
        m_error = ENOENT;
        m_errorText = "empty library name";
        return false;
    }
    std::string path = file;
    if (file.find('/') == std::string::npos) {
        // Like the Windows search: the program's folder, then the current directory.
        char cwd[4096];
        const std::string candidates[] = {
            programDir() + file, getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + file : std::string()};
        for (const std::string& candidate : candidates) {
            struct stat st {};
            if (!candidate.empty() && stat(candidate.c_str(), &st) == 0) {
                path = candidate;
                break;
            }
        }
    }
    dlerror();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* text = dlerror();
        m_errorText = text ? text : "unknown error";
        struct stat st {};
        const bool exists = path.find('/') != std::string::npos
                                ? stat(path.c_str(), &st) == 0
                                : m_errorText.find("No such file") == std::string::npos;
        m_error = exists ? ENOEXEC : ENOENT;
        return false;
    }
    return true;
}

void* SharedLibrary::symbol(const char* name)
{
    m_error = 0;
    m_errorText.clear();
    if (!m_handle) {
        m_error = EINVAL;
        m_errorText = "library not loaded";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) {
        const char* text = dlerror();
        m_errorText = text ? text : "symbol not found";
        m_error = ENOENT;
    }
    return address;
}

} // namespace platform
