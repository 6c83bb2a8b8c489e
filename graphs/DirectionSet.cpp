/*
 * Minimises a function of several variables without derivatives, by Powell's direction set method.
 * MinimiseDirectionSet starts with the coordinate axes and minimises along each in turn;
 * LineMinimise does one such step by bracketing a minimum and then refining it with Brent's
 * method. One evaluation counter is passed by reference through all the layers. A failed line
 * search ends the whole run with the best point so far and without setting converged.
 */
#include "graphs/DirectionSet.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Limits three loops separately: the bracketing steps, Brent's steps and the passes over the
// directions.
constexpr int kMaxPasses = 1000;
constexpr double kGold = 1.618034;
constexpr double kGoldenSection = 0.381966;
// Relative to the position on the line, and about the square root of double precision; near a
// minimum the function is too flat to separate closer points.
constexpr double kLineTolerance = 1e-8;
constexpr double kTiny = 1e-10;
// The absolute part of the tolerances, needed where the position or the function value is 0.
constexpr double kZeroEpsilon = 1e-15;

// f along a line: f(p + s d), counting the evaluations.
class LineFunction {
public:
    // Keeps references to p and d, so neither may change while a search is using the object.
    LineFunction(const MinimiseObjective& f, const std::vector<double>& p, const std::vector<double>& d, int& count)
        : m_f(f), m_p(p), m_d(d), m_point(p.size()), m_count(count)
    {
    }
    double operator()(double s)
    {
        for (size_t i = 0; i < m_p.size(); ++i)
            m_point[i] = m_p[i] + s * m_d[i];
        ++m_count;
        return m_f(m_point);
    }

private:
    const MinimiseObjective& m_f;
    const std::vector<double>& m_p;
    const std::vector<double>& m_d;
    std::vector<double> m_point;
    int& m_count;
};

struct Bracket {
    double a, b, c; // b lies between a and c, with g(b) below g(a) and g(c)
};

// Walks downhill from 0 until the minimum is bracketed; false after 1000 steps or when
// the steps or values leave the finite numbers.
bool BracketMinimum(LineFunction& g, Bracket& out)
{
    double a = 0.0, b = 1e-4;
    double fa = g(a), fb = g(b);
    // Makes b the lower end, so the walk runs downhill from a through b; it may therefore go to
    // negative s.
    if (fb > fa) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    double c = b + kGold * (b - a), fc = g(c);
    // Equal values keep the walk going, so a function that is constant along the line ends in
    // false.
    for (int pass = 0; fb >= fc; ++pass) {
        // A function without a minimum along the line runs the steps out of range.
        if (pass >= kMaxPasses || !std::isfinite(c) || !std::isfinite(fc))
            return false;
        const double r = (b - a) * (fb - fc), q = (b - c) * (fb - fa);
        const double denominator = 2.0 * std::copysign(std::max(std::fabs(q - r), kTiny), q - r);
        // The vertex of the parabola through the three points. For (s - 3)^2 at 0, 1 and 2 the
        // values are 9, 4 and 1, so r = 3, q = 5 and u = 1 + 8/4 = 3.
        double u = b - ((b - c) * q - (b - a) * r) / denominator;
        // Limits how far one parabolic step may reach, since a nearly straight parabola has its
        // vertex very far away.
        const double ulim = b + 10.0 * (c - b);
        double fu = 0.0;
        bool evaluated = false;
        // The vertex lies between b and c. Either it is lower than c, or it is higher than b and
        // closes the bracket on that side; otherwise it was no help and a golden step follows.
        if ((b - u) * (u - c) > 0.0) {
            fu = g(u);
            if (fu < fc) {
                out = {b, u, c};
                return true;
            }
            if (fu > fb) {
                out = {a, b, u};
                return true;
            }
            u = c + kGold * (c - b);
        } else if ((c - u) * (u - ulim) > 0.0) {
            fu = g(u);
            evaluated = true;
            // Still falling at u, so the points move up and a further step is tried. If not, u
            // becomes the new c and its value is reused.
            if (fu < fc) {
                b = c;
                fb = fc;
                c = u;
                fc = fu;
                u = c + kGold * (c - b);
                evaluated = false;
            }
        } else if ((u - ulim) * (ulim - c) >= 0.0) {
            u = ulim;
        } else {
            u = c + kGold * (c - b);
        }
        if (!evaluated)
            fu = g(u);
        // Drops the oldest point; the three stay in order along the line.
        a = b;
        fa = fb;
        b = c;
        fb = fc;
        c = u;
        fc = fu;
    }
    out = {a, b, c};
    return true;
}

