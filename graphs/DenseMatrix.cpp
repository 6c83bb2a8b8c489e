/*
 * Implements the shared tables by counting the handles on each body and recycling bodies through
 * one pool. A new matrix takes a body from the pool, copies only raise its count, MutableData
 * splits off a private copy while others share it, and the last Release hands the body back. The
 * counts and the pool have no locking, so matrices must be used from one thread at a time. The row
 * sort detaches once and then works directly on the values.
 */
#include "graphs/DenseMatrix.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A body retired while four are waiting is freed at once.
constexpr size_t kCachedBodies = 4;

// Bodies with at least one handle, and retired bodies kept for reuse while any lives.
struct BodyPool {
    int live = 0;
    std::vector<CDenseMatrix::Body*> retired;

    ~BodyPool() { FreeRetired(); }

    // Reuses a body only if both dimensions match, so a 2 x 3 body does not serve for 3 x 2. The
    // values are left over or uninitialised; the caller must write them all.
    CDenseMatrix::Body* Take(int rows, int cols)
    {
        ++live;
        const auto same = std::find_if(retired.begin(), retired.end(), [rows, cols](const CDenseMatrix::Body* b) {
            return b->rows == rows && b->cols == cols;
        });
        if (same != retired.end()) {
            // Read before the erase, which invalidates the iterator.
            CDenseMatrix::Body* body = *same;
            retired.erase(same);
            body->refs = 1;
            return body;
        }
        auto body = std::make_unique<CDenseMatrix::Body>();
        // Multiplied as size_t so that the int product cannot overflow; the result must still fit
        // 32 bits.
        body->count = std::uint32_t(size_t(rows) * size_t(cols));
        body->data = new double[body->count];
        body->rows = rows;
        body->cols = cols;
        body->refs = 1;
        return body.release();
    }

    void Retire(CDenseMatrix::Body* body)
    {
        --live;
        if (retired.size() < kCachedBodies)
            retired.push_back(body);
        else
            Free(body);
        // Tested after the body is stored, so the last matrix to go empties the cache, its own
        // body included.
        if (live == 0)
            FreeRetired();
    }

    static void Free(CDenseMatrix::Body* body)
    {
        delete[] body->data;
        delete body;
    }

    void FreeRetired()
    {
        for (CDenseMatrix::Body* body : retired)
            Free(body);
        retired.clear();
    }
};

BodyPool& Pool()
{
    // Built on first use, so a matrix constructed during static initialisation finds it ready.
    static BodyPool pool;
    return pool;
}

void SwapRows(double* data, int cols, int a, int b)
{
    std::swap_ranges(data + a * cols, data + (a + 1) * cols, data + b * cols);
}

// Straight insertion of the rows [lo, hi].
void InsertionSortRows(double* data, int cols, int col, int lo, int hi)
{
    // Whole rows are exchanged, one place at a time. The strict comparison stops at equal keys.
    for (int i = lo + 1; i <= hi; ++i)
        for (int j = i; j > lo && data[(j - 1) * cols + col] > data[j * cols + col]; --j)
            SwapRows(data, cols, j - 1, j);
}

} // namespace

CDenseMatrix::CDenseMatrix(int rows, int cols, double fill)
{
    if (rows <= 0 || cols <= 0)
        return;
    m_pBody = Pool().Take(rows, cols);
    // A reused body still holds the values of its former matrix.
    std::fill(m_pBody->data, m_pBody->data + m_pBody->count, fill);
}

CDenseMatrix::CDenseMatrix(const CDenseMatrix& other) : m_pBody(other.m_pBody)
{
    if (m_pBody)
        ++m_pBody->refs;
}

CDenseMatrix::CDenseMatrix(CDenseMatrix&& other) noexcept : m_pBody(std::exchange(other.m_pBody, nullptr)) {}

CDenseMatrix& CDenseMatrix::operator=(const CDenseMatrix& other)
{
    // Counted before Release: in a self-assignment with one handle the count would otherwise reach
    // 0 and the body would be retired while still needed.
    if (other.m_pBody)
        ++other.m_pBody->refs;
    Release();
    m_pBody = other.m_pBody;
    return *this;
}

