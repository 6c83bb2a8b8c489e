/*
 * Renders a 3-D scene into an offscreen framebuffer, reads it back as an image and paints that on
 * an ordinary widget; the rotatable form turns the scene by mouse or timer. The context is made on
 * first use by HasGL, and later GL work runs inside WithContext, which makes it current. A paint
 * goes through GrabFrame and RenderFrame to DrawScene, and DrawOverlay then paints on the finished
 * image. SyncSize brings size, aspect, viewport and projection up to date before a frame.
 * m_projection holds a copy of the loaded projection so that overlay points land where the scene
 * draws them.
 */
#include "graphs/OpenGLWnd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QSurfaceFormat>
#include <QTimerEvent>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Members are destroyed last to first, so the surface goes before the context. The frame is
// released earlier, by the window's destructor, while the context is current.
struct COpenGLWnd::Context {
    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
};

namespace {

QSurfaceFormat CompatibilityFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The scene uses glBegin, matrix stacks and display lists, which a core profile does not have.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    return format;
}

// Why a context made in this format cannot serve, or empty when it can.
QString ContextProblem(QOpenGLContext& context, QOffscreenSurface& surface)
{
    if (!context.create())
        return QStringLiteral("no OpenGL context can be made on this display");
    // The surface takes the format the context really got, which may differ from the one
    // requested.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return QStringLiteral("the OpenGL context cannot draw off the screen");
    QString problem;
    if (context.isOpenGLES())
        problem = QStringLiteral("only OpenGL ES is available, and the 3-D graphs need desktop OpenGL");
    else if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects())
        problem = QStringLiteral("the OpenGL driver has no framebuffer objects");
    // The context is left not current, so a caller that goes on to use it must make it current
    // again.
    context.doneCurrent();
    return problem;
}

// A software renderer (Mesa's llvmpipe, wherever there is no graphics card) allocates
// its working memory for every frame and frees it at the end: megabytes for a dense
// scene. The C library would hand that back to the system each time and fault it in
// afresh for the next frame, which costs more than drawing the frame. Kept, it is
// reused.
void KeepFrameMemory()
{
#ifdef __GLIBC__
    static const bool kept = [] {
        constexpr int kKeep = 32 * 1024 * 1024; // the library's largest mapping threshold
        // Blocks under 32 MiB then come from the heap instead of mappings of their own, and the
        // heap's free top goes back to the system only beyond 64 MiB. Both settings are needed:
        // either path alone would still return the memory after a frame.
        return mallopt(M_MMAP_THRESHOLD, kKeep) == 1 && mallopt(M_TRIM_THRESHOLD, 2 * kKeep) == 1;
    }();
    (void)kept;
#endif
}

} // namespace

