// Exported entry points of libvtctrlid.so.
extern "C" __attribute__((visibility("default"))) const char* _formNoToString(int)
{
    return "";
}
