// The OpenGL window base of the 3-D graphs and its rotatable form.
//
// The scene is drawn with the fixed-function pipeline into a framebuffer object on an
// offscreen surface, and the finished frame is shown in an ordinary widget: a shown
// QOpenGLWidget crashes on platforms without a window-system context, whereas this works
// wherever a context can be made at all. Where none can, the window says so in place of
// the picture. Text over the scene is painted on the frame at projected points.
#pragma once

#include "graphs/GLGeometry.h"
#include "platform/Types.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

class COpenGLWnd : public QWidget {
    Q_OBJECT
public:
    explicit COpenGLWnd(QWidget* parent = nullptr);
    ~COpenGLWnd() override;

    // Whether this program can make an OpenGL context at all, and if not, why. Tried
    // once; cheap afterwards.
    static bool OpenGLAvailable(QString* reason = nullptr);

    // Projection of a scene: perspective when the flag is set, orthographic otherwise.
    virtual void SetProjection(std::int32_t perspective);
    // The scene's fixed state, built once when the context is made.
    virtual void InitGL();
    // Viewport and projection for a new size of the window.
    virtual void ResizeViewport(int width, int height);
    // Draws the scene into the cleared frame.
    virtual void DrawScene();
    // Colour option 0-3: 32 bits, otherwise 24; depth option 0-1: 32 bits, otherwise 16.
    virtual void GetPixelFormatOptions(int& colourOption, int& depthOption, int& doubleBuffer);

    void SetClearColour(COLORREF colour);
    // The frame as the window shows it, drawn now; a null image when there is no GL.
    QImage GrabFrame();
    // Puts the frame on the clipboard as a 24-bit image whose width is cut down to a
    // multiple of 4 pixels; false when there is nothing to copy.
    bool CopyToClipboard();
    // Makes the context on first use; false (with the reason in GLProblem) when none can be made.
    bool HasGL();
    QString GLProblem() const { return m_strProblem; }
    // Frames drawn so far.
    int FramesDrawn() const { return m_nFrames; }

    int m_nWidth = 0, m_nHeight = 0; // client size from the last resize
    double m_dAspect = 1.0;
    COLORREF m_clearColour = RGB(0, 0, 0);
    std::int32_t m_bPerspective = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Text and marks painted over the frame in window coordinates.
    virtual void DrawOverlay(QPainter& /*painter*/) {}
    // Runs work with the window's context current, making it current only when it is
    // not; false when there is no GL.
    bool WithContext(const std::function<void()>& work);
    // A new display list, deleted with the window.
    unsigned NewDisplayList();
    // Loads a projection and keeps it for projecting text.
    void LoadProjection(const GLMatrix& projection);
    // The frame buffer's size in device pixels, and the viewport covering it.
    QSize FramePixels() const;
    void SetFullViewport();
    // Where a scene point lands in the window, under the model view given.
    bool ProjectPoint(const GLMatrix& modelView, const GLVector& point, double& x, double& y) const;

    GLMatrix m_projection;

private:
    struct Context;
    // Takes the widget's present size as the client size; true when it is a usable size.
    bool SyncSize();
    QImage RenderFrame();

    std::unique_ptr<Context> m_pGL;
    std::vector<unsigned> m_displayLists;
    bool m_bTriedGL = false;
    QString m_strProblem;
    int m_nFrames = 0;
};

// A scene that turns about its X and Y axes, by dragging with the mouse (mode
// ROTATE_MOUSE) or one step per timer tick (modes ROTATE_AUTO_Y and ROTATE_AUTO_X). The
// owner sets the mode and starts or stops the timer; the timer rests while the window
// is hidden.
class CRotatableGLWnd : public COpenGLWnd {
    Q_OBJECT
public:
    explicit CRotatableGLWnd(QWidget* parent = nullptr) : COpenGLWnd(parent) {}

    // Starts the autorotation timer with the period, or stops it.
    void SetRotationTimer();
    void KillRotationTimer();
    bool RotationTimerRunning() const { return m_nTimerId != 0 || m_bResumeTimer; }

    float m_fAngleX = kPresetDefault.angleX;
    float m_fAngleY = kPresetDefault.angleY;
    std::int32_t m_nTimerPeriod = 20; // ms
    float m_fStep = -1.0f;            // degrees per tick
    std::int32_t m_nTimerId = 0;
    std::int32_t m_nRotationMode = ROTATE_NONE;
    std::int32_t m_bDragging = 0;
    std::int32_t m_nLastX = 0, m_nLastY = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_bResumeTimer = false; // stopped by hiding, to start again when shown
};
