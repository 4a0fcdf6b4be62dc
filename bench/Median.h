// Median.h: the middle value of a benchmark's samples, so one slow outlier cannot move it.
#pragma once
#include <algorithm>
#include <vector>

template <typename T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