COpenGLWnd::COpenGLWnd(QWidget* parent) : QWidget(parent)
{
    // The frame covers the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

COpenGLWnd::~COpenGLWnd()
{
    // WithContext would make a context if there were none, so a window that never drew skips this.
    // Lists and framebuffer belong to the context and are deleted while it is current.
    if (m_pGL)
        WithContext([this] {
            for (unsigned list : m_displayLists)
                glDeleteLists(list, 1);
            m_pGL->frame.reset();
        });
}

bool COpenGLWnd::OpenGLAvailable(QString* reason)
{
    // A throwaway context is tried once per process and the answer kept; an empty text means that
    // it worked.
    static const QString problem = [] {
        QOpenGLContext context;
        context.setFormat(CompatibilityFormat());
        QOffscreenSurface surface;
        return ContextProblem(context, surface);
    }();
    if (reason)
        *reason = problem;
    return problem.isEmpty();
}

bool COpenGLWnd::HasGL()
{
    if (m_pGL)
        return true;
    if (m_bTriedGL)
        return false;
    // Set before the attempt, so that a failure is remembered and not repeated at every paint;
    // m_strProblem keeps the reason.
    m_bTriedGL = true;
    if (!OpenGLAvailable(&m_strProblem))
        return false;
    auto gl = std::make_unique<Context>();
    int colourOption = 0, depthOption = 0, doubleBuffer = 1;
    // A virtual call, like InitGL below: both reach a derived class's version because the context
    // is made on first use and not in the constructor.
    GetPixelFormatOptions(colourOption, depthOption, doubleBuffer);
    QSurfaceFormat format = CompatibilityFormat();
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    // The default options 2, 0 and 1 ask for 8 alpha bits, 32 depth bits and double buffering; a
    // colour option of 4 would ask for no alpha.
    format.setAlphaBufferSize(colourOption >= 0 && colourOption <= 3 ? 8 : 0);
    format.setDepthBufferSize(depthOption == 0 || depthOption == 1 ? 32 : 16);
    format.setSwapBehavior(doubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    gl->context.setFormat(format);
    m_strProblem = ContextProblem(gl->context, gl->surface);
    if (!m_strProblem.isEmpty() || !gl->context.makeCurrent(&gl->surface))
        return false;
    // Must come before InitGL and ResizeViewport: LoadProjection goes through WithContext, which
    // would fail while m_pGL is null and the attempt already marked as made.
    m_pGL = std::move(gl);
    KeepFrameMemory();
    InitGL();
    // A size that arrived before the context existed was only stored, so its viewport and
    // projection are set now.
    if (m_nWidth > 0 && m_nHeight > 0)
        ResizeViewport(m_nWidth, m_nHeight);
    m_pGL->context.doneCurrent();
    return true;
}

bool COpenGLWnd::WithContext(const std::function<void()>& work)
{
    if (!HasGL())
        return false;
    // A nested call runs the work directly. Releasing the context at its end would leave the outer
    // work without one, as when SyncSize reaches LoadProjection through ResizeViewport.
    if (QOpenGLContext::currentContext() == &m_pGL->context) {
        work();
        return true;
    }
    if (!m_pGL->context.makeCurrent(&m_pGL->surface))
        return false;
    work();
    m_pGL->context.doneCurrent();
    return true;
}

void COpenGLWnd::GetPixelFormatOptions(int& colourOption, int& depthOption, int& doubleBuffer)
{
    colourOption = 2;
    depthOption = 0;
    doubleBuffer = 1;
}

void COpenGLWnd::InitGL()
{
    glEnable(GL_DEPTH_TEST);
    glClearColor(GetRValue(m_clearColour) / 255.0f, GetGValue(m_clearColour) / 255.0f,
                 GetBValue(m_clearColour) / 255.0f, 1.0f);
    glClearDepth(1.0);
}

QSize COpenGLWnd::FramePixels() const
{
    const qreal ratio = devicePixelRatioF();
    // Rounds to the nearest pixel: a width of 101 at ratio 1.5 is 151.5 and becomes 152.
    return {int(m_nWidth * ratio + 0.5), int(m_nHeight * ratio + 0.5)};
}

void COpenGLWnd::SetFullViewport()
{
    const QSize pixels = FramePixels();
    glViewport(0, 0, pixels.width(), pixels.height());
}

void COpenGLWnd::LoadProjection(const GLMatrix& projection)
{
    // Kept even when there is no GL to load it into.
    m_projection = projection;
    WithContext([&projection] {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(projection.m.data());
        // Back to the model view, so that the transforms of the scene do not change the
        // projection.
        glMatrixMode(GL_MODELVIEW);
    });
}

void COpenGLWnd::ResizeViewport(int /*width*/, int /*height*/)
{
    // Needs the context current; HasGL and SyncSize call it that way. The size comes from the
    // members, which are set beforehand.
    SetFullViewport();
    LoadProjection(DefaultProjection(m_dAspect));
}

void COpenGLWnd::SetProjection(std::int32_t perspective)
{
    m_bPerspective = perspective;
    LoadProjection(SceneProjection(perspective != 0, m_dAspect));
    update();
}

void COpenGLWnd::DrawScene()
{
    // Three axes with arrowheads: X red, Y green, Z blue. Each arrowhead's two strokes
    // lean back along the axis and out across it, in Y for X and Z, in X for Y.
    const int across[3] = {1, 0, 1};
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        float tip[3] = {0, 0, 0}, stroke[3] = {0, 0, 0};
        tip[axis] = 1.0f;
        glColor3f(axis == 0, axis == 1, axis == 2);
        glVertex3f(0, 0, 0);
        glVertex3fv(tip);
        // For X the strokes run from (1, 0, 0) to (0.9, 0.1, 0) and (0.9, -0.1, 0).
        for (float side : {0.1f, -0.1f}) {
            stroke[axis] = 0.9f;
            stroke[across[axis]] = side;
            glVertex3fv(tip);
            glVertex3fv(stroke);
        }
    }
    glEnd();
}

void COpenGLWnd::SetClearColour(COLORREF colour)
{
    // Stored first because WithContext may make the context here, and InitGL then reads this
    // member.
    m_clearColour = colour;
    WithContext([colour] {
        glClearColor(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f, 1.0f);
    });
    update();
}

unsigned COpenGLWnd::NewDisplayList()
{
    // Needs the context current. A result of 0 means that no list was made, and it is not recorded
    // for deletion.
    const unsigned list = glGenLists(1);
    if (list)
        m_displayLists.push_back(list);
    return list;
}

bool COpenGLWnd::ProjectPoint(const GLMatrix& modelView, const GLVector& point, double& x, double& y) const
{
    // The result is in widget units, not device pixels, which suits a painter on a frame that
    // carries the device pixel ratio.
    return ProjectToWindow(m_projection, modelView, point, m_nWidth, m_nHeight, x, y);
}

bool COpenGLWnd::SyncSize()
{
    const int w = width(), h = height();
    // An empty size would divide by zero in the aspect, so the last usable size stays.
    if (w < 1 || h < 1)
        return false;
    if (w != m_nWidth || h != m_nHeight) {
        m_nWidth = w;
        m_nHeight = h;
        m_dAspect = double(w) / double(h);
        // A resize alone does not make the context; HasGL applies the stored size later.
        if (m_pGL)
            WithContext([this] { ResizeViewport(m_nWidth, m_nHeight); });
    }
    return true;
}

void COpenGLWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (SyncSize())
        update();
}

