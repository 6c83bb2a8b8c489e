// The OpenGL driver keeps a few blocks that it never frees, reachable only from its own
// static data. It is unloaded when the display closes at exit, and the leak checker would
// then count them against the test; so the tests keep the loaded driver to the end.
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

namespace {

class KeepDriverLoaded : public ::testing::Environment {
public:
    void TearDown() override
    {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }
};

::testing::Environment* const keepDriver [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new KeepDriverLoaded);

} // namespace
