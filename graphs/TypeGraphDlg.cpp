/*
 * Gives the synapse type windows their shared graph, letter choice and copy commands. A derived
 * window supplies DrawGraph, which can hand its formula to DrawCurve; that samples it into m_x and
 * m_y, and the text commands read the same arrays. Letter, X limit and numeric messages come in
 * through OnMessage and go on to the derived window's virtual methods.
 */
#include "graphs/TypeGraphDlg.h"

#include "controls/AlphaEditWithSpin.h"
#include "controls/Clipboard.h"
#include "controls/ControlMessages.h"
#include "controls/FileHelpers.h"
#include "controls/Rounding.h"
#include "graphs/CurveText.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphFrame.h"
#include "graphs/XYGraph.h"
#include "platform/Dialog.h"

#include <algorithm>
#include <cmath>

CTypeGraphDlg::CTypeGraphDlg(int idd, QWidget* parent) : CShrinkingDlg(idd, parent) {}

void CTypeGraphDlg::AttachLetter(char16_t first, int count)
{
    m_firstLetter = first;
    m_nTypeCount = count;
    m_pLetter = new CAlphaEditWithSpin(this);
    m_pLetter->Subclass(IDC_LETTER, IDC_LETTER_SPIN, this);
    // The upper limit is inclusive: five types from 'a' run to 'e'.
    m_pLetter->SetRange(first, char16_t(first + count - 1));
}

void CTypeGraphDlg::AddGraphCommands()
{
    AddCommand(IDC_AUTOSCALE_Y, [this] {
        // Stores the box's new state in m_bAutoscaleY before the redraw uses it.
        UpdateData(true);
        DrawGraph();
    });
    AddCommand(IDC_COPY_GRAPH, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_COPY_IMAGE, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_SAVE_IMAGE, [this] { m_pGraph->SaveImage(); });
    AddCommand(ID_GRAPH_COPY_TEXT, [this] { CopyTextToClipboard(this, GraphDataAsText()); });
    AddCommand(ID_GRAPH_SAVE_TEXT,
               [this] { SaveTextToFile(GraphDataAsText(), {}, QStringLiteral("Save data as text")); });
}

void CTypeGraphDlg::DoDataExchange(CDataExchange* pDX)
{
    CShrinkingDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AUTOSCALE_Y, m_bAutoscaleY);
}

LRESULT CTypeGraphDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_NUMERIC_CHANGED:
        OnNumericChanged(int(wParam));
        break;
    case WM_ALPHA_CHANGED:
        // Turns the letter into a type index from 0, so 'c' with first letter 'a' is type 2; the
        // clamp holds it within the types there are.
        ChooseType(std::clamp(int(m_pLetter->GetValue()) - int(m_firstLetter), 0, m_nTypeCount - 1));
        break;
    case WM_GRAPH_XLIMITS:
        DrawGraph();
        break;
    default:
        break;
    }
    return 0;
}

void CTypeGraphDlg::SetGraphX(double min, double max)
{
    m_pGraph->m_xMin = min;
    m_pGraph->m_xMax = max;
    m_pGraph->UpdateData(false);
}

void CTypeGraphDlg::SetGraphTitles(const char* title, const char* xTitle, const char* yTitle)
{
    SetDlgItemText(IDC_GRAPH_TITLE, QString::fromUtf8(title));
    m_pGraph->m_xLabel = QString::fromUtf8(xTitle);
    m_pGraph->m_yLabel = QString::fromUtf8(yTitle);
}

void CTypeGraphDlg::DrawCurve(const std::function<double(double)>& y, COLORREF colour)
{
    m_pGraph->DeleteAllCurves();
    const double x0 = m_pGraph->m_xMin;
    // Both ends of the range are sampled, so 100 points make 99 steps.
    const double step = (m_pGraph->m_xMax - x0) / (kGraphPoints - 1);
    // Starting at 0 means a curve with no positive value leaves top at 0, and autoscaling then
    // sets the axis top to 1.
    double top = 0;
    for (int k = 0; k < kGraphPoints; ++k) {
        const double x = x0 + k * step;
        const double value = y(x);
        m_x[k] = x;
        m_y[k] = std::isfinite(value) ? value : 0.0;
        top = std::max(top, m_y[k]);
    }
    m_pGraph->AddCurve(m_x, m_y, kGraphPoints, colour, 0, 1);
    if (m_bAutoscaleY)
        m_pGraph->m_yMax = top > 0 ? RoundUpTo125(top) : 1;
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

QString CTypeGraphDlg::GraphDataAsText() const
{
    // The text holds the points of the last curve drawn, with 0 where the value was not finite.
    return CurveAsText(GraphHeader(), m_x, m_y, kGraphPoints);
}
