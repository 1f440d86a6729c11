// The soak's ticks between two counts of this process's resources.
#include "bench/soak.h"

#include "bench/report.h"
#include "bench/resources.h"
#include "bench/tick_kinds.h"
#include "inspector/inspection.h"

namespace {

constexpr int kSoakTicks = 10000;

}  // namespace

void Soak() {
  const Resources before = MeasureResources();
  for (int i = 0; i < kSoakTicks; ++i) {
    InspectionTick();
    PumpMessages();
  }
  const Resources after = MeasureResources();
  PrintSoak(kSoakTicks, before, after);
}