CDenseMatrix& CDenseMatrix::operator=(CDenseMatrix&& other) noexcept
{
    // Moving a matrix onto itself would release the body and then take the null left behind.
    if (this != &other) {
        Release();
        m_pBody = std::exchange(other.m_pBody, nullptr);
    }
    return *this;
}

CDenseMatrix::~CDenseMatrix()
{
    Release();
}

void CDenseMatrix::Release()
{
    if (m_pBody && --m_pBody->refs == 0)
        Pool().Retire(m_pBody);
    m_pBody = nullptr;
}

int CDenseMatrix::Rows() const
{
    return m_pBody ? m_pBody->rows : 0;
}

int CDenseMatrix::Cols() const
{
    return m_pBody ? m_pBody->cols : 0;
}

int CDenseMatrix::Refs() const
{
    return m_pBody ? m_pBody->refs : 0;
}

double* CDenseMatrix::MutableData()
{
    if (!m_pBody)
        return nullptr;
    // The count is above 1 here, so lowering it leaves the old body with an owner and nothing to
    // retire. A pointer returned earlier is not protected: after the handle is copied, writing
    // through it changes both.
    if (m_pBody->refs > 1) {
        Body* copy = Pool().Take(m_pBody->rows, m_pBody->cols);
        std::copy(m_pBody->data, m_pBody->data + m_pBody->count, copy->data);
        --m_pBody->refs;
        m_pBody = copy;
    }
    return m_pBody->data;
}

int CDenseMatrix::CachedBodies()
{
    return int(Pool().retired.size());
}

void SortRowsByColumn(CDenseMatrix& matrix, int col)
{
    const int rows = matrix.Rows(), cols = matrix.Cols();
    // Returns before MutableData, so a call with nothing to sort does not detach a shared body.
    if (rows < 2 || col < 0 || col >= cols)
        return;
    double* data = matrix.MutableData();
    const auto key = [data, cols, col](int row) { return data[row * cols + col]; };
    // The larger part waits on the stack while the smaller one is sorted, so the stack
    // holds at most log2(rows) ranges.
    std::vector<std::pair<int, int>> pending;
    int lo = 0, hi = rows - 1;
    for (;;) {
        // Ranges of up to seven rows are finished by insertion, which also guarantees the
        // partition below at least eight rows and distinct positions for its samples.
        if (hi - lo + 1 <= 7) {
            InsertionSortRows(data, cols, col, lo, hi);
            if (pending.empty())
                return;
            std::tie(lo, hi) = pending.back();
            pending.pop_back();
            continue;
        }
        // Median of the first, middle and last keys, left at lo + 1 as the pivot, with
        // lo and hi as sentinels.
        const int mid = lo + (hi - lo) / 2;
        SwapRows(data, cols, mid, lo + 1);
        if (key(lo) > key(hi))
            SwapRows(data, cols, lo, hi);
        if (key(lo + 1) > key(hi))
            SwapRows(data, cols, lo + 1, hi);
        if (key(lo) > key(lo + 1))
            SwapRows(data, cols, lo, lo + 1);
        const double pivot = key(lo + 1);
        int i = lo + 1, j = hi;
        // The scans need no range test: the key at hi is not below the pivot and stops i, and the
        // pivot itself at lo + 1 stops j. Both also stop at equal keys, which keeps the parts even
        // when there are many duplicates.
        for (;;) {
            do
                ++i;
            while (key(i) < pivot);
            do
                --j;
            while (key(j) > pivot);
            if (j < i)
                break;
            SwapRows(data, cols, i, j);
        }
        // Puts the pivot in its final place, so neither part includes row j again.
        SwapRows(data, cols, lo + 1, j);
        // Rows lo..j-1 are <= pivot, j+1..hi are >= pivot.
        if (hi - i + 1 >= j - lo) {
            // With lo 0, hi 19, j 5 and i 6, the 14 rows 6..19 wait and the 5 rows 0..4 are sorted
            // next.
            pending.emplace_back(i, hi);
            hi = j - 1;
        } else {
            pending.emplace_back(lo, j - 1);
            lo = i;
        }
    }
}
