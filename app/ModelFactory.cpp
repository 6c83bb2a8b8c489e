/*
 * Turns a model index into objects by taking class names from the table of models and checking the
 * type of what was created. A wrong index or class throws for the data object but gives null for a
 * view.
 */
#include "app/ModelFactory.h"

#include "modelbase/AppState.h"
#include "modelbase/AxonettaData.h"
#include "platform/Object.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"

#include <QByteArray>
#include <stdexcept>

namespace {
bool IsModel(int model)
{
    return model >= 0 && model < kModelCount;
}

template <class View> View* CreateView(const char* name)
{
    CBaseView* view = CreateViewByName(name);
    auto* typed = dynamic_cast<View*>(view);
    // A view of the wrong type is deleted here; deleting null is harmless.
    if (!typed)
        delete view;
    return typed;
}
} // namespace

std::unique_ptr<CAxonettaData> CreateModelDataObject(int model)
{
    if (!IsModel(model))
        throw std::invalid_argument("model index");
    const CRuntimeClass* cls = CRuntimeClass::FromName(QByteArray(GetModelInfo(model).dataClass));
    std::unique_ptr<CObject> object(cls ? cls->CreateObject() : nullptr);
    auto* data = dynamic_cast<CAxonettaData*>(object.get());
    if (!data)
        throw std::logic_error("model data class not registered");
    // Released only after the check, so a failed one still frees the object when it throws.
    object.release();
    return std::unique_ptr<CAxonettaData>(data);
}

CBaseSetup* CreateSetupView(int model)
{
    return IsModel(model) ? CreateView<CBaseSetup>(GetModelInfo(model).setupViewClass) : nullptr;
}

CBaseResults* CreateResultsView(int model)
{
    return IsModel(model) ? CreateView<CBaseResults>(GetModelInfo(model).resultsViewClass) : nullptr;
}
