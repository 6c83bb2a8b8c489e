#include "modelbase/DocumentBase.h"

#include "modelbase/AxonettaData.h"

#include <algorithm>

CDocumentBase::CDocumentBase() = default;
CDocumentBase::~CDocumentBase() = default;

void CDocumentBase::AddView(IDocumentView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocumentBase::RemoveView(IDocumentView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocumentBase::UpdateAllViews(int hint)
{
    // By index, with no copy: a run sends a hint per step, and a view may leave the list
    // while it is told.
    for (size_t i = 0; i < m_views.size(); ++i)
        m_views[i]->OnUpdate(hint);
}
