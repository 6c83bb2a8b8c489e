#include "graphs/GLGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

GLMatrix operator*(const GLMatrix& a, const GLMatrix& b)
{
    GLMatrix r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.At(row, k) * b.At(k, column);
            r.At(row, column) = sum;
        }
    return r;
}

GLMatrix PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar)
{
    const double f = 1.0 / std::tan(fovyDegrees * std::numbers::pi / 360.0);
    GLMatrix r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.At(2, 3) = 2.0 * zFar * zNear / (zNear - zFar);
    r.At(3, 2) = -1.0;
    r.At(3, 3) = 0.0;
    return r;
}

GLMatrix OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar)
{
    GLMatrix r;
    r.At(0, 0) = 2.0 / (right - left);
    r.At(1, 1) = 2.0 / (top - bottom);
    r.At(2, 2) = -2.0 / (zFar - zNear);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

GLMatrix TranslationMatrix(double x, double y, double z)
{
    GLMatrix r;
    r.At(0, 3) = x;
    r.At(1, 3) = y;
    r.At(2, 3) = z;
    return r;
}

GLMatrix RotationMatrix(double degrees, int axis)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // The two coordinates that turn: y and z about X, z and x about Y.
    const int a = axis == 0 ? 1 : 2, b = axis == 0 ? 2 : 0;
    GLMatrix r;
    r.At(a, a) = c;
    r.At(a, b) = -s;
    r.At(b, a) = s;
    r.At(b, b) = c;
    return r;
}

GLMatrix DefaultProjection(double aspect)
{
    return PerspectiveMatrix(40.0, aspect, 0.1, 10.0) * TranslationMatrix(0, 0, -4);
}

namespace {
constexpr double kSceneFieldOfView = 25.0; // degrees, in perspective
constexpr double kSceneDistance = 4.0;     // from the eye to the cube's centre
} // namespace

GLMatrix SceneProjection(bool perspective, double aspect)
{
    const GLMatrix lens = perspective ? PerspectiveMatrix(kSceneFieldOfView, aspect, 1.0, 15.0)
                                      : OrthoMatrix(-1.0, 1.0, -1.0, 1.0, 2.0, 10.0);
    return lens * TranslationMatrix(0, 0, -kSceneDistance);
}

GLMatrix SceneRotation(float angleX, float angleY)
{
    return RotationMatrix(angleX, 0) * RotationMatrix(angleY, 1);
}

bool ProjectToWindow(const GLMatrix& projection, const GLMatrix& modelView, const GLVector& point, int width,
                     int height, double& windowX, double& windowY)
{
    const GLMatrix m = projection * modelView;
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = m.At(row, 0) * point.x + m.At(row, 1) * point.y + m.At(row, 2) * point.z + m.At(row, 3);
    if (!(clip[3] > 0.0))
        return false;
    windowX = (clip[0] / clip[3] + 1.0) / 2.0 * width;
    windowY = (1.0 - clip[1] / clip[3]) / 2.0 * height;
    return std::isfinite(windowX) && std::isfinite(windowY);
}

void DragRotation(int dx, int dy, float& angleX, float& angleY)
{
    angleY += float(dx) / 3.0f;
    angleX += float(dy) / 3.0f;
}

void TickRotation(std::int32_t mode, float step, float& angleX, float& angleY)
{
    if (mode == ROTATE_AUTO_Y)
        angleY = std::fmod(angleY + step, 360.0f);
    else
        angleX = std::fmod(angleX + step, 360.0f);
}

namespace {

// The power of ten that rounds value to five significant digits: value / step has five
// digits before the point. Counted as a multiplier when below one, so that the rounding
// of 10^-k itself does not push an exact value over the next step.
struct AutoscaleStep {
    double multiplier = 1.0; // value * multiplier / divisor is rounded
    double divisor = 1.0;
};
AutoscaleStep StepFor(double value)
{
    const int exponent = int(std::trunc(std::log10(std::fabs(value)) + 1.0)) - 5;
    AutoscaleStep step;
    if (exponent < 0)
        step.multiplier = std::pow(10.0, -exponent);
    else
        step.divisor = std::pow(10.0, exponent);
    return step;
}

float Rounded(double value, float current, double (*round)(double))
{
    if (!std::isfinite(value))
        return current;
    if (value == 0.0)
        return 0.0f;
    const AutoscaleStep s = StepFor(value);
    return float(round(value * s.multiplier / s.divisor) * s.divisor / s.multiplier);
}

} // namespace

float AutoscaleUpper(double maximum, float current)
{
    return Rounded(maximum, current, std::ceil);
}

float AutoscaleLower(double minimum, float current)
{
    return Rounded(minimum, current, std::floor);
}