QImage COpenGLWnd::RenderFrame()
{
    // One frame at a time, whichever window asks.
    static bool painting = false;
    // The flag is shared by all windows, so a request made during another frame gets a null image,
    // which paintEvent does not draw.
    if (painting || !HasGL() || !SyncSize())
        return {};
    painting = true;
    const QSize pixels = FramePixels();
    QImage image;
    WithContext([&] {
        if (!m_pGL->frame || m_pGL->frame->size() != pixels) {
            m_pGL->frame.reset();
            m_pGL->frame = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::Depth);
            // The frame's size can change with the device pixel ratio alone, when SyncSize sees no
            // new size and leaves the viewport as it was.
            SetFullViewport();
        }
        m_pGL->frame->bind();
        // Clears while alpha may still be written, which sets it to 1 throughout; the mask then
        // protects it from the scene.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Blending must not make the frame itself translucent.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        DrawScene();
        // glClear obeys the mask too, so without this the next clear would leave alpha untouched.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glFinish();
        image = m_pGL->frame->toImage();
        m_pGL->frame->release();
    });
    painting = false;
    ++m_nFrames;
    // At ratio 2 an image 800 pixels wide is then painted 400 units wide and fits the widget.
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

QImage COpenGLWnd::GrabFrame()
{
    QImage frame = RenderFrame();
    if (!frame.isNull()) {
        QPainter painter(&frame);
        DrawOverlay(painter);
    }
    return frame;
}

void COpenGLWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!HasGL()) {
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("The 3-D view cannot be drawn: %1.").arg(m_strProblem));
        return;
    }
    const QImage frame = GrabFrame();
    if (!frame.isNull())
        painter.drawImage(0, 0, frame);
}

bool COpenGLWnd::CopyToClipboard()
{
    const QImage frame = GrabFrame();
    // Integer division cuts the width down: 803 becomes 800, and 3 becomes 0, which is refused
    // below like a null frame.
    const int width = frame.width() / 4 * 4;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (frame.isNull() || width < 4 || !clipboard)
        return false;
    QImage copy = frame.copy(0, 0, width, frame.height()).convertToFormat(QImage::Format_RGB888);
    // The pixels are copied at full resolution, and ratio 1 makes the pixel count the image's size
    // wherever it is pasted.
    copy.setDevicePixelRatio(1.0);
    clipboard->setImage(copy);
    return true;
}

// ---- Rotation ----

void CRotatableGLWnd::SetRotationTimer()
{
    // Stops a running timer first, so that there is never more than one and a new period takes
    // effect. A hidden window only notes that it should start when shown.
    KillRotationTimer();
    if (isVisible())
        m_nTimerId = startTimer(m_nTimerPeriod);
    else
        m_bResumeTimer = true;
}

void CRotatableGLWnd::KillRotationTimer()
{
    if (m_nTimerId)
        killTimer(m_nTimerId);
    m_nTimerId = 0;
    // Also drops a pending restart, so a rotation stopped while hidden stays stopped.
    m_bResumeTimer = false;
}

void CRotatableGLWnd::showEvent(QShowEvent* event)
{
    COpenGLWnd::showEvent(event);
    if (m_bResumeTimer)
        SetRotationTimer();
}

void CRotatableGLWnd::hideEvent(QHideEvent* event)
{
    COpenGLWnd::hideEvent(event);
    // A view nobody sees does not turn.
    if (m_nTimerId) {
        KillRotationTimer();
        // Must follow KillRotationTimer, which clears this flag.
        m_bResumeTimer = true;
    }
}

void CRotatableGLWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_nRotationMode != ROTATE_MOUSE)
        return;
    m_nLastX = event->position().toPoint().x();
    m_nLastY = event->position().toPoint().y();
    setCursor(Qt::SizeAllCursor);
    m_bDragging = 1;
}

void CRotatableGLWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return;
    const QPoint at = event->position().toPoint();
    // Each move passes on only the distance since the last one: from 100 to 107 and then 112 gives
    // 7 and 5.
    DragRotation(at.x() - m_nLastX, at.y() - m_nLastY, m_fAngleX, m_fAngleY);
    m_nLastX = at.x();
    m_nLastY = at.y();
    update();
}

void CRotatableGLWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_nLastX = m_nLastY = 0;
    setCursor(Qt::ArrowCursor);
    m_bDragging = 0;
}

void CRotatableGLWnd::timerEvent(QTimerEvent* event)
{
    // Ticks of other timers go to the base class; an id of 0 means that no rotation timer runs.
    if (event->timerId() != m_nTimerId || m_nTimerId == 0) {
        COpenGLWnd::timerEvent(event);
        return;
    }
    // With the default step of -1 degree every 20 ms, a full turn takes 360 ticks, about 7.2
    // seconds.
    TickRotation(m_nRotationMode, m_fStep, m_fAngleX, m_fAngleY);
    // Repaints coalesce: however slow a frame, ticks never queue frames behind it.
    update();
}
