// Feeds a stimulus sample file with arbitrary bytes: every line gives a finite sample
// (0.0 for a line that is not one number), and the end of the file gives 0.0.
#include "membrane/Stim.h"

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    CStim stim;
    stim.trigger.kind = CEventTrigger::kSampleFile;
    stim.fileSlot = OpenStimulusFile(file.fileName());
    if (stim.fileSlot < 0)
        return 0;
    const size_t lines = size_t(std::count(data, data + size, uint8_t('\n')));
    for (size_t i = 0; i < lines + 2; ++i) {
        CStim::ReloadFileStimuli();
        if (!std::isfinite(stim.GetValue(0)))
            std::abort();
    }
    if (stim.GetValue(0) != 0.0) // past the end
        std::abort();
    CloseStimulusFiles();
    return 0;
}