// Brent's search between the outer points of the bracket; false after 1000 steps.
bool BrentMinimum(LineFunction& g, const Bracket& bracket, double& xmin, double& fmin)
{
    // The bracket may run in either direction, and the search needs its ends in ascending order.
    double lower = std::min(bracket.a, bracket.c), upper = std::max(bracket.a, bracket.c);
    double x = lower + kGoldenSection * (upper - lower);
    // x is the best point so far, w the second best and v the previous w. d is the latest step and
    // e the one before it.
    double w = x, v = x;
    double fx = g(x), fw = fx, fv = fx;
    double d = 0.0, e = 0.0;
    for (int step = 0; step < kMaxPasses; ++step) {
        const double xm = 0.5 * (lower + upper);
        const double tol1 = kLineTolerance * std::fabs(x) + kZeroEpsilon, tol2 = 2.0 * tol1;
        // Ends when both ends of the interval lie within tol2 of x, not merely when the steps get
        // small.
        if (std::fabs(x - xm) <= tol2 - 0.5 * (upper - lower)) {
            xmin = x;
            fmin = fx;
            return true;
        }
        bool golden = true;
        // e starts at 0, so the first step is a golden section; a parabola needs points that are
        // spread out.
        if (std::fabs(e) > tol1) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0)
                p = -p;
            q = std::fabs(q);
            const double previous = e;
            e = d;
            // The parabola's step is taken when it falls inside and shrinks fast enough.
            if (!(std::fabs(p) >= std::fabs(0.5 * q * previous) || p <= q * (lower - x) || p >= q * (upper - x))) {
                d = p / q;
                const double u = x + d;
                // Too near an end, the function would be evaluated almost where it is already
                // known, so the step becomes tol1 towards the middle.
                if (u - lower < tol2 || upper - u < tol2)
                    d = std::copysign(tol1, xm - x);
                golden = false;
            }
        }
        if (golden) {
            // Steps into the larger part. From 0 to 1 with x = 0.381966, e is 0.618034 and d is
            // 0.236068, so u is 0.618034.
            e = x >= xm ? lower - x : upper - x;
            d = kGoldenSection * e;
        }
        // Moves at least tol1, since a nearer point would tell nothing new.
        const double u = std::fabs(d) >= tol1 ? x + d : x + std::copysign(tol1, d);
        const double fu = g(u);
        // The old best point becomes an end of the interval. When u is worse, u itself becomes the
        // end and may still replace w or v below.
        if (fu <= fx) {
            (u >= x ? lower : upper) = x;
            v = w;
            w = x;
            x = u;
            fv = fw;
            fw = fx;
            fx = fu;
        } else {
            (u < x ? lower : upper) = u;
            if (fu <= fw || w == x) {
                v = w;
                w = u;
                fv = fw;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return false;
}

// Moves p to the minimum of f along d; false, leaving p, when the search fails.
bool LineMinimise(const MinimiseObjective& f, std::vector<double>& p, const std::vector<double>& d, double& fret,
                  int& count)
{
    LineFunction g(f, p, d, count);
    Bracket bracket{};
    double s = 0.0, fs = 0.0;
    // The bracket must exist before Brent's search starts, and p moves only when both have
    // succeeded.
    if (!BracketMinimum(g, bracket) || !BrentMinimum(g, bracket, s, fs))
        return false;
    for (size_t i = 0; i < p.size(); ++i)
        p[i] += s * d[i];
    fret = fs;
    return true;
}

} // namespace

MinimiseResult MinimiseDirectionSet(const MinimiseObjective& f, std::vector<double> start, double ftol)
{
    const size_t n = start.size();
    MinimiseResult result;
    // An alias of the result, so each return carries the current point.
    std::vector<double>& p = result.x;
    p = std::move(start);
    std::vector<std::vector<double>> directions(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        directions[i][i] = 1.0;
    int& count = result.evaluations;
    double fret = f(p);
    ++count;
    std::vector<double> pt(n), ptt(n), xit(n);
    for (; result.iterations < kMaxPasses; ++result.iterations) {
        const double fp = fret;
        pt = p;
        double del = 0.0;
        size_t ibig = 0;
        for (size_t i = 0; i < n; ++i) {
            const double fptt = fret;
            if (!LineMinimise(f, p, directions[i], fret, count)) {
                result.value = fret;
                return result;
            }
            // Remembers the direction with the largest drop in this pass, the candidate for
            // replacement below.
            if (std::fabs(fptt - fret) > del) {
                del = std::fabs(fptt - fret);
                ibig = i;
            }
        }
        // Tested after the whole pass: a direction that gains little says nothing of the others.
        if (ftol * std::fabs(fret) + kZeroEpsilon > std::fabs(fret - fp)) {
            // With ftol 1e-6 and a value of 2, a pass that gains less than about 2e-6 ends the
            // search. The pass that converges is not added to iterations.
            result.converged = true;
            break;
        }
        for (size_t j = 0; j < n; ++j) {
            // xit is the pass's whole displacement and ptt the point as far again beyond p: from
            // (0, 0) to (1, 2) it is (2, 4).
            xit[j] = p[j] - pt[j];
            ptt[j] = p[j] + xit[j];
        }
        const double fptt = f(ptt);
        ++count;
        if (fptt < fret) {
            // Powell's test of whether the new direction is worth having. With fp 10, fret 4, fptt
            // 3 and del 4, t = 2 * 5 * 4 - 4 * 49 = -156, so it is taken.
            const double t = 2.0 * (fp - 2.0 * fret + fptt) * (fp - fret - del) * (fp - fret - del) -
                             del * (fp - fptt) * (fp - fptt);
            if (t < 0.0) {
                if (!LineMinimise(f, p, xit, fret, count)) {
                    result.value = fret;
                    return result;
                }
                // Replacing the direction of the largest drop, which xit mostly repeats, helps
                // keep the set from becoming linearly dependent.
                directions[ibig] = xit;
            }
        }
    }
    result.value = fret;
    return result;
}
