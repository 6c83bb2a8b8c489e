// The descriptor an axis window is made from, taken from the scales an axis holds.
#pragma once

#include "scope/VertAxis.h"

class CScopeData;
class QFont;
class QWidget;

// The axis's ranges, flag and visibility, under the caption given.
CAxisDescriptor DescriptorOf(const CVertAxis& axis, const QString& caption);

// The windows of the data's first n axes, children of the view in a strip of the width
// given: each from its record, under the record's caption ("Ax %d" when it has none), in
// the shared font (not owned).
void CreateAxesFromRecords(CScopeData& data, int n, QWidget* view, int stripWidth, const QFont* font);
