// The fonts the views share, made once by the main frame and held by the application,
// with the extents of "00000000" and "0" that the views lay their fields out by.
#pragma once

#include <QFont>
#include <QSize>

struct CSharedFonts {
    QFont segoeUi8;           // "Segoe UI" 8 point
    QFont msSansBold8;        // "Ms Sans Serif" 8 point, weight 700
    QFont msSansSemiBold8;    // "Ms Sans Serif" 8 point, weight 600
    QFont msSansBoldItalic10; // "Ms Sans Serif" 10 point bold italic
    QFont msSansBoldItalic14; // "Ms Sans Serif" 14 point bold italic
    QFont symbol10;           // Greek letters, 10 point
    QFont symbol24;           // Greek letters, 24 point
    QSize zerosExtent;        // "00000000" in segoeUi8
    QSize zeroExtent;         // "0" in segoeUi8

    // Where a face is missing, the nearest installed one stands in.
    static CSharedFonts Create();
};
