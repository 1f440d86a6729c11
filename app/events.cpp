// Event delivery and the suppression counter.
#include "app/events.h"

namespace {

int32_t suppression = 0;

}  // namespace

void Deliver(EventHandler handler) {
  if (suppression > 0 || !handler) return;
  handler();
}

void DeliverFeedback(FeedbackHandler handler, int32_t first, int32_t second) {
  if (suppression > 0 || !handler) return;
  handler(first, second);
}

void SuppressEvents() { ++suppression; }
void ResumeEvents() { --suppression; }
