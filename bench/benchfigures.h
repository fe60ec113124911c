// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the benches print a figure: the smallest, the median and the largest of its samples, and
// beside a baseline measured in the same run, the ratio of the two medians.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct BenchSpread {
    double min = -1;
    double median = -1;
    double max = -1;
    int count = 0;

    static BenchSpread of(std::vector<double> values)
    {
        BenchSpread spread;
        spread.count = int(values.size());
        if (values.empty())
            return spread;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        spread.min = values.front();
        spread.max = values.back();
        spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
        return spread;
    }

    bool isEmpty() const { return count == 0; }
    // A ratio says something only beside a baseline above zero.
    bool isComparableTo(const BenchSpread& baseline) const
    {
        return !isEmpty() && !baseline.isEmpty() && baseline.median > 0;
    }
    double ratioTo(const BenchSpread& baseline) const { return median / baseline.median; }

    // "min / median / max" in a fixed width, or "-" when nothing was measured.
    std::string text(const char* format = "%.3f") const
    {
        if (isEmpty())
            return "-";
        char number[3][32];
        for (int i = 0; i < 3; ++i)
            std::snprintf(number[i], sizeof number[i], format, i == 0 ? min : i == 1 ? median : max);
        return std::string(number[0]) + " / " + number[1] + " / " + number[2];
    }
};

// One row: a label, the figure, its baseline and the ratio of their medians.
inline void printBenchRow(
    const char* label, const BenchSpread& figure, const BenchSpread& baseline, const char* format = "%.3f")
{
    if (!figure.isComparableTo(baseline))
        std::printf("%-30s | %-28s | %-28s |  -\n", label, figure.text(format).c_str(), baseline.text(format).c_str());
    else
        std::printf("%-30s | %-28s | %-28s | %5.2fx\n", label, figure.text(format).c_str(),
            baseline.text(format).c_str(), figure.ratioTo(baseline));
    std::fflush(stdout);
}

inline void printBenchHeader(const char* label, const char* figure, const char* baseline)
{
    std::printf("%-30s | %-28s | %-28s | ratio\n", label, figure, baseline);
    std::fflush(stdout);
}
