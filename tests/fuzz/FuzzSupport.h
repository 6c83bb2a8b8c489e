// What the membrane fuzz targets share: one offscreen application for the whole run
// (notices and the clipboard need it) and the build recipe.
//
// How they are built (clang only), once the fuzz targets have their CMake home:
//   if(AXONETTA_FUZZ)
//     foreach(target fuzz_neuron_archive fuzz_neuron_clipboard fuzz_stim_archive
//                    fuzz_stim_samples fuzz_user_equation)
//       add_executable(${target} tests/fuzz/${target}.cpp)
//       target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
//       target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
//       axonetta_link(${target} axonetta_membrane)
//     endforeach()
//   endif()
// and run as, for example: fuzz_neuron_archive -max_len=65536 corpus/
#pragma once

#include <QApplication>

inline QApplication& FuzzApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}
