// The geometry of the 3-D graphs, kept free of OpenGL so that it can be checked as plain
// arithmetic: the matrices the windows load, the projection of a point into the window,
// rotation by mouse and timer, the view presets, the five-digit autoscale of the axes,
// and the vertex arrays of a scatter scene with the points outside the bounds left out.
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <vector>

// A 4 x 4 matrix stored column by column, as OpenGL loads it.
struct GLMatrix {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double At(int row, int column) const { return m[size_t(column * 4 + row)]; }
    double& At(int row, int column) { return m[size_t(column * 4 + row)]; }
};
GLMatrix operator*(const GLMatrix& a, const GLMatrix& b);

struct GLVector {
    double x = 0, y = 0, z = 0;
};

// The matrices of the fixed-function calls of the same names.
GLMatrix PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
GLMatrix OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
GLMatrix TranslationMatrix(double x, double y, double z);
// A rotation by the angle about the X axis (axis 0) or the Y axis (axis 1).
GLMatrix RotationMatrix(double degrees, int axis);

// The window base's own projection: 40 degrees of field, near 0.1, far 10, the scene
// pushed 4 units away.
GLMatrix DefaultProjection(double aspect);
// The projection of a scene: perspective of 25 degrees (near 1, far 15) or orthographic
// (-1 .. 1 across, 2 .. 10 deep), the scene pushed 4 units away.
GLMatrix SceneProjection(bool perspective, double aspect);
// The model view of a rotated scene: about X first, then about Y.
GLMatrix SceneRotation(float angleX, float angleY);

// Where a point lands in a window of width x height pixels, y counted downward; false
// when it lies behind the eye or the matrices send it nowhere.
bool ProjectToWindow(const GLMatrix& projection, const GLMatrix& modelView, const GLVector& point, int width,
                     int height, double& windowX, double& windowY);

// Rotation of a scene, in degrees. A drag turns a third of a degree per pixel, about Y
// for horizontal motion and about X for vertical. A timer tick turns about Y in mode
// ROTATE_AUTO_Y and about X otherwise, wrapping within (-360, 360).
enum RotationMode : std::int32_t { ROTATE_NONE = 0, ROTATE_MOUSE = 1, ROTATE_AUTO_Y = 2, ROTATE_AUTO_X = 3 };
void DragRotation(int dx, int dy, float& angleX, float& angleY);
void TickRotation(std::int32_t mode, float step, float& angleX, float& angleY);

struct ViewPreset {
    float angleX, angleY;
};
constexpr ViewPreset kPresetDefault{10.0f, -15.0f}; // from above right
constexpr ViewPreset kPresetSide{0.0f, -90.0f};     // Z across, Y up
constexpr ViewPreset kPresetFront{0.0f, 0.0f};      // X across, Y up
constexpr ViewPreset kPresetTop{90.0f, 0.0f};       // X across, Z up

// The bounds of an axis after autoscaling to five significant digits: the maximum
// rounded up, the minimum rounded down, at the step of the value's own magnitude. Zero
// stays zero; a value that is not finite gives the current bound back.
float AutoscaleUpper(double maximum, float current);
float AutoscaleLower(double minimum, float current);

// The three axes' bounds of a scatter scene.
struct AxisBounds {
    float min[3] = {0.0f, 0.0f, 0.0f};
    float max[3] = {1.0f, 1.0f, 1.0f};
};

// A coordinate within its bounds mapped onto -0.5 .. 0.5; an axis without span puts
// every point in the middle.
float NormalisedCoordinate(double value, float min, float max);

// The points of a scatter scene, in the owner's arrays (not owned).
struct ScatterPoints {
    int count = 0;
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    const COLORREF* colours = nullptr;  // one per point; none draws in one colour
    const std::uint8_t* mask = nullptr; // when given, only points marked 1 are shown
    COLORREF defaultColour = RGB(255, 255, 0);
};

// Shown when the mask allows it and every coordinate lies within its bounds, the
// bounds included.
bool PointVisible(const ScatterPoints& points, const AxisBounds& bounds, int i);

// The vertex arrays of one frame. vertices holds x, y, z per point in the unit cube (z
// pointing away from the viewer), 0 for hidden points. colours holds count + 1 RGBA
// words: colours[i + 1] is point i's colour and colours[0] repeats point 0's, so that
// the same array, read from its first word, gives each line-strip vertex the colour of
// the point before it: with flat shading a segment takes its second vertex's colour,
// and segment i -> i + 1 is drawn in point i's colour. runs lists the stretches of
// consecutive visible points as (first, count); a segment is drawn only between two
// visible points.
struct ScatterGeometry {
    std::vector<float> vertices;
    std::vector<std::uint32_t> colours;
    std::vector<std::pair<int, int>> runs;
};
void BuildScatterGeometry(const ScatterPoints& points, const AxisBounds& bounds, ScatterGeometry& out);

// The index lists of a scene's vertex arrays, made when the scene changes and drawn in
// one call each: lines holds the segments between consecutive visible points as pairs
// (drawn as separate lines, each in its second vertex's colour, as a strip would be),
// points every visible point. Consecutive segments of one colour whose points all lie
// within tolerance (scene units) of the straight segment from the first to the last are
// drawn as that one segment; a tolerance of 0 keeps every segment.
struct SceneIndices {
    std::vector<std::uint32_t> lines;
    std::vector<std::uint32_t> points;
};
void BuildSceneIndices(const ScatterGeometry& geometry, SceneIndices& out, float tolerance = 0.0f);

// The most pixels that one unit of a scene in the unit cube can span, at any turn, in a
// window of width x height pixels under the scene's projection: a tolerance of a fraction
// of a pixel divided by it keeps a simplified line within that fraction on the screen.
double ScenePixelsPerUnit(bool perspective, int width, int height);
// A COLORREF as the RGBA bytes OpenGL reads, opaque.
std::uint32_t GLColour(COLORREF colour);
