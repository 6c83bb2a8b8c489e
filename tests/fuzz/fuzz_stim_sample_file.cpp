// The first line of a stimulus sample file, checked before the file is
// taken: whatever the bytes, the check names the file in one of its two messages or
// accepts it, and a file it accepts gives a finite first sample.
#include "FuzzSupport.h"

#include "membrane/Stim.h"
#include "membrane/StimPanel.h"

#include <QTemporaryFile>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(fuzz::Bytes(data, size));
    file.close();
    const QString problem = stimpanel::SampleFileProblem(file.fileName());
    if (!problem.isEmpty()) {
        fuzz::Check(problem.startsWith(QStringLiteral("Unable to read")) && problem.contains(file.fileName()),
                    "a message that does not name the file");
        return 0;
    }
    CStim stim;
    stim.trigger.kind = CEventTrigger::kSampleFile;
    stim.fileSlot = OpenStimulusFile(file.fileName());
    CStim::ReloadFileStimuli();
    fuzz::Check(std::isfinite(stim.GetValue(0)), "an accepted file's first sample is not finite");
    CloseStimulusFiles();
    return 0;
}
