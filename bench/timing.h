// Time: a clock in milliseconds, and the percentiles of a set of measured times.
#pragma once

#include <vector>

// Milliseconds since an arbitrary start, from the performance counter.
double Now();

struct Percentiles {
  double p50, p99, max;
};

Percentiles Of(std::vector<double> samples);
