/*
 * Connects the annotation and image commands of a results view to their handlers and supplies the
 * default idle step.
 */
#include "scope/BaseResults.h"

#include "app/base/AppState.h"

CBaseResults::CBaseResults(QWidget* parent) : CBaseView(parent)
{
    m_nResultsKind = 1;
    AddCommand(ID_ADD_ANNOTATION, [this] { AddAnnotation(); });
    AddCommand(ID_EDIT_ANNOTATION, [this] { EditAnnotation(); });
    AddCommand(ID_DEL_ANNOTATION, [this] { DeleteAnnotation(); });
    AddCommand(ID_ADD_IMAGE, [this] { AddImage(); });
    AddCommand(ID_DEL_IMAGE, [this] { DeleteImage(); });
    AddCommand(ID_SAVE_IMAGE, [this] { SaveImage(); });
}

// A view without its own step ends the run on the first call.
int CBaseResults::IdleStep()
{
    RunState = RUN_STOPPED;
    return 0;
}
