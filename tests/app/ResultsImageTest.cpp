// Saving the results as a picture: the file dialog of every model's results view says it
// saves the results and offers them under the name "Results", not as the setup.
#include "AppFixture.h"
#include "TestSupport.h"

#include "modelbase/AxonettaData.h"
#include "platform/Commands.h"
#include "views/BaseResults.h"

TEST(ResultsImage, EveryResultsViewSavesItsPictureAsTheResults)
{
    // The results' "Save image" items: the View menu's, and those of the copy buttons.
    const UINT commands[] = {33134, 33138, 34106};
    for (int model : {0, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(model);
        AppFixture f;
        if (model != 0)
            f.app.SwitchModel(model, QStringLiteral("default"));
        CBaseResults* view = f.app.GetResultsView();
        ASSERT_TRUE(view);
        int offered = 0;
        for (UINT id : commands) {
            CCmdUI state(id);
            if (!view->OnCmdMsg(id, &state))
                continue;
            ++offered;
            f.ui.fileRequests.clear();
            f.ui.AnswerFile(QString()); // the user cancels
            view->OnCmdMsg(id, nullptr);
            ASSERT_EQ(f.ui.fileRequests.size(), 1u) << id;
            EXPECT_EQ(f.ui.fileRequests[0].title, QStringLiteral("Save Results image")) << id;
            EXPECT_EQ(f.ui.fileRequests[0].initialPath, QStringLiteral("Results")) << id;
        }
        EXPECT_GT(offered, 0);
    }
}
