// A table of doubles shared between handles: copying a handle shares the values, and a
// handle copies them before its first write while they are shared. Retired bodies are
// kept for reuse while any matrix lives, so replotting does not allocate again.
#pragma once

#include <cstdint>

class CDenseMatrix {
public:
    CDenseMatrix() = default;
    // rows x cols values, all fill; negative sizes give an empty matrix.
    CDenseMatrix(int rows, int cols, double fill = 0.0);
    CDenseMatrix(const CDenseMatrix& other);
    CDenseMatrix(CDenseMatrix&& other) noexcept;
    CDenseMatrix& operator=(const CDenseMatrix& other);
    CDenseMatrix& operator=(CDenseMatrix&& other) noexcept;
    ~CDenseMatrix();

    int Rows() const;
    int Cols() const;
    double operator()(int row, int col) const { return m_pBody->data[row * m_pBody->cols + col]; }
    // The values of one row, read-only.
    const double* Row(int row) const { return m_pBody->data + row * m_pBody->cols; }
    // Writable values, row-major; detaches a shared body first.
    double* MutableData();
    void Set(int row, int col, double value) { MutableData()[row * m_pBody->cols + col] = value; }
    // How many handles share this one's values (0 for an empty matrix).
    int Refs() const;

    // Bodies kept for reuse (tests).
    static int CachedBodies();

    struct Body {
        double* data = nullptr; // owned
        std::uint32_t count = 0;
        std::int32_t rows = 0;
        std::int32_t cols = 0;
        std::int32_t refs = 0;
    };

private:
    void Release();
    Body* m_pBody = nullptr;
};

// Sorts the rows in place, ascending by column col; rows with equal keys in any order.
void SortRowsByColumn(CDenseMatrix& matrix, int col);
