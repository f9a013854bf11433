// Loading libraries at run time by the file names the programs use. The system names
// its libraries as "Name.dll"; on this platform such a name stands for "libName.so".
// A name without a folder is looked for in the program directory first and then along
// the system's library search, as programs that keep their libraries beside them expect.
#pragma once

#include <string>

namespace platform {

// "Parley.dll" -> "libParley.so", "dir/Telcon.dll" -> "dir/libTelcon.so"; any other
// name is used unchanged.
std::string libraryFileName(const std::string& name);

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool load(const std::string& name);
    void* symbol(const char* name);
    // Keeps the library loaded for the rest of the process.
    void release() { m_handle = nullptr; }
    bool isLoaded() const { return m_handle != nullptr; }

    // Why the last load or look-up failed: an errno-style code (ENOENT when no file of
    // that name was found) and the loader's own text.
    int errorCode() const { return m_error; }
    const std::string& errorText() const { return m_errorText; }

  private:
    void* m_handle = nullptr;
    int m_error = 0;
    std::string m_errorText;
};

} // namespace platform
