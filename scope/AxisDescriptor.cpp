#include "scope/AxisDescriptor.h"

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
