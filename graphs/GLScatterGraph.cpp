#include "graphs/GLScatterGraph.h"

#include <QOpenGLContext>
#include <QPainter>
#include <cmath>
#include <limits>

namespace {

constexpr float kAxisGrey = 0.7f;

struct AxisLabel {
    const char* text;
    GLVector at;
};
constexpr AxisLabel kAxisLabels[] = {{"X", {0.63, -0.5, 0.5}}, {"Y", {-0.5, 0.63, 0.5}}, {"Z", {-0.5, -0.5, -0.63}}};

void Strip(std::initializer_list<GLVector> points)
{
    glBegin(GL_LINE_STRIP);
    for (const GLVector& p : points)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

} // namespace

CGLScatterGraph::CGLScatterGraph(QWidget* parent) : CRotatableGLWnd(parent) {}

void CGLScatterGraph::SetData(int count, const float* x, const float* y, const float* z, const COLORREF* colours)
{
    m_nCount = count;
    m_pX = x;
    m_pY = y;
    m_pZ = z;
    m_pColours = colours;
    m_pMask = nullptr;
    AutoscaleBounds();
}

void CGLScatterGraph::AutoscaleBounds()
{
    if (m_nCount <= 0 || !m_pX || !m_pY || !m_pZ)
        return;
    const std::int32_t* flags[3] = {&m_bAutoscaleX, &m_bAutoscaleY, &m_bAutoscaleZ};
    if (*flags[0] || *flags[1] || *flags[2]) {
        const float* values[3] = {m_pX, m_pY, m_pZ};
        float* maxima[3] = {&m_fMaxX, &m_fMaxY, &m_fMaxZ};
        float* minima[3] = {&m_fMinX, &m_fMinY, &m_fMinZ};
        for (int axis = 0; axis < 3; ++axis) {
            if (!*flags[axis])
                continue;
            double low = std::numeric_limits<double>::infinity(), high = -low;
            for (int i = 0; i < m_nCount; ++i) {
                const double v = values[axis][i];
                if (std::isfinite(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
            if (low > high)
                continue; // nothing finite to scale to
            *maxima[axis] = AutoscaleUpper(high, *maxima[axis]);
            *minima[axis] = AutoscaleLower(low, *minima[axis]);
        }
    }
    update();
}

AxisBounds CGLScatterGraph::Bounds() const
{
    AxisBounds b;
    b.min[0] = m_fMinX;
    b.min[1] = m_fMinY;
    b.min[2] = m_fMinZ;
    b.max[0] = m_fMaxX;
    b.max[1] = m_fMaxY;
    b.max[2] = m_fMaxZ;
    return b;
}

ScatterPoints CGLScatterGraph::Points() const
{
    ScatterPoints p;
    p.count = m_nCount;
    p.x = m_pX;
    p.y = m_pY;
    p.z = m_pZ;
    p.colours = m_pColours;
    p.mask = m_pMask;
    return p;
}

void CGLScatterGraph::InitGL()
{
    COpenGLWnd::InitGL();
    CompileAxes();
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CGLScatterGraph::CompileAxes()
{
    if (!m_nAxesList)
        m_nAxesList = NewDisplayList();
    glNewList(m_nAxesList, GL_COMPILE);
    glColor3f(kAxisGrey, kAxisGrey, kAxisGrey);
    glBegin(GL_LINES);
    glVertex3d(-0.6, -0.5, 0.5);
    glVertex3d(0.6, -0.5, 0.5);
    glVertex3d(-0.5, -0.6, 0.5);
    glVertex3d(-0.5, 0.6, 0.5);
    glVertex3d(-0.5, -0.5, 0.6);
    glVertex3d(-0.5, -0.5, -0.6);
    glEnd();
    // The far edges of the cube, dotted.
    glLineStipple(2, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    Strip({{-0.5, 0.5, 0.5}, {-0.5, 0.5, -0.5}, {-0.5, -0.5, -0.5}});
    Strip({{0.5, -0.5, 0.5}, {0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5}});
    Strip({{-0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}});
    Strip({{0.5, 0.5, 0.5}, {0.5, 0.5, -0.5}, {0.5, -0.5, -0.5}});
    Strip({{-0.5, 0.5, -0.5}, {0.5, 0.5, -0.5}});
    glDisable(GL_LINE_STIPPLE);
    glEndList();
}

void CGLScatterGraph::ResizeViewport(int /*width*/, int /*height*/)
{
    SetFullViewport();
    SetProjection(m_bPerspective);
}

void CGLScatterGraph::DrawScene()
{
    const GLMatrix rotation = SceneRotation(m_fAngleX, m_fAngleY);
    glPushMatrix();
    glMultMatrixd(rotation.m.data());
    if (m_bPreserveState) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushMatrix();
    }
    glCallList(m_nAxesList);
    if (m_bPreserveState) {
        glPopMatrix();
        glPopAttrib();
    }
    glPointSize(m_fPointSize);

    BuildScatterGeometry(Points(), Bounds(), m_geometry);
    if (!m_geometry.runs.empty() && (m_bDrawPoints || m_bDrawLines)) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_geometry.vertices.data());
        // Each point and each segment in one colour, as the geometry's colour array lays out.
        glShadeModel(GL_FLAT);
        if (m_bDrawPoints) {
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_geometry.colours.data() + 1);
            for (const auto& [first, count] : m_geometry.runs)
                glDrawArrays(GL_POINTS, first, count);
        }
        if (m_bDrawLines) {
            // Half a pixel of the frame buffer: thinner than the line itself.
            const QSize pixels = FramePixels();
            ThinLineStrips(m_geometry, m_projection, rotation, pixels.width(), pixels.height(), 0.5, m_strips);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_geometry.colours.data());
            for (const auto& [first, count] : m_strips.strips)
                glDrawElements(GL_LINE_STRIP, count, GL_UNSIGNED_INT, m_strips.indices.data() + first);
        }
        glShadeModel(GL_SMOOTH);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glPopMatrix();
}

void CGLScatterGraph::DrawOverlay(QPainter& painter)
{
    const GLMatrix rotation = SceneRotation(m_fAngleX, m_fAngleY);
    painter.setPen(QColor::fromRgbF(kAxisGrey, kAxisGrey, kAxisGrey));
    for (const AxisLabel& label : kAxisLabels) {
        double x = 0, y = 0;
        if (ProjectPoint(rotation, label.at, x, y))
            painter.drawText(QPointF(x, y), QString::fromLatin1(label.text));
    }
}
