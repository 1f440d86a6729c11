// Event delivery to the handlers the layouts bind, and its suppression while a window loads.
#pragma once

#include <cstdint>

#include "app/layout.h"

// Nothing reaches a handler while events are suppressed: between a SuppressEvents and its
// ResumeEvents, which may nest. An event without a binding does nothing.
void Deliver(EventHandler handler);
void DeliverFeedback(FeedbackHandler handler, int32_t first, int32_t second);

void SuppressEvents();
void ResumeEvents();
