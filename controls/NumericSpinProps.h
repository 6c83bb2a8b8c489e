// The properties of one numeric spin edit: step, limits, display format and the
// acceleration of a held spin. They travel in parameter files beside the values.
#pragma once

#include <QString>
#include <cfloat>
#include <climits>

class CArchive;

// The double form.
class CNumericSpinProps {
public:
    CNumericSpinProps() = default;
    CNumericSpinProps(double step, double max, double min, const char* format = kDefaultFormat)
        : m_dStep(step), m_dMax(max), m_dMin(min), m_strFormat(QString::fromLatin1(format))
    {
    }

    void Write(CArchive& ar) const;
    // The format is kept as stored; it is checked where it is used (ValueFormat.h).
    void Read(CArchive& ar);

    static constexpr const char* kDefaultFormat = "%lf";

    double m_dStep = 1.0;
    double m_dMax = DBL_MAX;
    double m_dMin = -DBL_MAX;
    QString m_strFormat = QString::fromLatin1(kDefaultFormat);
    int m_nAccelStep = 5;
    int m_nAccelDelay = 5; // seconds
};

// The integer form.
class CNumericSpinPropsInt {
public:
    CNumericSpinPropsInt() = default;
    CNumericSpinPropsInt(int step, int max, int min, const char* format = kDefaultFormat)
        : m_nStep(step), m_nMax(max), m_nMin(min), m_strFormat(QString::fromLatin1(format))
    {
    }

    void Write(CArchive& ar) const;
    void Read(CArchive& ar);

    static constexpr const char* kDefaultFormat = "%d";

    int m_nStep = 1;
    int m_nMax = INT_MAX;
    int m_nMin = -INT_MAX;
    QString m_strFormat = QString::fromLatin1(kDefaultFormat);
    int m_nAccelStep = 5;
    int m_nAccelDelay = 5;
};

// The float form; never stored.
class CNumericSpinPropsFloat {
public:
    static constexpr const char* kDefaultFormat = "%f";

    float m_fStep = 1.0f;
    float m_fMax = FLT_MAX;
    float m_fMin = -FLT_MAX;
    QString m_strFormat = QString::fromLatin1(kDefaultFormat);
};
