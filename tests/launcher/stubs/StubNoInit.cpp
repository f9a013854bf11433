// A library without the Init export.
extern "C" __attribute__((visibility("default"))) int NotInit()
{
    return 0;
}
