// The base of every model's results view, in the Results pane: the application's idle
// handler runs its step, and its annotations and images are the data's m_annotations
// and m_images.
#pragma once

#include "scope/BaseView.h"

class CBaseResults : public CBaseView {
    Q_OBJECT
public:
    // The context menu's annotation and image commands.
    enum ResultsCommand : UINT {
        ID_ADD_ANNOTATION = 348,
        ID_EDIT_ANNOTATION = 350,
        ID_DEL_ANNOTATION = 352,
        ID_ADD_IMAGE = 362,
        ID_DEL_IMAGE = 364,
        ID_SAVE_IMAGE = 33330,
    };

    explicit CBaseResults(QWidget* parent = nullptr);

    // One step of the running model: true while more idle time is wanted. At the end of
    // a run the step sets the run state to stopped and returns false.
    virtual int IdleStep();
};
