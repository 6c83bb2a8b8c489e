// A set of 3-D points, or the line through them, in a unit cube with labelled axes, on a
// rotatable OpenGL window. Each point has its own colour; points outside the axis bounds
// are hidden, and a segment touching one is left out. The bounds are the owner's or
// follow the data, axis by axis, to five significant digits.
#pragma once

#include "graphs/OpenGLWnd.h"

#include <cstdint>
#include <memory>

class CGLScatterGraph : public CRotatableGLWnd {
    Q_OBJECT
public:
    explicit CGLScatterGraph(QWidget* parent = nullptr);
    ~CGLScatterGraph() override;

    // The arrays are the owner's and must outlive their use here; colours may be null,
    // and the scene is then drawn in one colour.
    void SetData(int count, const float* x, const float* y, const float* z, const COLORREF* colours);
    // The owner changed values in its arrays in place: the next frame takes them up. New
    // arrays, another count, mask or bounds are seen without it.
    void TraceChanged();
    // How many times the scene's vertex and index buffers were filled: once for each
    // change of the scene, never for a frame that only turns it.
    int TraceUploads() const { return m_nUploads; }
    // Sets the bounds of the autoscaled axes from the data and repaints.
    void AutoscaleBounds();
    AxisBounds Bounds() const;

    void InitGL() override;
    void ResizeViewport(int width, int height) override;
    void DrawScene() override;

    float m_fMaxX = 1.0f, m_fMaxY = 1.0f, m_fMaxZ = 1.0f;
    float m_fMinX = 0.0f, m_fMinY = 0.0f, m_fMinZ = 0.0f;
    std::int32_t m_bAutoscaleX = 1, m_bAutoscaleY = 1, m_bAutoscaleZ = 1;
    std::int32_t m_nCount = 0;
    const float* m_pX = nullptr;
    const float* m_pY = nullptr;
    const float* m_pZ = nullptr;
    const COLORREF* m_pColours = nullptr;
    const std::uint8_t* m_pMask = nullptr; // when set, only points marked 1 are shown
    std::int32_t m_bPreserveState = 0;     // keep all GL state and the matrix around the axes
    unsigned m_nAxesList = 0;
    float m_fPointSize = 3.0f;
    std::uint8_t m_bDrawLines = 0;
    std::uint8_t m_bDrawPoints = 1;

protected:
    // The axis letters, where the axes end.
    void DrawOverlay(QPainter& painter) override;

private:
    // What the buffers were filled from; a frame whose scene differs fills them again.
    struct SceneKey {
        ScatterPoints points;
        AxisBounds bounds;
        float tolerance = 0.0f; // of the lines' simplification, in scene units
        bool operator==(const SceneKey& other) const;
    };
    struct Buffers;

    void CompileAxes();
    ScatterPoints Points() const;
    SceneKey Key() const;
    // Fills the buffers when the scene changed since they were filled; false when there
    // are none to draw from.
    bool UploadScene();

    std::unique_ptr<Buffers> m_pBuffers; // made with the context
    SceneKey m_uploaded;
    bool m_bStale = true;
    int m_nUploads = 0;
};

// The scatter graph the 3-D phase plane shows.
class CGLSelectableScatterGraph : public CGLScatterGraph {
    Q_OBJECT
public:
    explicit CGLSelectableScatterGraph(QWidget* parent = nullptr) : CGLScatterGraph(parent) {}
};
