/*
 * Copies the scales held in axis records into descriptors and passes those to the scope data,
 * which makes the axis windows from them.
 */
#include "scope/AxisDescriptor.h"

#include "scope/ScopeData.h"

#include <algorithm>

CAxisDescriptor DescriptorOf(const CVertAxis& axis, const QString& caption)
{
    CAxisDescriptor desc;
    desc.top = axis.m_dTop;
    desc.bottom = axis.m_dBottom;
    desc.range1 = axis.m_dRange[0];
    desc.range2 = axis.m_dRange[1];
    desc.range3 = axis.m_dRange[2];
    desc.range4 = axis.m_dRange[3];
    desc.caption = caption;
    desc.axisFlag = axis.m_nAxisFlag;
    desc.visible = axis.m_bVisible;
    return desc;
}

void CreateAxesFromRecords(CScopeData& data, int n, QWidget* view, int stripWidth, const QFont* font)
{
    // The clamp keeps the loop within desc and m_axes, which it indexes up to n - 1.
    n = std::clamp(n, 0, CScopeData::kAxes);
    CAxisDescriptor desc[CScopeData::kAxes];
    for (int a = 0; a < n; ++a) {
        const CVertAxis& axis = data.m_axes[a];
        // Unnamed axes are numbered from one, so a = 0 is captioned "Ax 1".
        desc[a] =
            DescriptorOf(axis, axis.m_strCaption.isEmpty() ? QString::asprintf("Ax %d", a + 1) : axis.m_strCaption);
    }
    data.CreateAxes(n, view, desc, CRect(0, 0, stripWidth, 100), font);
}
