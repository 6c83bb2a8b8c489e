// The properties of one numeric spin edit: step, limits, display format and the
// acceleration of a held spin. They travel in parameter files beside the values.
#pragma once

#include <QString>
#include <cfloat>
#include <climits>

class CArchive;

// The text of a display format. The formats the program's records use are texts made
// once, so that building a record allocates nothing; any other is made here.
QString SpinFormatText(const char* format);

// The double form.
class CNumericSpinProps {
public:
    CNumericSpinProps() = default;
    CNumericSpinProps(double step, double max, double min) : m_dStep(step), m_dMax(max), m_dMin(min) {}
    CNumericSpinProps(double step, double max, double min, const char* format)
        : m_dStep(step), m_dMax(max), m_dMin(min), m_strFormat(SpinFormatText(format))
    {
    }

    void Write(CArchive& ar) const;
    // The format is kept as stored; it is checked where it is used (ValueFormat.h).
    void Read(CArchive& ar);
    // Passes over the next record of the archive when its bytes are this one's; false,
    // nothing read, otherwise.
    bool SkipIfSame(CArchive& ar) const;

    double m_dStep = 1.0;
    double m_dMax = DBL_MAX;
    double m_dMin = -DBL_MAX;
    QString m_strFormat = QStringLiteral("%lf");
    int m_nAccelStep = 5;
    int m_nAccelDelay = 5; // seconds
};

// The integer form.
class CNumericSpinPropsInt {
public:
    CNumericSpinPropsInt() = default;
    CNumericSpinPropsInt(int step, int max, int min) : m_nStep(step), m_nMax(max), m_nMin(min) {}
    CNumericSpinPropsInt(int step, int max, int min, const char* format)
        : m_nStep(step), m_nMax(max), m_nMin(min), m_strFormat(SpinFormatText(format))
    {
    }

    void Write(CArchive& ar) const;
    void Read(CArchive& ar);

    int m_nStep = 1;
    int m_nMax = INT_MAX;
    int m_nMin = -INT_MAX;
    QString m_strFormat = QStringLiteral("%d");
    int m_nAccelStep = 5;
    int m_nAccelDelay = 5;
};

// The float form; never stored.
class CNumericSpinPropsFloat {
public:
    float m_fStep = 1.0f;
    float m_fMax = FLT_MAX;
    float m_fMin = -FLT_MAX;
    QString m_strFormat = QStringLiteral("%f");
};
