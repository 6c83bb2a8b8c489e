// The descriptor an axis window is made from, taken from the scales an axis holds.
#pragma once

#include "scope/VertAxis.h"

// The axis's ranges, flag and visibility, under the caption given.
CAxisDescriptor DescriptorOf(const CVertAxis& axis, const QString& caption);