float NormalisedCoordinate(double value, float min, float max)
{
    const double span = double(max) - double(min);
    if (!(span > 0.0))
        return 0.0f;
    return float((value - min) / span - 0.5);
}

bool PointVisible(const ScatterPoints& points, const AxisBounds& bounds, int i)
{
    if (points.mask && points.mask[i] != 1)
        return false;
    const float v[3] = {points.x[i], points.y[i], points.z[i]};
    for (int axis = 0; axis < 3; ++axis)
        if (!(v[axis] >= bounds.min[axis] && v[axis] <= bounds.max[axis]))
            return false; // also a NaN
    return true;
}

std::uint32_t GLColour(COLORREF colour)
{
    const std::uint8_t bytes[4] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void BuildScatterGeometry(const ScatterPoints& points, const AxisBounds& bounds, ScatterGeometry& out)
{
    const int n = points.x && points.y && points.z ? std::max(0, points.count) : 0;
    out.vertices.resize(size_t(n) * 3);
    out.colours.resize(size_t(n) + 1);
    out.runs.clear();
    const std::uint32_t single = GLColour(points.defaultColour);
    out.colours[0] = n > 0 && points.colours ? GLColour(points.colours[0]) : single;
    int runStart = -1;
    for (int i = 0; i < n; ++i) {
        out.colours[size_t(i) + 1] = points.colours ? GLColour(points.colours[i]) : single;
        float* v = &out.vertices[size_t(i) * 3];
        if (!PointVisible(points, bounds, i)) {
            v[0] = v[1] = v[2] = 0.0f;
            if (runStart >= 0)
                out.runs.emplace_back(runStart, i - runStart);
            runStart = -1;
            continue;
        }
        v[0] = NormalisedCoordinate(points.x[i], bounds.min[0], bounds.max[0]);
        v[1] = NormalisedCoordinate(points.y[i], bounds.min[1], bounds.max[1]);
        // Z points away from the viewer.
        v[2] = -NormalisedCoordinate(points.z[i], bounds.min[2], bounds.max[2]);
        if (runStart < 0)
            runStart = i;
    }
    if (runStart >= 0)
        out.runs.emplace_back(runStart, n - runStart);
}

namespace {

// How many segments at most become one: it bounds the work of a scene change.
constexpr int kMostMerged = 64;

// The squared distance of point p from the segment from a to b.
float DistanceSquaredToSegment(const float* p, const float* a, const float* b)
{
    const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const float length = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    float t = length > 0.0f ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float d[3] = {ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// Whether every point between first and last lies within the tolerance of the segment
// joining them.
bool StraightEnough(const std::vector<float>& vertices, int first, int last, float toleranceSquared)
{
    const float* a = &vertices[size_t(first) * 3];
    const float* b = &vertices[size_t(last) * 3];
    for (int k = first + 1; k < last; ++k)
        if (!(DistanceSquaredToSegment(&vertices[size_t(k) * 3], a, b) <= toleranceSquared))
            return false;
    return true;
}

} // namespace

void BuildSceneIndices(const ScatterGeometry& geometry, SceneIndices& out, float tolerance)
{
    out.lines.clear();
    out.points.clear();
    const float toleranceSquared = tolerance * tolerance;
    for (const auto& [first, count] : geometry.runs) {
        for (int i = first; i < first + count; ++i)
            out.points.push_back(std::uint32_t(i));
        const int last = first + count - 1;
        int from = first;
        while (from < last) {
            // Segment i -> i + 1 is drawn in point i's colour, colours[i + 1].
            int to = from + 1;
            while (tolerance > 0.0f && to < last && to + 1 - from <= kMostMerged &&
                   geometry.colours[size_t(to) + 1] == geometry.colours[size_t(from) + 1] &&
                   StraightEnough(geometry.vertices, from, to + 1, toleranceSquared))
                ++to;
            out.lines.push_back(std::uint32_t(from));
            out.lines.push_back(std::uint32_t(to));
            from = to;
        }
    }
}

double ScenePixelsPerUnit(bool perspective, int width, int height)
{
    if (!perspective) // -1 .. 1 across the window each way
        return std::max(width, height) / 2.0;
    // At depth d and off the axis by s, a step of one unit moves the picture by at most
    // sqrt(1 + (s / d)^2) / d of the lens's unit; a point of the turned cube lies at
    // least the distance less r deep and at most r off the axis (r = half the cube's
    // diagonal).
    const double r = std::sqrt(3.0) / 2.0;
    const double nearest = kSceneDistance - r;
    const double lens = 1.0 / std::tan(kSceneFieldOfView * std::numbers::pi / 360.0);
    return height / 2.0 * lens / nearest * std::sqrt(1.0 + (r / nearest) * (r / nearest));
}
