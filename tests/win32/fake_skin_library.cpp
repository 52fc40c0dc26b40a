// Stand-ins for a foreign skin library on Windows: one without
// SkinH_AttachRes, one of another build.

#include <windows.h>

#ifdef FAKE_OTHER_BUILD
extern "C" __declspec(dllexport) const char* WINAPI SkinH_BuildId() { return "some-other-build"; }
extern "C" __declspec(dllexport) int WINAPI SkinH_AttachRes(const unsigned char*, int, const char*, int, int, int) {
  return 0;
}
#else
extern "C" __declspec(dllexport) int WINAPI SkinH_Something() { return 0; }
#endif
