/*
 * Draws a trajectory of coloured points and lines inside a cube of axes that the user can turn.
 * The widget keeps only pointers to the caller's arrays, so these must stay valid while it may
 * draw or autoscale. InitGL prepares the display list and buffers, and DrawScene then has
 * UploadScene rebuild the buffers when the scene's key has changed or m_bStale is set. Turning the
 * scene changes just the matrix, so such a frame reuses the buffers as they are.
 */
#include "graphs/GLScatterGraph.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float kAxisGrey = 0.7f;
// How far a drawn line may stray from the points, in pixels: a dense trajectory is drawn
// with far fewer segments, and its pixels barely change.
constexpr double kLineTolerancePixels = 0.25;

struct AxisLabel {
    const char* text;
    GLVector at;
};
// Each label sits 0.03 beyond the end of its axis line at 0.6. Z's is negative because larger z
// values are drawn farther from the viewer.
constexpr AxisLabel kAxisLabels[] = {{"X", {0.63, -0.5, 0.5}}, {"Y", {-0.5, 0.63, 0.5}}, {"Z", {-0.5, -0.5, -0.63}}};

void Strip(std::initializer_list<GLVector> points)
{
    glBegin(GL_LINE_STRIP);
    for (const GLVector& p : points)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

// A byte offset into the bound buffer, as the array pointers take it.
const void* Offset(size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

// The scene on the graphics side: the vertices, then the colours, in one buffer, and the
// lines' and the points' indices in another, filled when the scene changes. A software
// renderer then draws a turned frame without the points crossing to it again.
struct CGLScatterGraph::Buffers {
    QOpenGLBuffer vertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};
    size_t colourOffset = 0; // bytes
    int lineIndices = 0;
    int pointIndices = 0;
};

// Arrays are compared by address, so values changed in place go unnoticed here and need m_bStale.
// Comparing the bounds bytewise lets a NaN bound equal itself; with == it would force a rebuild on
// every frame.
bool CGLScatterGraph::SceneKey::operator==(const SceneKey& other) const
{
    const ScatterPoints &a = points, &b = other.points;
    return a.count == b.count && a.x == b.x && a.y == b.y && a.z == b.z && a.colours == b.colours && a.mask == b.mask &&
           a.defaultColour == b.defaultColour && std::memcmp(&bounds, &other.bounds, sizeof bounds) == 0 &&
           tolerance == other.tolerance;
}

CGLScatterGraph::CGLScatterGraph(QWidget* parent) : CRotatableGLWnd(parent) {}

CGLScatterGraph::~CGLScatterGraph()
{
    // There are no buffers if InitGL never ran or could not create them. Destroying them needs
    // their context current.
    if (m_pBuffers)
        WithContext([this] {
            m_pBuffers->vertices.destroy();
            m_pBuffers->indices.destroy();
        });
}

// For values changed in place, which the key cannot detect. The bounds stay as they are;
// AutoscaleBounds has to be called separately to refit them.
void CGLScatterGraph::TraceChanged()
{
    m_bStale = true;
    update();
}

void CGLScatterGraph::SetData(int count, const float* x, const float* y, const float* z, const COLORREF* colours)
{
    m_nCount = count;
    m_pX = x;
    m_pY = y;
    m_pZ = z;
    m_pColours = colours;
    // A mask belongs to the previous points and could be shorter than the new arrays, so a new one
    // must be set after this call.
    m_pMask = nullptr;
    // The same arrays given again may hold new values.
    m_bStale = true;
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
            // Starting from inverted infinities leaves low above high exactly when no finite value
            // turns up. The mask is not consulted, so hidden points widen the range too. A maximum
            // of 1.23456 becomes 1.2346, and the same value as a minimum becomes 1.2345.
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
    // m_bStale need not be set: changed bounds alter the key, and the next draw rebuilds.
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
    // defaultColour keeps the struct's own value, which colours the whole scene when no colour
    // array is given.
    ScatterPoints p;
    p.count = m_nCount;
    p.x = m_pX;
    p.y = m_pY;
    p.z = m_pZ;
    p.colours = m_pColours;
    p.mask = m_pMask;
    return p;
}

CGLScatterGraph::SceneKey CGLScatterGraph::Key() const
{
    const QSize pixels = FramePixels();
    // Converts the pixel tolerance to scene units: an orthographic 800 x 600 window has 400 pixels
    // per unit, giving 0.25 / 400 = 0.000625. The tolerance is part of the key, so resizing or
    // switching perspective can rebuild the scene. An empty window gives 0, which merges no
    // segments.
    const double scale = ScenePixelsPerUnit(m_bPerspective != 0, pixels.width(), pixels.height());
    return {Points(), Bounds(), scale > 0.0 ? float(kLineTolerancePixels / scale) : 0.0f};
}

// Returns false only without buffers; true means that they hold the current scene. Needs the GL
// context current.
bool CGLScatterGraph::UploadScene()
{
    if (!m_pBuffers)
        return false;
    const SceneKey key = Key();
    if (!m_bStale && key == m_uploaded)
        return true;
    ScatterGeometry geometry;
    BuildScatterGeometry(key.points, key.bounds, geometry);
    SceneIndices indices;
    BuildSceneIndices(geometry, indices, key.tolerance);
    Buffers& b = *m_pBuffers;
    const size_t vertexBytes = geometry.vertices.size() * sizeof(float);
    const size_t colourBytes = geometry.colours.size() * sizeof(std::uint32_t);
    const size_t lineBytes = indices.lines.size() * sizeof(std::uint32_t);
    const size_t pointBytes = indices.points.size() * sizeof(std::uint32_t);
    b.vertices.bind();
    // Reserves room for both parts before writing them. Three points take 36 bytes of vertices,
    // then four colour words of 16 bytes, so colourOffset is 36.
    b.vertices.allocate(int(vertexBytes + colourBytes));
    b.vertices.write(0, geometry.vertices.data(), int(vertexBytes));
    b.vertices.write(int(vertexBytes), geometry.colours.data(), int(colourBytes));
    b.vertices.release();
    b.indices.bind();
    // Line indices come first, so DrawScene can work out where the point indices start from
    // lineIndices alone.
    b.indices.allocate(int(lineBytes + pointBytes));
    b.indices.write(0, indices.lines.data(), int(lineBytes));
    b.indices.write(int(lineBytes), indices.points.data(), int(pointBytes));
    b.indices.release();
    b.colourOffset = vertexBytes;
    b.lineIndices = int(indices.lines.size());
    b.pointIndices = int(indices.points.size());
    m_uploaded = key;
    m_bStale = false;
    ++m_nUploads;
    return true;
}

void CGLScatterGraph::InitGL()
{
    COpenGLWnd::InitGL();
    CompileAxes();
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Kept only if both buffers were created; otherwise UploadScene fails and just the axes are
    // drawn.
    auto buffers = std::make_unique<Buffers>();
    if (buffers->vertices.create() && buffers->indices.create())
        m_pBuffers = std::move(buffers);
    // New buffers are empty, whatever m_uploaded says.
    m_bStale = true;
}

void CGLScatterGraph::CompileAxes()
{
    // Compiling again replaces the list's contents under the same number.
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
    // These five strips cover nine edges of the cube, each once; the solid axes run along the
    // other three.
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
    // The axes list changes the current colour and the stipple pattern; saving the state keeps
    // that from reaching later drawing.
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

    if ((m_bDrawPoints || m_bDrawLines) && UploadScene()) {
        Buffers& b = *m_pBuffers;
        b.vertices.bind();
        b.indices.bind();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // With a buffer bound, pointers are taken as offsets into it, so both binds must come
        // first.
        glVertexPointer(3, GL_FLOAT, 0, Offset(0));
        // Each point and each segment in one colour, as the geometry's colour array lays out.
        glShadeModel(GL_FLAT);
        if (m_bDrawPoints && b.pointIndices > 0) {
            // Skips the first word, so that point i reads its own colour, colours[i + 1].
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, Offset(b.colourOffset + sizeof(std::uint32_t)));
            glDrawElements(GL_POINTS, b.pointIndices, GL_UNSIGNED_INT,
                           Offset(size_t(b.lineIndices) * sizeof(std::uint32_t)));
        }
        if (m_bDrawLines && b.lineIndices > 0) {
            // Read from the first word, vertex i + 1 gets point i's colour. A merged segment from
            // 2 to 5 takes colours[5], point 4's, which merging required to equal point 2's.
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, Offset(b.colourOffset));
            // The line's colours are opaque: blending would give the same pixels, and a
            // software renderer would read back every one it draws.
            glDisable(GL_BLEND);
            glDrawElements(GL_LINES, b.lineIndices, GL_UNSIGNED_INT, Offset(0));
            glEnable(GL_BLEND);
        }
        glShadeModel(GL_SMOOTH);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // Left bound, the buffers would turn later client-side pointers into offsets.
        b.indices.release();
        b.vertices.release();
    }
    glPopMatrix();
}

void CGLScatterGraph::DrawOverlay(QPainter& painter)
{
    // The same rotation as in DrawScene, so the labels follow the axes while their text stays
    // upright.
    const GLMatrix rotation = SceneRotation(m_fAngleX, m_fAngleY);
    painter.setPen(QColor::fromRgbF(kAxisGrey, kAxisGrey, kAxisGrey));
    for (const AxisLabel& label : kAxisLabels) {
        double x = 0, y = 0;
        // A label without a position in the window is left out.
        if (ProjectPoint(rotation, label.at, x, y))
            painter.drawText(QPointF(x, y), QString::fromLatin1(label.text));
    }
}
