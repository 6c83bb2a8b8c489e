// A stimulus sample file: every line gives a finite sample (0.0 for a line that is not
// one number), and the end of the file gives 0.0.
#include "FuzzSupport.h"

#include "membrane/Stim.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(fuzz::Bytes(data, size));
    file.close();
    CStim stim;
    stim.trigger.kind = CEventTrigger::kSampleFile;
    stim.fileSlot = OpenStimulusFile(file.fileName());
    if (stim.fileSlot < 0)
        return 0;
    const auto lines = std::size_t(std::count(data, data + size, std::uint8_t('\n')));
    for (std::size_t i = 0; i < lines + 2; ++i) {
        CStim::ReloadFileStimuli();
        fuzz::Check(std::isfinite(stim.GetValue(0)), "a sample is not finite");
    }
    fuzz::Check(stim.GetValue(0) == 0.0, "a sample after the end of the file");
    CloseStimulusFiles();
    return 0;
}
