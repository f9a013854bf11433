// A meeting library stand-in: records the handle and arguments Init receives in
// "init_args.txt" of the current directory and returns 42.
#include <cstdio>
#include <cwchar>

extern "C" __attribute__((visibility("default"))) int Init(void* launcher, int argc, wchar_t** argv)
{
    FILE* out = std::fopen("init_args.txt", "w");
    if (!out)
        return -2;
    std::fprintf(out, "handle=%s\n", launcher ? "set" : "null");
    std::fprintf(out, "argc=%d\n", argc);
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%ls\n", argv[i]);
    std::fclose(out);
    return 42;
}
